/*
 * Converts between the plug-in's stripped state chunk and a JSON document through BSON. Documents
 * are restored with a check that uses the preset comment as a marker of acceptance.
 */
#include "StateDocumentIO.h"

namespace brlg::host
{

nlohmann::json stateDocumentOf (HostedPlugin& plugin)
{
    const auto own = stripPrivateData (plugin.getComponentState());
    const auto* bytes = static_cast<const std::uint8_t*> (own.getData());
    // With strict parsing and exceptions off, an empty or bad byte range gives a discarded value
    // instead of throwing.
    return nlohmann::json::from_bson (bytes, bytes + own.getSize(), true, false);
}

namespace
{
nlohmann::json::json_pointer commentPath()
{
    return nlohmann::json::json_pointer ("/non_audio/string/preset_comment");
}

void restore (HostedPlugin& plugin, const nlohmann::json& document)
{
    const auto bytes = nlohmann::json::to_bson (document);
    plugin.setComponentState (juce::MemoryBlock (bytes.data(), bytes.size()));
}

// whether a text can stand at commentPath without changing the document's worth
bool commentCanBeSet (const nlohmann::json& document)
{
    const auto nonAudio = document.find ("non_audio");
    if (nonAudio == document.end() || ! nonAudio->is_object())
        return false;
    const auto texts = nonAudio->find ("string");
    // With no string section yet, assigning through the pointer creates it, so the comment can
    // still be set.
    if (texts == nonAudio->end())
        return true;
    if (! texts->is_object())
        return false;
    const auto comment = texts->find ("preset_comment");
    return comment == texts->end() || comment->is_string();
}

std::string commentOf (const nlohmann::json& state)
{
    const auto comment = state.is_object() && state.contains (commentPath()) ? state.at (commentPath()) : nlohmann::json();
    return comment.is_string() ? comment.get<std::string>() : std::string();
}
} // namespace

bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document)
{
    // a chunk is a BSON document, which only an object can be
    if (! document.is_object())
        return false;

    if (! commentCanBeSet (document))
    {
        restore (plugin, document);
        return false;
    }

    const auto before = stateDocumentOf (plugin);
    // A fresh UUID makes a marker that no earlier state can already carry, so finding it
    // afterwards means this restore was taken.
    const auto mark = "restore check " + juce::Uuid().toString().toStdString();
    auto marked = document;
    marked[commentPath()] = mark;
    restore (plugin, marked);
    if (commentOf (stateDocumentOf (plugin)) != mark)
        return false;

    // This keeps the comment the plug-in already held, so when the document has none the second
    // restore leaves the comment unchanged.
    if (! document.contains (commentPath()))
        document[commentPath()] = commentOf (before);
    restore (plugin, document);
    return commentOf (stateDocumentOf (plugin)) == document.at (commentPath()).get<std::string>();
}

} // namespace brlg::host

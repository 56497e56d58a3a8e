#include "StateDocumentIO.h"

namespace brlg::host
{

nlohmann::json stateDocumentOf (HostedPlugin& plugin)
{
    const auto own = stripPrivateData (plugin.getComponentState());
    const auto* bytes = static_cast<const std::uint8_t*> (own.getData());
    return nlohmann::json::from_bson (bytes, bytes + own.getSize(), true, false);
}

bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document)
{
    // no instance writes this date: it stands in a save only while the
    // restored document is not in force
    const std::string marker = "2000-01-01 00:00";
    document["non_audio"]["string"]["preset_date"] = marker;
    const auto bytes = nlohmann::json::to_bson (document);
    plugin.setComponentState (juce::MemoryBlock (bytes.data(), bytes.size()));

    const auto now = stateDocumentOf (plugin);
    const nlohmann::json::json_pointer date ("/non_audio/string/preset_date");
    return now.is_object() && now.contains (date) && now[date] != marker;
}

} // namespace brlg::host

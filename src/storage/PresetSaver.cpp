#include "PresetSaver.h"
#include "MainConfig.h"
#include "PresetDatabase.h"
#include "PresetFiles.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

namespace
{
// True while the state still carries the metadata a save stamped into it: a
// preset or chunk loaded while the overwrite question was open has its own.
bool isStillStamped (const juce::ValueTree& info, const PresetFields& fields)
{
    return info[ids::presetName].toString() == fields.name && info[ids::presetAuthor].toString() == fields.author
           && info[ids::presetComment].toString() == fields.comment && info[ids::presetCategory].toString() == fields.category;
}
} // namespace

bool hasMissingField (const PresetFields& fields)
{
    return fields.name.isEmpty() || fields.author.isEmpty() || ! isValidPresetName (fields.name);
}

bool savePreset (QuillmarrowAudioProcessor& processor, std::weak_ptr<PresetDatabase> database,
                 const PresetFields& fields, std::function<void (WriteOutcome)> onFinished)
{
    if (hasMissingField (fields))
        return false;

    auto& config = MainConfig::getInstance();
    config.setPresetAuthor (fields.author);
    config.save();

    // a shared handle on the metadata: the question may be answered after the
    // processor has gone, and then the handle keeps only itself alive
    auto info = processor.stringTree;
    const PresetFields before { info[ids::presetName].toString(), info[ids::presetAuthor].toString(),
                                info[ids::presetComment].toString(), info[ids::presetCategory].toString() };
    processor.setPresetInfo (fields.name, fields.author, fields.comment, fields.category);
    createUserPresetFolder();
    const auto file = getUserPresetFile (fields.name);

    nlohmann::json document;
    processor.stateToJson (document);

    // indexing and the panel's refresh follow whatever the user answered
    writeJsonFile (file, document, [info, database, file, fields, before, onFinished] (WriteOutcome outcome) mutable
    {
        if (outcome == WriteOutcome::failed && isStillStamped (info, fields))
        {
            info.setProperty (ids::presetName, before.name, nullptr);
            info.setProperty (ids::presetAuthor, before.author, nullptr);
            info.setProperty (ids::presetComment, before.comment, nullptr);
            info.setProperty (ids::presetCategory, before.category, nullptr);
        }
        if (auto db = database.lock())
            db->importPresetFile (file);
        if (onFinished)
            onFinished (outcome);
    });
    return true;
}

} // namespace brlg

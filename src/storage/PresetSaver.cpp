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
// the preset metadata the state's "string" child holds
PresetFields presetInfoOf (const juce::ValueTree& info)
{
    return { info[ids::presetName].toString(), info[ids::presetAuthor].toString(), info[ids::presetComment].toString(),
             info[ids::presetCategory].toString() };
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
    const auto before = presetInfoOf (info);
    processor.setPresetInfo (fields.name, fields.author, fields.comment, fields.category);
    createUserPresetFolder();
    const auto file = getUserPresetFile (fields.name);

    nlohmann::json document;
    processor.stateToJson (document);

    // indexing and the panel's refresh follow whatever the user answered
    writeJsonFile (file, document, [info, database, file, fields, before, onFinished] (WriteOutcome outcome)
    {
        // unless a preset or chunk loaded while the question was open brought its own
        if (outcome == WriteOutcome::failed && presetInfoOf (info) == fields)
            QuillmarrowAudioProcessor::setPresetInfo (info, before.name, before.author, before.comment, before.category);
        if (auto db = database.lock())
            db->importPresetFile (file);
        if (onFinished)
            onFinished (outcome);
    });
    return true;
}

} // namespace brlg

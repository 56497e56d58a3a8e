#include "PresetSaver.h"
#include "MainConfig.h"
#include "PresetDatabase.h"
#include "PresetFiles.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

bool hasMissingField (const PresetFields& fields)
{
    return fields.name.isEmpty() || fields.author.isEmpty() || ! isValidPresetName (fields.name);
}

bool savePreset (QuillmarrowAudioProcessor& processor, std::weak_ptr<PresetDatabase> database,
                 const PresetFields& fields, std::function<void (bool)> onFinished)
{
    if (hasMissingField (fields))
        return false;

    auto& config = MainConfig::getInstance();
    config.setPresetAuthor (fields.author);
    config.save();

    processor.setPresetInfo (fields.name, fields.author, fields.comment, fields.category);
    createUserPresetFolder();
    const auto file = getUserPresetFile (fields.name);

    nlohmann::json document;
    processor.stateToJson (document);

    // indexing and the panel's refresh follow whatever the user answered
    writeJsonFile (file, document, [database, file, onFinished] (bool written)
    {
        if (auto db = database.lock())
            db->importPresetFile (file);
        if (onFinished)
            onFinished (written);
    });
    return true;
}

} // namespace brlg

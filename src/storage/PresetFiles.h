#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>
#include <functional>

namespace brlg
{

// User preset files: one compact state document per file, named after the
// preset, in the presets folder of the application-data folder.

// The file of a user preset, or juce::File() when the name cannot name a file
// directly inside the presets folder (empty, "." or "..", a path separator,
// a control character or a character Windows forbids in file names) or when
// the folder itself is unknown. Every file operation on a preset name goes
// through here, so a name from outside can never reach another folder.
juce::File getUserPresetFile (const juce::String& presetName);
bool isValidPresetName (const juce::String& presetName);

// Creates the presets folder (and its parents) when it is missing.
void createUserPresetFolder();

// How a preset write ended: written, declined by the user at the overwrite
// question, or failed (a read-only folder, a full disk), whether or not the
// question was asked first.
enum class WriteOutcome
{
    written,
    declined,
    failed
};

// Writes the document compactly (UTF-8, no byte-order mark, no line end) into
// file. An existing file is replaced only after the user confirms, and only
// through a temporary file renamed over it, so a failed write never loses the
// old preset. onDone runs once the outcome is known, which may be after the
// question was answered.
void writeJsonFile (const juce::File& file, const nlohmann::json& document, std::function<void (WriteOutcome)> onDone = {});

// A fresh name beside file for writeJsonFile's temporary copy. It never ends
// in ".json", so a copy a crash leaves behind is never indexed as a preset.
juce::File getTemporaryFileFor (const juce::File& file);

juce::String makeDeletePresetMessage (const juce::String& presetName);

// Asks for confirmation and deletes the user preset file of that name. A
// missing file asks nothing. onDone (deleted) runs once the outcome is known.
void deleteUserPresetFile (const juce::String& presetName, std::function<void (bool deleted)> onDone = {});

} // namespace brlg

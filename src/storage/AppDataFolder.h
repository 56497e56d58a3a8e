#pragma once

#include <juce_core/juce_core.h>

namespace brlg
{

// Where the plug-in keeps its files: the folder "quill_marrow" under the
// machine-wide application-data folder on Windows and under the user's
// application-data folder elsewhere, with the settings file, the user presets
// and the preset database inside. Every getter returns juce::File() when the
// base folder is unknown (an empty path or the file-system root), so callers
// test for that and write nothing rather than a file at the root.
class AppDataFolder
{
public:
    static constexpr const char* folderName = "quill_marrow";
    static constexpr const char* settingsFileName = "configuration.conf";
    static constexpr const char* presetsFolderName = "presets";
    static constexpr const char* databaseFileName = "presets.db";
    static constexpr const char* manualFileName = "QuillmarrowManual.pdf";

    // the folder that holds "quill_marrow"; not created here
    static juce::File getBase();
    static juce::File getFolder();
    static juce::File getSettingsFile();
    static juce::File getPresetsFolder();
    static juce::File getDatabaseFile();
    static juce::File getManualFile();

    // Tests point the base at a temporary folder so that nothing they do
    // reaches the real home; juce::File() goes back to the platform's folder.
    static void setBaseOverride (const juce::File& base);
    static juce::File getBaseOverride();

private:
    static juce::File getChild (const char* name);
};

} // namespace brlg

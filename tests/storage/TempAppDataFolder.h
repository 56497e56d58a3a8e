#pragma once

#include "storage/AppDataFolder.h"

#include <juce_core/juce_core.h>

// Points the application-data folder at a fresh temporary folder for as long
// as it lives, then deletes it and restores the previous base. Settings,
// presets and the database written meanwhile never reach the real home.
class TempAppDataFolder
{
public:
    TempAppDataFolder()
        : previous (brlg::AppDataFolder::getBaseOverride()),
          base (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("qm_appdata", "", false))
    {
        base.createDirectory();
        brlg::AppDataFolder::setBaseOverride (base);
    }

    ~TempAppDataFolder()
    {
        brlg::AppDataFolder::setBaseOverride (previous);
        base.deleteRecursively();
    }

    const juce::File& getBase() const { return base; }
    juce::File getFolder() const { return base.getChildFile ("quill_marrow"); }

private:
    juce::File previous;
    juce::File base;

    JUCE_DECLARE_NON_COPYABLE (TempAppDataFolder)
};

#pragma once

#include "storage/AppDataFolder.h"
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

// Points the application-data folder at a fresh temporary folder of this
// fixture's own for as long as it lives, then deletes it and restores the
// previous base. Settings, presets and the database written meanwhile never
// reach the real home, nor another test process's folder.
class TempAppDataFolder
{
public:
    TempAppDataFolder() : previous (brlg::AppDataFolder::getBaseOverride()), base ("qm_appdata")
    {
        brlg::AppDataFolder::setBaseOverride (base.getFile());
    }

    ~TempAppDataFolder() { brlg::AppDataFolder::setBaseOverride (previous); }

    const juce::File& getBase() const { return base.getFile(); }
    juce::File getFolder() const { return base.getFile().getChildFile ("quill_marrow"); }

private:
    juce::File previous;
    TempFolder base;

    JUCE_DECLARE_NON_COPYABLE (TempAppDataFolder)
};

/*
 * Resolves the plug-in's storage paths from one base folder: a base set through setBaseOverride,
 * kept behind a lock, or else the platform's application-data folder. getFolder turns an unusable
 * base into juce::File(), and getChild passes that result on, so each named getter returns
 * juce::File() instead of a path at the root. Nothing here creates a folder or touches the disk.
 */
#include "AppDataFolder.h"

namespace brlg
{

namespace
{
struct BaseOverride
{
    juce::CriticalSection lock;
    juce::File base;
};

// A function-local static, built on the first call, so getBase, setBaseOverride and
// getBaseOverride all share one lock and one stored base.
BaseOverride& getOverride()
{
    static BaseOverride instance;
    return instance;
}

// A file-system root is its own parent directory, so a base equal to its parent is refused along
// with an empty path.
bool isUsableBase (const juce::File& base)
{
    const auto path = base.getFullPathName();
    return path.isNotEmpty() && base != base.getParentDirectory();
}
} // namespace

juce::File AppDataFolder::getBase()
{
    {
        auto& o = getOverride();
        const juce::ScopedLock sl (o.lock);
        // juce::File() is the "no override" value; the lock is released before the platform folder
        // is looked up.
        if (o.base != juce::File())
            return o.base;
    }

   #if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
}

juce::File AppDataFolder::getFolder()
{
    const auto base = getBase();
    if (! isUsableBase (base))
        return {};

    return base.getChildFile (folderName);
}

juce::File AppDataFolder::getChild (const char* name)
{
    const auto folder = getFolder();
    if (folder == juce::File())
        return {};

    return folder.getChildFile (name);
}

juce::File AppDataFolder::getSettingsFile() { return getChild (settingsFileName); }
juce::File AppDataFolder::getPresetsFolder() { return getChild (presetsFolderName); }
juce::File AppDataFolder::getDatabaseFile() { return getChild (databaseFileName); }
juce::File AppDataFolder::getManualFile() { return getChild (manualFileName); }

void AppDataFolder::setBaseOverride (const juce::File& base)
{
    auto& o = getOverride();
    const juce::ScopedLock sl (o.lock);
    o.base = base;
}

juce::File AppDataFolder::getBaseOverride()
{
    auto& o = getOverride();
    const juce::ScopedLock sl (o.lock);
    return o.base;
}

} // namespace brlg

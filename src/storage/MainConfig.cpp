/*
 * Loads, creates and saves the shared settings as an XML file whose root holds one child element
 * per setting, each value in its "data" attribute. getInstance builds the object once through
 * openSettings: defaults first, then load applies any tags it recognises, then createFileIfMissing
 * writes a file when there is none. The one-time flag setters save at once. setGuiSize and
 * setPresetAuthor only change memory until save is called.
 */
#include "MainConfig.h"

#include "AppDataFolder.h"

#include <climits>
#include <cstdlib>

namespace brlg
{

namespace
{
const char* const rootTag = "main_config";
const char* const guiSizeTag = "gui_size";
const char* const wasModulatedTag = "was_modulated";
const char* const warnOpenGLTag = "warn_openGL";
const char* const presetAuthorTag = "preset_author";
const char* const tourTakenTag = "tour_taken";
const char* const dataAttribute = "data";

// C's atoi: leading blanks, an optional sign, then digits up to the first
// other character ("01" is 1, "1.0" is 1, "true" is 0). Out-of-range text is
// saturated instead of being undefined as in atoi itself.
int readInt (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    // Example: "  42abc" gives 42. A value too large for int, such as "99999999999", is clamped to
    // INT_MAX; strtol itself stops at the limits of long.
    const long value = std::strtol (utf8.c_str(), nullptr, 10);
    return static_cast<int> (juce::jlimit (static_cast<long> (INT_MIN), static_cast<long> (INT_MAX), value));
}
} // namespace

MainConfig& MainConfig::getInstance()
{
    // Built once, on the first call; every later call returns the same object.
    static MainConfig instance = openSettings();
    return instance;
}

MainConfig MainConfig::openSettings()
{
    MainConfig config;
    config.load();
    config.createFileIfMissing();
    return config;
}

void MainConfig::load()
{
    const auto file = AppDataFolder::getSettingsFile();
    if (file == juce::File() || ! file.existsAsFile())
        return;

    const auto root = juce::parseXML (file);
    // When the file does not parse or has another root tag, the defaults stay. Tags are matched
    // without regard to case, unknown tags are ignored, and a repeated tag overwrites the value of
    // an earlier one.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        return;

    for (auto* child : root->getChildIterator())
    {
        const auto tag = child->getTagName();
        const auto data = child->getStringAttribute (dataAttribute);

        if (tag.equalsIgnoreCase (guiSizeTag))
            gui_size = readInt (data);
        else if (tag.equalsIgnoreCase (wasModulatedTag))
            was_modulated = readInt (data) == 1;
        else if (tag.equalsIgnoreCase (warnOpenGLTag))
            warn_openGL = readInt (data) == 1;
        else if (tag.equalsIgnoreCase (presetAuthorTag))
            preset_author = data;
        else if (tag.equalsIgnoreCase (tourTakenTag))
            tour_taken = readInt (data) == 1;
    }
}

void MainConfig::createFileIfMissing()
{
    const auto folder = AppDataFolder::getFolder();
    if (folder == juce::File())
        return;

    // The result is not checked here; save tests the folder again before it writes.
    if (! folder.isDirectory())
        folder.createDirectory();

    const auto file = AppDataFolder::getSettingsFile();
    // Only a missing file is written, so the values load just read from an existing file are not
    // rewritten at startup.
    if (! file.existsAsFile())
        save();
}

void MainConfig::save() const
{
    const auto folder = AppDataFolder::getFolder();
    if (folder == juce::File())
        return;

    // When there is no folder and it cannot be created, save returns without writing anything.
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return;

    juce::XmlElement root (rootTag);
    root.createNewChildElement (guiSizeTag)->setAttribute (dataAttribute, gui_size);
    root.createNewChildElement (wasModulatedTag)->setAttribute (dataAttribute, was_modulated ? 1 : 0);
    root.createNewChildElement (warnOpenGLTag)->setAttribute (dataAttribute, warn_openGL ? 1 : 0);
    root.createNewChildElement (presetAuthorTag)->setAttribute (dataAttribute, preset_author);
    root.createNewChildElement (tourTakenTag)->setAttribute (dataAttribute, tour_taken ? 1 : 0);

    // written to a temporary file beside the target, then moved over it, so
    // a failed write never leaves half a file; the result is not reported
    root.writeTo (folder.getChildFile (AppDataFolder::settingsFileName));
}

int MainConfig::getGuiSize() const
{
    return usableGuiSize (gui_size);
}

int MainConfig::usableGuiSize (int size)
{
    // Examples: 0 or 3 gives 8, 5 stays 5, 14 gives 12. An odd step such as 5 is passed through
    // here even though isValidGuiSize rejects it.
    if (size < 4)
        return defaultGuiSize;
    return juce::jmin (size, 12);
}

bool MainConfig::isValidGuiSize (int size)
{
    // Only the even steps from 4 to 12 count as valid.
    return size == 4 || size == 6 || size == 8 || size == 10 || size == 12;
}

void MainConfig::setWasModulated()
{
    // The early return avoids a file write when the flag is already set. clearWarnOpenGL has no
    // such check and saves on every call.
    if (was_modulated)
        return;

    was_modulated = true;
    save();
}

void MainConfig::clearWarnOpenGL()
{
    warn_openGL = false;
    save();
}

void MainConfig::setTourTaken()
{
    if (tour_taken)
        return;

    tour_taken = true;
    save();
}

} // namespace brlg

#pragma once

#include <juce_core/juce_core.h>

namespace brlg
{

// The settings every plug-in instance in the host process shares: zoom step,
// the one-time hints, the OpenGL warning switch and the last preset author.
// Kept in "configuration.conf" in the application-data folder and written in
// full after every change. Message thread only.
class MainConfig
{
public:
    // The process-wide object: defaults, then the file read, then the file
    // created when it does not exist yet.
    static MainConfig& getInstance();

    // The same first-use steps on a fresh object; getInstance runs it once.
    static MainConfig openSettings();

    // defaults only; no file is touched
    MainConfig() = default;

    void load();
    void createFileIfMissing();
    void save() const;

    // The zoom step the editor uses (usableGuiSize of the stored value). The
    // stored value itself is kept and written back unchanged.
    int getGuiSize() const;
    int getStoredGuiSize() const { return gui_size; }
    void setGuiSize (int newSize) { gui_size = newSize; }

    bool getWasModulated() const { return was_modulated; }
    void setWasModulated();
    bool getWarnOpenGL() const { return warn_openGL; }
    void clearWarnOpenGL();
    bool getTourTaken() const { return tour_taken; }
    void setTourTaken();
    juce::String getPresetAuthor() const { return preset_author; }
    void setPresetAuthor (const juce::String& author) { preset_author = author; }

    static bool isValidGuiSize (int size);
    // A stored zoom step the editor can use: below 4 (a missing value reads
    // 0) the default 8, above 12 the largest step 12, anything between as it
    // is, so an edited file never makes a 0 x 0 or a giant window.
    static int usableGuiSize (int size);
    static constexpr int defaultGuiSize = 8;

private:
    int gui_size = defaultGuiSize;
    bool was_modulated = false;
    bool warn_openGL = true;
    bool tour_taken = false;
    juce::String preset_author;

    JUCE_LEAK_DETECTOR (MainConfig)
};

} // namespace brlg

#pragma once

#include <juce_core/juce_core.h>

namespace brlg::host
{

// The plug-in keeps its settings file, user presets and preset database in
// $HOME/.config/quill_marrow on Linux. A PluginHome points $HOME at a fresh
// temporary folder for as long as it lives (then restores it and deletes the
// folder), so an editor test never touches the user's files nor another test
// process's.
//
// The plug-in reads its settings once per process, when its first editor
// opens: write them before that. ctest runs every test in a process of its
// own, so each test can open its first editor with settings of its own.
class PluginHome
{
public:
    PluginHome();
    ~PluginHome();

    // $HOME/.config/quill_marrow
    juce::File folder() const;
    juce::File settingsFile() const { return folder().getChildFile ("configuration.conf"); }

    // A settings file with the zoom step (pixels per layout unit; 8 is 200 %)
    // and the guided tour marked as taken (so it does not cover the editor)
    // unless told otherwise.
    void writeSettings (int guiSize, bool tourTaken = true) const;
    // A settings file with these elements inside the root element, e.g.
    // "<gui_size data=\"8\"/>".
    void writeSettingsElements (const juce::String& elements) const;

private:
    juce::String previousHome;
    bool hadHome = false;
    juce::File home;

    JUCE_DECLARE_NON_COPYABLE (PluginHome)
};

} // namespace brlg::host

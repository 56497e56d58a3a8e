#include "PluginHome.h"
#include <cstdlib>

namespace brlg::host
{

PluginHome::PluginHome()
{
    if (const char* current = std::getenv ("HOME"))
    {
        previousHome = current;
        hadHome = true;
    }

    home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qm_home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

PluginHome::~PluginHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");
    home.deleteRecursively();
}

juce::File PluginHome::folder() const
{
    return home.getChildFile (".config").getChildFile ("quill_marrow");
}

void PluginHome::writeSettings (int guiSize, bool tourTaken) const
{
    writeSettingsElements ("<gui_size data=\"" + juce::String (guiSize) + "\"/>"
                           + "<tour_taken data=\"" + (tourTaken ? "1" : "0") + "\"/>");
}

void PluginHome::writeSettingsElements (const juce::String& elements) const
{
    folder().createDirectory();
    settingsFile().replaceWithText ("<?xml version=\"1.0\"?>\n<main_config>" + elements + "</main_config>\n");
}

} // namespace brlg::host

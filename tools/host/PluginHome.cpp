#include "PluginHome.h"
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <stdlib.h>
#include <unistd.h>

namespace brlg::host
{

PluginHome::PluginHome()
{
    if (const char* current = std::getenv ("HOME"))
    {
        previousHome = current;
        hadHome = true;
    }

    // mkdtemp picks a free name and creates the folder in one step: ctest
    // runs many test processes at once, and two that first looked for a free
    // name and then created it could end up sharing one home (each reading
    // the other's settings, one deleting the other's files at its end).
    const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("qm_home_" + juce::String ((int) ::getpid()) + "_XXXXXX");
    std::string path = pattern.getFullPathName().toStdString();
    if (::mkdtemp (path.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary home from " + path);
    home = juce::File (path);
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

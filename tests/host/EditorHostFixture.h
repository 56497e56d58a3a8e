#pragma once

#include "HostFixture.h"
#include "host/EditorWindow.h"
#include "host/PluginHome.h"

// The built bundle's editor in a real X window, with the plug-in's settings
// in a home of the test's own. A test writes the settings and loads the
// bundle with loadWithZoom, then opens an EditorWindow on the plugin.
class EditorHostFixture : public HostedPluginTest
{
protected:
    void SetUp() override {}

    // writes the settings, then loads the bundle: the plug-in reads them at its first editor
    void loadWithZoom (int guiSize)
    {
        home.writeSettings (guiSize);
        plugin = load (48000.0, 512);
    }

    // the bundle loaded with this zoom and its editor open (null if either fails)
    std::unique_ptr<brlg::host::EditorWindow> openAt (int guiSize)
    {
        loadWithZoom (guiSize);
        if (plugin == nullptr)
            return {};
        auto window = std::make_unique<brlg::host::EditorWindow> (*plugin);
        return window->isOpen() ? std::move (window) : nullptr;
    }

    // a picture beside the test program, to look at
    static void keep (const juce::Image& image, const char* name)
    {
        brlg::host::EditorWindow::savePng (image, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name));
    }

    // a parameter's normalised value as the host sees it; -1 for an unknown name
    float parameterValue (const juce::String& name) const
    {
        auto* p = plugin->parameter (name);
        return p != nullptr ? p->getValue() : -1.0f;
    }

    // a colour of the theme the editor reads, opaque
    static juce::Colour themeColour (const char* section, const char* key)
    {
        const auto theme = nlohmann::json::parse (juce::File (QM_SOURCE_DIR "/resources/default_theme.json").loadFileAsString().toStdString());
        const auto& c = theme.at (section).at (key);
        return juce::Colour ((juce::uint8) c[0].get<int>(), (juce::uint8) c[1].get<int>(), (juce::uint8) c[2].get<int>());
    }

    // an element of a filter panel, whose layout is relative to the panel
    static juce::Rectangle<int> inFilterPanel (const brlg::host::EditorWindow& window, const juce::String& name, int panel = 1,
                                               bool expand = false)
    {
        return window.layoutBounds (name, expand) + window.layoutBounds ("Filter" + juce::String (panel)).getPosition();
    }

    brlg::host::PluginHome home;
};

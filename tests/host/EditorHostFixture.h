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

    // the settings as given (none at all when empty), then the bundle
    void loadWithSettings (const juce::String& elements)
    {
        if (elements.isNotEmpty())
            home.writeSettingsElements (elements);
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
    static void keep (const juce::Image& image, const juce::String& name)
    {
        brlg::host::EditorWindow::savePng (image, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name));
    }

    // a parameter's normalised value as the host sees it; -1 for an unknown name
    float parameterValue (const juce::String& name) const
    {
        auto* p = plugin->parameter (name);
        return p != nullptr ? p->getValue() : -1.0f;
    }

    juce::String presetName() { return juce::String (chunkOf (*plugin)["non_audio"]["string"].value ("preset_name", "")); }

    // a factory preset's file as the source tree holds it
    static nlohmann::json factoryPreset (const juce::String& name)
    {
        const auto file = juce::File (QM_SOURCE_DIR "/resources/presets").getChildFile (name + ".json");
        return nlohmann::json::parse (file.loadFileAsString().toStdString());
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

    // The guided tour's slide as the view shows it.
    static juce::Image tourSlide (int number, juce::Rectangle<int> view)
    {
        const auto image = juce::ImageFileFormat::loadFrom (
            juce::File (QM_SOURCE_DIR "/resources/slides").getChildFile ("slide" + juce::String (number) + ".png"));
        return image.rescaled (view.getWidth(), view.getHeight(), juce::Graphics::highResamplingQuality);
    }

    // the screen shows this slide, the top bar's strip (the tour's buttons) left out
    static bool showsSlide (const juce::Image& shot, const juce::Image& slideImage)
    {
        return brlg::host::pixels::shareDiffering (shot, slideImage, shot.getBounds().withTrimmedTop (shot.getHeight() / 10), 40) < 0.05;
    }

    // where the tour puts its buttons: inside the top bar's strip, clear of
    // its ends; SKIP at the left, NEXT at the right, FINISH grown leftwards
    struct TourButtons
    {
        juce::Rectangle<int> skip, next, finish;
    };
    static TourButtons tourButtons (const brlg::host::EditorWindow& window)
    {
        auto r = window.layoutBounds ("TopBar");
        const int h = r.getHeight();
        r = r.reduced ((int) (1.5f * (float) h), (int) (0.2f * (float) h));
        TourButtons b;
        b.skip = r.removeFromLeft ((int) (0.25f * (float) r.getWidth()));
        b.next = r.removeFromRight ((int) (0.15f * (float) r.getWidth()));
        b.finish = b.next.withLeft ((int) ((float) b.next.getX() - 1.3f * (float) b.next.getWidth()));
        return b;
    }

    // the centre of a row of the preset browser's table, in editor pixels
    static juce::Point<int> presetRowCentre (const brlg::host::EditorWindow& window, int row)
    {
        const auto table = window.layoutBounds ("PresetList");
        const auto header = brlg::host::LayoutTable::standard().boundsFloat ("PresetListHeader", window.zoomStep()).toNearestIntEdges();
        const int rowHeight = (int) ((float) table.getHeight() * 0.065f);
        // over the name column, clear of the star and the cross
        return { table.getX() + table.getWidth() / 3, table.getY() + header.getHeight() + rowHeight * row + rowHeight / 2 };
    }

    // The area of the screen, from the view's top-left corner, in which a
    // popup menu may open: the view and 600 pixels right of it.
    static juce::Rectangle<int> menuArea (const brlg::host::EditorWindow& window)
    {
        return window.viewBounds().withZeroOrigin().withWidth (window.viewBounds().getWidth() + 600);
    }

    // What changed between two pictures of the menu area, right of fromX and below fromY.
    static juce::Rectangle<int> changedArea (const juce::Image& before, const juce::Image& after, int fromX, int fromY = 0)
    {
        juce::Rectangle<int> changed;
        for (int y = juce::jmax (0, fromY); y < before.getHeight(); ++y)
            for (int x = juce::jmax (0, fromX); x < before.getWidth(); ++x)
                if (brlg::host::pixels::difference (before.getPixelAt (x, y), after.getPixelAt (x, y)) > 0)
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });
        return changed;
    }

    // The framework's popup menu ignores a button released within 250 ms of
    // its window opening (it neither chooses nor closes): a click made as
    // soon as the menu is seen on the screen can be lost.
    static constexpr int menuReadyMs = 300;

    // Clicks at a place that opens a popup menu there, and waits until the
    // menu shows and takes clicks; returns its area (empty when none came up).
    static juce::Rectangle<int> clickForMenu (brlg::host::EditorWindow& window, juce::Point<int> at, int button = 1)
    {
        const auto wide = menuArea (window);
        window.moveTo (at);
        // the pointer's hover drawn (the view settled) before the picture to compare with
        window.settledScreenshot();
        const auto closed = window.screenshot (wide);
        window.click (at, button);
        // a menu may be caught half drawn under load: the same area twice in a row
        juce::Rectangle<int> menu, previous;
        const bool shown = brlg::host::EditorWindow::pumpUntil ([&]
        {
            previous = std::exchange (menu, changedArea (closed, window.screenshot (wide), at.x, at.y));
            return menu.getHeight() > 20 && menu == previous;
        }, 3000);
        if (! shown)
            return {};
        brlg::host::EditorWindow::pump (menuReadyMs);
        return menu;
    }

    // Menu, Zoom, and the row-th of its five sizes (0 for 100 % to 4 for
    // 300 %), with real clicks; false when a menu did not come up.
    static bool chooseZoomFromMenu (brlg::host::EditorWindow& window, int row)
    {
        // the menu opens at the pointer and may reach past the view's right edge
        const auto wide = menuArea (window);
        const auto button = window.layoutCentre ("button_menu_off_1");
        window.moveTo (button);
        window.settledScreenshot();
        const auto closed = window.screenshot (wide);
        window.click (button);

        // "Zoom" is the first item, just below and right of the pointer; resting
        // there opens its submenu beside it
        window.moveTo (button.translated (30, 12));
        juce::Rectangle<int> submenu;
        const bool shown = brlg::host::EditorWindow::pumpUntil ([&]
        {
            const auto open = window.screenshot (wide);
            const auto menu = changedArea (closed, open, button.x);
            if (menu.isEmpty())
                return false;
            // the submenu is the changed area right of the main menu, whose
            // right edge is the first unchanged column along its bottom row
            int edge = button.x + 1;
            const int y = menu.getBottom() - 2;
            while (edge < open.getWidth() && brlg::host::pixels::difference (closed.getPixelAt (edge, y), open.getPixelAt (edge, y)) > 0)
                ++edge;
            // a menu may be caught half drawn under load: the same area twice in a row
            const auto previous = std::exchange (submenu, changedArea (closed, open, edge + 1));
            return ! submenu.isEmpty() && submenu == previous;
        }, 3000);
        if (! shown)
            return false;

        brlg::host::EditorWindow::pump (menuReadyMs);
        window.click ({ submenu.getCentreX(), submenu.getY() + submenu.getHeight() * (2 * row + 1) / 10 });
        return true;
    }

    // The curve editor in editor pixels, as its panel places it.
    static juce::Rectangle<int> curveEditorArea (const brlg::host::EditorWindow& window)
    {
        return brlg::host::LayoutTable::standard().boundsFloat ("MsegEditor", window.zoomStep()).toNearestIntEdges();
    }

    // The pixel of a curve position (x and value in 0..1): the curve area
    // lies inside the editor less 1 % of its width and 2.441 % of its height
    // on each side.
    static juce::Point<int> curvePixel (juce::Rectangle<int> area, float x, float value)
    {
        return { area.getX() + (int) ((float) area.getWidth() * (0.01f + 0.98f * x)),
                 area.getY() + (int) ((float) area.getHeight() * (0.02441f + 0.95118f * (1.0f - value))) };
    }

    // A curve's source tab (1 to 4): the label in its upper part selects the
    // curve, the drag handle in its lower half starts modulation-edit mode.
    struct CurveTab
    {
        juce::Point<int> label, handle;
    };
    static CurveTab curveTab (const brlg::host::EditorWindow& window, int curve)
    {
        // the tab's content area, shrunk by 5 % of its height at the top and the bottom
        const auto tab = window.layoutBounds ("button_stereo_14_on_" + juce::String (curve + 1));
        const float y0[] = { 0.05f, 0.055f, 0.065f, 0.08f }, y1[] = { 0.9f, 0.905f, 0.915f, 0.93f };
        const float w = (float) tab.getWidth(), h = (float) tab.getHeight();
        const int x = juce::roundToInt (0.13f * w), width = juce::roundToInt (0.74f * w);
        int y = juce::roundToInt (y0[curve - 1] * h), height = juce::roundToInt ((y1[curve - 1] - y0[curve - 1]) * h);
        const int margin = (int) ((float) height * -0.05f);
        y -= margin;
        height += 2 * margin;
        const int half = (int) ((float) height * 0.5f);
        const juce::Point<int> origin = tab.getPosition();
        return { origin + juce::Point<int> (x + width / 2, y + (height - half) / 2),
                 origin + juce::Point<int> (x + width / 2, y + height - half / 2) };
    }

    brlg::host::PluginHome home;
};

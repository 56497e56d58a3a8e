#include "SlideComposer.h"
#include "Slides.h"
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/OwnXServer.h"
#include "host/PluginHome.h"
#include "host/StateDocumentIO.h"
#include "host/VST3TestHost.h"

#include <X11/Xlib.h>
#include <iostream>
#include <nlohmann/json.hpp>

// quillmarrow_tourslides <bundle> <output folder> <theme> <preset> [regular font] [bold font]
//
// Makes the guided tour's six slides from screenshots of the real editor at
// 300 %: loads the built bundle in our VST3 host on an X server of its own,
// opens the editor on a factory preset, takes screenshots in the states the
// slides explain (nothing open, modulation-edit mode, the preset browser,
// the main menu) and draws the slides' texts and arrows over them. The
// slides are committed, so a build needs no display; run this (the build
// target quillmarrow_tour_slides) whenever the editor's look changes.

using namespace brlg;

namespace
{
juce::Colour themeColour (const nlohmann::json& theme, const char* section, const char* key)
{
    const auto& c = theme.at (section).at (key);
    return juce::Colour ((juce::uint8) c.at (0).get<int>(), (juce::uint8) c.at (1).get<int>(), (juce::uint8) c.at (2).get<int>());
}

juce::Typeface::Ptr loadFace (const char* path)
{
    juce::MemoryBlock data;
    if (path == nullptr || ! juce::File (path).loadFileAsData (data) || data.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// the pointer off the editor, so that nothing shows a hover highlight
const juce::Point<int> pointerAway { 2600, 1250 };

// the area where two screenshots differ, or an empty one
juce::Rectangle<int> changedArea (const juce::Image& a, const juce::Image& b)
{
    int x0 = a.getWidth(), y0 = a.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                x0 = juce::jmin (x0, x);
                y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x);
                y1 = juce::jmax (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The open menu cut out of a screenshot: every row of the changed area from
// its first to its last changed pixel (the menu and its submenu are
// rectangles side by side), everything else transparent.
juce::Image cutOut (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    juce::Image cut (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    for (int y = 0; y < area.getHeight(); ++y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < area.getWidth(); ++x)
            if (before.getPixelAt (area.getX() + x, area.getY() + y) != after.getPixelAt (area.getX() + x, area.getY() + y))
            {
                first = first < 0 ? x : first;
                last = x;
            }
        for (int x = first; first >= 0 && x <= last; ++x)
            cut.setPixelAt (x, y, after.getPixelAt (area.getX() + x, area.getY() + y));
    }
    return cut;
}

// The shots of tour::Shot, in its order; the menu shot is the open main menu
// cut out of the screen.
std::vector<juce::Image> takeScreenshots (host::HostedPlugin& plugin, host::BackgroundAudio& audio, juce::String& error)
{
    std::vector<juce::Image> shots (tour::shotCount);

    host::EditorWindow window (plugin);
    if (! window.isOpen() || window.zoomStep() != 12)
    {
        error = "the editor did not open at 300 %";
        return shots;
    }

    window.moveTo (pointerAway);
    shots[tour::overviewShot] = window.settledScreenshot();

    // the first curve's handle lies in the lower half of its tab; a click on
    // it dims all but the knobs, and a press and drag on a knob sets the depth
    const auto tab = window.layoutBounds ("button_stereo_14_off_2");
    const auto knob = window.layoutBounds ("FilterFreq").translated (0, window.layoutBounds ("Filter1").getY());
    window.click ({ tab.getCentreX(), tab.getY() + tab.getHeight() * 3 / 4 });
    window.press (knob.getCentre());
    for (int i = 1; i <= 10; ++i)
        window.moveTo (knob.getCentre().translated (0, -i * 6));
    shots[tour::modulationShot] = window.settledScreenshot();
    window.release();
    window.moveTo (pointerAway);
    window.settledScreenshot();

    window.click (window.layoutCentre ("PatchSelector"));
    window.moveTo (pointerAway);
    shots[tour::browserShot] = window.settledScreenshot();
    window.click (window.layoutCentre ("button_close_on_1"));
    window.moveTo (pointerAway);
    window.settledScreenshot();

    // The menu opens at the pointer, past the editor's right edge: the shot
    // takes in the screen beside the editor. The pointer rests on "Zoom",
    // its first item, until the submenu is open. The menu is told from the
    // rest by what changed when it opened, so nothing else may move: the
    // audio stops and the editor comes to rest first.
    audio.stop();
    const auto wide = window.viewBounds().withZeroOrigin().withWidth (window.viewBounds().getWidth() + 900);
    const auto button = window.layoutCentre ("button_menu_off_1");
    window.moveTo (button);
    juce::Image closed;
    window.pumpUntil ([&]
    {
        window.pump (100);
        const auto now = window.screenshot (wide);
        const bool still = closed.isValid() && changedArea (closed, now).isEmpty();
        closed = now;
        return still;
    }, 5000);
    window.click (button);
    window.moveTo (button.translated (60, 30));
    window.pump (800);
    const auto open = window.screenshot (wide);
    const auto menuArea = changedArea (closed, open);
    shots[tour::menuShot] = cutOut (closed, open, menuArea);
    window.key ("Escape");
    window.key ("Escape");

    for (const auto& shot : shots)
        if (! shot.isValid())
            error = "a screenshot failed";
    // a menu and its submenu, not half the editor
    if (menuArea.isEmpty() || menuArea.getWidth() > 60 * 12 || menuArea.getHeight() > 40 * 12)
        error = "the main menu was not found on the screen";
    return shots;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 5)
    {
        std::cerr << "usage: quillmarrow_tourslides <bundle> <output folder> <theme json> <preset json> "
                     "[regular font] [bold font]\n";
        return 2;
    }

    // Xlib thread-safe before anything touches X, and the errors of a screen
    // without a window manager are no reason to exit
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    if (! host::useOwnXServer (2700, 1300))
    {
        std::cerr << "quillmarrow_tourslides: no X server (is Xvfb installed?)\n";
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    nlohmann::json theme, preset;
    try
    {
        theme = nlohmann::json::parse (juce::File (argv[3]).loadFileAsString().toStdString());
        preset = nlohmann::json::parse (juce::File (argv[4]).loadFileAsString().toStdString());
    }
    catch (const std::exception& e)
    {
        std::cerr << "quillmarrow_tourslides: " << e.what() << "\n";
        return 1;
    }

    // the settings are read when the first editor opens: 300 %, tour taken
    host::PluginHome home;
    home.writeSettings (12, true);

    juce::String error;
    auto plugin = host::HostedPlugin::load (juce::File (argv[1]), 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << "quillmarrow_tourslides: " << error << "\n";
        return 1;
    }
    if (! host::restoreStateDocument (*plugin, preset))
    {
        std::cerr << "quillmarrow_tourslides: the preset was not taken\n";
        return 1;
    }

    // the host plays, so the curves run and the modulated knobs move
    plugin->playHead.playing = true;
    host::BackgroundAudio audio (*plugin);
    const auto screenshots = takeScreenshots (*plugin, audio, error);
    audio.stop();
    if (error.isNotEmpty())
    {
        std::cerr << "quillmarrow_tourslides: " << error << "\n";
        return 1;
    }

    const tour::Palette palette {
        themeColour (theme, "Top", "Background"),
        juce::Colours::black.withAlpha (0.68f),
        themeColour (theme, "Main", "Highlight"),
        themeColour (theme, "Main", "Text"),
        juce::Colour (0xffe8eaec),
        themeColour (theme, "Main", "Background").withAlpha (0.94f),
        themeColour (theme, "Knobs", "Mod Indicator"),
        themeColour (theme, "Menu", "Text"),
    };
    const tour::SlideComposer composer (palette, loadFace (argc > 5 ? argv[5] : nullptr), loadFace (argc > 6 ? argv[6] : nullptr));

    output.createDirectory();
    const auto slides = tour::describeSlides (screenshots[tour::menuShot].getBounds().toFloat() / (float) tour::SlideComposer::unit);
    for (size_t i = 0; i < slides.size(); ++i)
    {
        const auto file = output.getChildFile ("slide" + juce::String ((int) i + 1) + ".png");
        const auto image = composer.compose (screenshots, slides[i], (int) i + 1, (int) slides.size());
        if (! host::EditorWindow::savePng (image, file))
        {
            std::cerr << "quillmarrow_tourslides: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }

    // the raw screenshots beside the build, for a person to compare
    if (const auto raw = juce::File::getCurrentWorkingDirectory().getChildFile ("tour_screenshots"); raw.createDirectory())
        for (size_t i = 0; i < screenshots.size(); ++i)
            host::EditorWindow::savePng (screenshots[i], raw.getChildFile ("shot" + juce::String ((int) i) + ".png"));
    return 0;
}

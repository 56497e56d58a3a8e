#include "HostFixture.h"
#include "TopLevelWindows.h"
#include "host/EditorWindow.h"
#include "host/PluginHome.h"

using namespace brlg::host;

namespace
{
// The built bundle's editor in a real X window with the plug-in's settings in
// a home of the test's own, driven by real X pointer events.
class TopBarHostTest : public HostedPluginTest
{
protected:
    void SetUp() override {}

    // the settings as given (none at all when empty), then the bundle
    void loadWithSettings (const juce::String& elements)
    {
        if (elements.isNotEmpty())
            home.writeSettingsElements (elements);
        plugin = load (48000.0, 512);
    }

    static juce::Image slide (int number, juce::Rectangle<int> view)
    {
        const auto image = juce::ImageFileFormat::loadFrom (
            juce::File (QM_SOURCE_DIR "/resources/slides").getChildFile ("slide" + juce::String (number) + ".png"));
        return image.rescaled (view.getWidth(), view.getHeight(), juce::Graphics::highResamplingQuality);
    }

    // where the tour puts its buttons: inside the top bar's strip, clear of
    // its ends; SKIP at the left, NEXT at the right, FINISH grown leftwards
    struct TourButtons
    {
        juce::Rectangle<int> skip, next, finish;
    };
    static TourButtons tourButtons (const EditorWindow& window)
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

    // something is drawn over the slide there (a button's text)
    static bool drawnOver (const juce::Image& shot, const juce::Image& slideImage, juce::Rectangle<int> area)
    {
        return pixels::shareDiffering (shot, slideImage, area, 60) > 0.02;
    }

    // the screen shows this slide, the top bar's strip (the buttons) left out
    static bool showsSlide (const juce::Image& shot, const juce::Image& slideImage)
    {
        return pixels::shareDiffering (shot, slideImage, shot.getBounds().withTrimmedTop (shot.getHeight() / 10), 40) < 0.05;
    }

    PluginHome home;
};
} // namespace

// A first editor (no settings file yet) is covered by the tour with NEXT and
// SKIP TUTORIAL; five clicks on NEXT reach the last slide, where only FINISH
// TUTORIAL is left; FINISH hides the tour and writes tour_taken, and the next
// editor opens without it.
TEST_F (TopBarHostTest, TheTourCoversTheFirstEditorUntilItIsFinished)
{
    loadWithSettings ({});
    {
        EditorWindow window (*plugin);
        ASSERT_TRUE (window.isOpen());
        const auto view = window.viewBounds();
        const auto buttons = tourButtons (window);
        const auto finishOnly = buttons.finish.withRight (buttons.next.getX());

        std::vector<juce::Image> slides { {} };
        for (int number = 1; number <= 6; ++number)
            slides.push_back (slide (number, view));

        auto shot = window.settledScreenshot();
        const auto& first = slides[1];
        EXPECT_TRUE (showsSlide (shot, first));
        EXPECT_FALSE (showsSlide (shot, slides[2]));
        EXPECT_TRUE (drawnOver (shot, first, buttons.skip));
        EXPECT_TRUE (drawnOver (shot, first, buttons.next));
        EXPECT_FALSE (drawnOver (shot, first, finishOnly));

        for (int number = 2; number <= 6; ++number)
        {
            window.click (buttons.next.getCentre());
            EXPECT_TRUE (window.pumpUntil ([&] { return showsSlide (window.screenshot(), slides[(size_t) number]); }, 3000))
                << "slide " << number;
        }
        window.moveTo ({ view.getRight() + 50, view.getBottom() + 50 });
        shot = window.settledScreenshot();
        const auto& last = slides[6];
        EXPECT_TRUE (drawnOver (shot, last, finishOnly));
        EXPECT_FALSE (drawnOver (shot, last, buttons.skip));
        EXPECT_FALSE (home.settingsFile().loadFileAsString().contains ("<tour_taken data=\"1\""));

        window.click (buttons.finish.getCentre());
        EXPECT_TRUE (window.pumpUntil ([&] { return ! showsSlide (window.screenshot(), last); }, 3000));
        EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("<tour_taken data=\"1\""));
    }

    EditorWindow again (*plugin);
    ASSERT_TRUE (again.isOpen());
    EXPECT_FALSE (showsSlide (again.settledScreenshot(), slide (1, again.viewBounds())));
}

// Menu, Zoom, 250 %: the view grows to 1440 x 960 and the setting is written.
TEST_F (TopBarHostTest, MenuZoomTo250PercentGivesA1440By960View)
{
    loadWithSettings ("<gui_size data=\"8\"/><tour_taken data=\"1\"/>");
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_EQ (window.viewBounds().getWidth(), 1152);

    // the menu opens at the pointer and may reach past the view's right edge
    const auto wide = window.viewBounds().withZeroOrigin().withWidth (window.viewBounds().getWidth() + 600);
    const auto button = window.layoutCentre ("button_menu_off_1");
    window.moveTo (button);
    window.pump (200);
    const auto closed = window.screenshot (wide);
    window.click (button);

    // "Zoom" is the first item, just below and right of the pointer; resting
    // there opens its submenu beside it
    window.moveTo (button.translated (30, 12));
    juce::Image open;
    const auto changedRight = [&] (int fromX)
    {
        juce::Rectangle<int> changed;
        for (int y = 0; y < closed.getHeight(); ++y)
            for (int x = fromX; x < closed.getWidth(); ++x)
                if (pixels::difference (closed.getPixelAt (x, y), open.getPixelAt (x, y)) > 0)
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });
        return changed;
    };
    // the main menu's right edge, then the submenu right of it
    juce::Rectangle<int> menu, submenu;
    ASSERT_TRUE (window.pumpUntil ([&]
    {
        open = window.screenshot (wide);
        menu = changedRight (button.x);
        if (menu.isEmpty())
            return false;
        // the submenu is the changed area right of the first column of the menu that is unchanged in its top row
        int edge = button.x + 1;
        while (edge < open.getWidth() && pixels::difference (closed.getPixelAt (edge, menu.getBottom() - 2), open.getPixelAt (edge, menu.getBottom() - 2)) > 0)
            ++edge;
        const auto previous = submenu;
        submenu = changedRight (edge + 1);
        // a menu may be caught half drawn under load: the same area twice in a row
        return ! submenu.isEmpty() && submenu == previous;
    }, 3000));

    // 100 %, 150 %, 200 %, 250 %, 300 %: the fourth of five rows
    window.click ({ submenu.getCentreX(), submenu.getY() + submenu.getHeight() * 7 / 10 });
    EXPECT_TRUE (window.pumpUntil ([&] { return window.viewBounds().getWidth() == 1440; }, 3000));
    EXPECT_EQ (window.viewBounds().getHeight(), 960);
    EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("<gui_size data=\"10\""));
}

// A click on the routing switch's right chevron steps SERIAL round to
// PARALLEL, and the left one back: the chunk the host saves says so.
TEST_F (TopBarHostTest, RoutingChevronsChangeTheRoutingInTheChunk)
{
    loadWithSettings ("<gui_size data=\"8\"/><tour_taken data=\"1\"/>");
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    const auto routing = [this] { return chunkOf (*plugin)["non_audio"]["misc"]["routing"].get<double>(); };
    ASSERT_EQ (routing(), 2.0); // serial

    const auto area = window.layoutBounds ("Routing");
    const int half = area.getHeight() / 2;
    window.click ({ area.getRight() - half, area.getCentreY() });
    EXPECT_TRUE (window.pumpUntil ([&] { return routing() == 1.0; }, 2000));
    window.click ({ area.getX() + half, area.getCentreY() });
    EXPECT_TRUE (window.pumpUntil ([&] { return routing() == 2.0; }, 2000));
}

// Menu, About: a window of its own titled "About Quillmarrow" at 60 x 70
// layout units; its close button takes it away.
TEST_F (TopBarHostTest, MenuAboutOpensTheAboutWindow)
{
    loadWithSettings ("<gui_size data=\"8\"/><tour_taken data=\"1\"/>");
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    TopLevelWindows windows;
    ASSERT_TRUE (windows.isOpen());

    // About is the last item of the main menu
    const auto wide = window.viewBounds().withZeroOrigin().withWidth (window.viewBounds().getWidth() + 600);
    const auto button = window.layoutCentre ("button_menu_off_1");
    window.moveTo (button);
    window.pump (200);
    const auto closed = window.screenshot (wide);
    window.click (button);
    juce::Rectangle<int> menu;
    ASSERT_TRUE (window.pumpUntil ([&]
    {
        const auto open = window.screenshot (wide);
        const auto previous = menu;
        menu = {};
        for (int y = button.y; y < open.getHeight(); ++y)
            for (int x = button.x; x < open.getWidth(); ++x)
                if (pixels::difference (closed.getPixelAt (x, y), open.getPixelAt (x, y)) > 0)
                    menu = menu.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : menu.getUnion ({ x, y, 1, 1 });
        // a menu may be caught half drawn under load: the same area twice in a row
        return menu.getHeight() > 40 && menu == previous;
    }, 3000));
    window.click ({ menu.getCentreX(), menu.getBottom() - 8 });

    unsigned long about = 0;
    ASSERT_TRUE (window.pumpUntil ([&] { return (about = windows.waitForWindow ("About Quillmarrow", 0)) != 0; }, 3000));

    // the close request reaches the plug-in through the host's message loop
    windows.closeAndWait (about, 0);
    EXPECT_TRUE (window.pumpUntil ([&] { return windows.countWindows ("About Quillmarrow") == 0; }, 3000));
}

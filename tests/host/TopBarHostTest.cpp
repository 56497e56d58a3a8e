#include "EditorHostFixture.h"
#include "TopLevelWindows.h"

using namespace brlg::host;

namespace
{
// The built bundle's editor in a real X window with the plug-in's settings in
// a home of the test's own, driven by real X pointer events.
class TopBarHostTest : public EditorHostFixture
{
protected:
    // something is drawn over the slide there (a button's text)
    static bool drawnOver (const juce::Image& shot, const juce::Image& slideImage, juce::Rectangle<int> area)
    {
        return pixels::shareDiffering (shot, slideImage, area, 60) > 0.02;
    }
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
            slides.push_back (tourSlide (number, view));

        const auto& first = slides[1];
        EXPECT_TRUE (window.pumpUntil ([&] { return showsSlide (window.screenshot(), first); }, 3000)) << "slide 1";
        auto shot = window.settledScreenshot();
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
    EXPECT_FALSE (showsSlide (again.settledScreenshot(), tourSlide (1, again.viewBounds())));
}

// Menu, Zoom, 250 %: the view grows to 1440 x 960 and the setting is written.
TEST_F (TopBarHostTest, MenuZoomTo250PercentGivesA1440By960View)
{
    loadWithSettings ("<gui_size data=\"8\"/><tour_taken data=\"1\"/>");
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_EQ (window.viewBounds().getWidth(), 1152);

    // 100 %, 150 %, 200 %, 250 %, 300 %: the fourth of five rows
    ASSERT_TRUE (chooseZoomFromMenu (window, 3));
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
    const auto menu = clickForMenu (window, window.layoutCentre ("button_menu_off_1"));
    ASSERT_GT (menu.getHeight(), 40);
    window.click ({ menu.getCentreX(), menu.getBottom() - 8 });

    unsigned long about = 0;
    ASSERT_TRUE (window.pumpUntil ([&] { return (about = windows.waitForWindow ("About Quillmarrow", 0)) != 0; }, 3000));

    // the close request reaches the plug-in through the host's message loop
    windows.closeAndWait (about, 0);
    EXPECT_TRUE (window.pumpUntil ([&] { return windows.countWindows ("About Quillmarrow") == 0; }, 3000));
}

#include "EditorHostFixture.h"
#include "FrameworkAssertionWatch.h"
#include "host/WaitScale.h"
#include "engine/ModulationCodes.h"
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <unistd.h>

// Present in a sanitizer build: sets where its reports go, closing the file
// it held.
extern "C" void __sanitizer_set_report_path (const char* path) __attribute__ ((weak));

using namespace brlg;
using namespace brlg::host;

namespace
{
// What the pointer presses to open a popup of the editor.
enum class Opener
{
    curveEditor,
    cutoffKnob,
    stereoHandle,
    menuButton,
    typeDropdown
};

struct Popup
{
    const char* name;
    Opener opener;
    int button = 1;
    // rest on the main menu's "Zoom" until its submenu shows
    bool zoomSubmenu = false;
};

std::ostream& operator<< (std::ostream& os, const Popup& p) { return os << p.name; }

const Popup popups[] = {
    { "CurveMenu", Opener::curveEditor, 3 },
    { "KnobModulationMenu", Opener::cutoffKnob, 3 },
    { "HandleModulationMenu", Opener::stereoHandle, 3 },
    { "MainMenu", Opener::menuButton, 1 },
    { "MainMenuWithItsZoomSubmenu", Opener::menuButton, 1, true },
    { "DropdownList", Opener::typeDropdown, 1 },
};

// The host closes the editor while one of its popups is open: the popup goes
// with it, chooses nothing, and the plug-in's framework asserts nothing
// (a look-and-feel still in use by the menu, a component or timer of ours).
class PopupAtCloseHostTest : public EditorHostFixture, public ::testing::WithParamInterface<Popup>
{
protected:
    static juce::Point<int> positionOf (const EditorWindow& window, Opener opener)
    {
        switch (opener)
        {
            case Opener::curveEditor: return curvePixel (curveEditorArea (window), 0.3f, 0.1f);
            case Opener::cutoffKnob: return inFilterPanel (window, "FilterFreq").getCentre();
            case Opener::stereoHandle: return window.layoutCentre ("button_stereo_on_1");
            case Opener::menuButton: return window.layoutCentre ("button_menu_off_1");
            case Opener::typeDropdown: return inFilterPanel (window, "FilterType").getCentre();
        }
        return {};
    }
};

TEST_P (PopupAtCloseHostTest, ClosingTheEditorTakesThePopupAlongAndTheEditorOpensAgain)
{
    const auto& popup = GetParam();
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    // the Stereo source on filter 1's cutoff: its knob and its handle have a menu
    auto document = chunkOf (*plugin);
    document["modulation"] = nlohmann::json::array ({ { { "src", ModSource::stereo }, { "dst", ModDest::filter1Freq }, { "amount", 0.3 } } });
    ASSERT_TRUE (restoreStateDocument (*plugin, document));
    // the state as the popup found it; the date the chunk carries is the clock's
    const auto stateOf = [this]
    {
        auto state = chunkOf (*plugin);
        state["non_audio"]["string"].erase ("preset_date");
        return state;
    };
    const auto before = stateOf();

    {
        auto window = std::make_unique<EditorWindow> (*plugin);
        ASSERT_TRUE (window->isOpen());
        const auto at = positionOf (*window, popup.opener);
        const auto menu = clickForMenu (*window, at, popup.button);
        ASSERT_FALSE (menu.isEmpty()) << "no popup came up";

        if (popup.zoomSubmenu)
        {
            // "Zoom" is the first item; its submenu opens right of the menu
            const auto closed = window->screenshot (menuArea (*window));
            window->moveTo (at.translated (30, 12));
            EXPECT_TRUE (EditorWindow::pumpUntil ([&]
            {
                return ! changedArea (closed, window->screenshot (menuArea (*window)), menu.getRight() + 1).isEmpty();
            }, 3000)) << "the submenu did not show";
        }
        keep (window->screenshot (menuArea (*window)), juce::String ("popup_at_close_") + popup.name + ".png");
        // the host closes the plug-in's window now
    }
    // the dismissed popups answer later, from the message loop
    EditorWindow::pump (500);

    // the host plays on, and nothing was chosen
    auto buffer = noise (512, 7);
    plugin->process (buffer);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    EXPECT_EQ (stateOf(), before);

    {
        EditorWindow again (*plugin);
        ASSERT_TRUE (again.isOpen());
        EXPECT_FALSE (pixels::uniform (again.settledScreenshot(), again.viewBounds().withZeroOrigin(), juce::Colours::black, 8));
    }

    // (the release of the plug-in at the test's end is checked by the watch)
    EXPECT_TRUE (qmtest::assertionWatch::isWatching());
    for (const auto& text : qmtest::offendingAssertions (qmtest::assertionWatch::take()))
        ADD_FAILURE() << text;
}

INSTANTIATE_TEST_SUITE_P (Popups, PopupAtCloseHostTest, ::testing::ValuesIn (popups),
                          [] (const auto& info) { return std::string (info.param.name); });

// A host that closes a project closes the editor and releases the plug-in
// at once, without running its message loop between: the closed popup's
// answer never comes, and the shutdown still finds nothing of ours running.
TEST_F (PopupAtCloseHostTest, ReleasedRightAfterTheEditorClosedWithAPopupOpen)
{
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    {
        EditorWindow window (*plugin);
        ASSERT_TRUE (window.isOpen());
        ASSERT_FALSE (clickForMenu (window, curvePixel (curveEditorArea (window), 0.3f, 0.1f), 3).isEmpty());
    }
    plugin.reset();
    for (const auto& text : qmtest::offendingAssertions (qmtest::assertionWatch::take()))
        ADD_FAILURE() << text;
}

// The watch reads the process's stderr: an assertion line printed there is
// taken by the test that asks for it (and then fails no test).
TEST (FrameworkAssertionWatch, ReadsTheAssertionLinesThatTheProcessPrints)
{
    ASSERT_TRUE (qmtest::assertionWatch::isWatching());
    qmtest::assertionWatch::take();
    std::cerr << "JUCE Assertion failure in juce_Example.cpp:12" << std::endl;
    std::cerr << "another line" << std::endl;
    const auto lines = qmtest::assertionWatch::take();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].text, "JUCE Assertion failure in juce_Example.cpp:12");
    EXPECT_EQ (lines[0].release, 0);
}

// A sanitizer runtime closes the descriptor it writes its reports to whenever
// it sets its report path again (the undefined-behaviour runtime does at its
// first check, often deep into a run). The number is then reused, by an X
// connection for one: the watch's copies of the process's lines must still go
// to the real stderr and never into whatever holds that number now.
TEST (FrameworkAssertionWatch, ASanitizerClosingItsReportFileLeavesTheCopiesWhereTheyBelong)
{
    if (__sanitizer_set_report_path == nullptr)
        GTEST_SKIP() << "a sanitizer build only";
    ASSERT_TRUE (qmtest::assertionWatch::isWatching());

    const auto openDescriptors = []
    {
        std::set<int> fds;
        for (const auto& entry : juce::File ("/proc/self/fd").findChildFiles (juce::File::findFilesAndDirectories, false))
            fds.insert (entry.getFileName().getIntValue());
        return fds;
    };
    const auto before = openDescriptors();
    __sanitizer_set_report_path ("stderr");
    const auto after = openDescriptors();
    std::vector<int> closed;
    std::set_difference (before.begin(), before.end(), after.begin(), after.end(), std::back_inserter (closed));
    ASSERT_EQ (closed.size(), 1u) << "the sanitizer held a descriptor of its own";

    // a newcomer takes the closed number
    int newcomer[2];
    ASSERT_EQ (pipe2 (newcomer, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ (dup2 (newcomer[1], closed[0]), closed[0]);

    qmtest::assertionWatch::take();
    std::cerr << "JUCE Assertion failure in juce_Example.cpp:34" << std::endl;
    const auto lines = qmtest::assertionWatch::take();
    char byte = 0;
    const auto intoNewcomer = read (newcomer[0], &byte, 1);
    close (closed[0]);
    close (newcomer[0]);
    close (newcomer[1]);

    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].text, "JUCE Assertion failure in juce_Example.cpp:34");
    EXPECT_EQ (intoNewcomer, -1) << "the watch wrote into a descriptor that is no longer its own";
}

// One image-cache timer line per release of the last instance is the
// framework's own; everything else is ours.
TEST (FrameworkAssertionWatch, ExcusesOneImageCacheTimerLinePerRelease)
{
    const std::string timer = qmtest::imageCacheTimerAtShutdown;
    const std::string lookAndFeel = "JUCE Assertion failure in juce_LookAndFeel.cpp:53";
    using Lines = std::vector<qmtest::AssertionLine>;
    struct Case
    {
        Lines lines;
        std::vector<std::string> offending;
    };
    const Case cases[] = {
        { {}, {} },
        { { { timer, 1 } }, {} },
        // while the plug-in works, a running timer destroyed on the wrong thread is ours
        { { { timer, 0 } }, { timer } },
        // two timers running at one shutdown: the second is ours
        { { { timer, 1 }, { timer, 1 } }, { timer } },
        // two releases, one each
        { { { timer, 1 }, { timer, 2 } }, {} },
        { { { timer, 1 }, { lookAndFeel, 0 }, { timer, 2 } }, { lookAndFeel } },
        { { { lookAndFeel, 3 }, { timer, 3 } }, { lookAndFeel } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qmtest::offendingAssertions (c.lines), c.offending) << c.lines.size();

    // the parameter tree's flush while it is built: excused in a sanitizer build only
    const std::string tree = qmtest::parameterTreeFlushedWhileBuilt;
    const auto offending = qmtest::offendingAssertions ({ { tree, 0 }, { lookAndFeel, 0 } });
    const auto expected = brlg::host::timingsHold ? std::vector<std::string> { tree, lookAndFeel } : std::vector<std::string> { lookAndFeel };
    EXPECT_EQ (offending, expected);
}
} // namespace

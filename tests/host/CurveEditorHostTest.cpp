#include "EditorHostFixture.h"
#include "NarrowLineDriver.h"
#include "engine/ModulationCodes.h"
#include "host/BackgroundAudio.h"
#include "host/StateDocumentIO.h"
#include <algorithm>

using namespace brlg;
using namespace brlg::host;

namespace
{
// The selected curve's editor as a DAW shows it: the built bundle's view in
// a real X window, the init patch restored as a host restores a project,
// the audio running on a thread of its own, and what the screen shows read
// back at the places the layout table gives.
class CurveEditorHostTest : public EditorHostFixture
{
protected:
    // writes the zoom setting, then loads the bundle (the plug-in reads it at its first editor)
    void loadInitPatch (int zoomStep, bool curveModulates = false)
    {
        home.writeSettings (zoomStep);
        plugin = load (48000.0, 512);
        ASSERT_NE (plugin, nullptr);

        auto document = nlohmann::json::parse (juce::File (QM_SOURCE_DIR "/resources/init_patch.json").loadFileAsString().toStdString());
        // a curve runs (and shows its playhead) only while it modulates something
        if (curveModulates)
            document["modulation"] = { { { "amount", 0.5 }, { "dst", ModDest::filter1Freq }, { "src", ModSource::curve1 } } };
        ASSERT_TRUE (restoreStateDocument (*plugin, document));
    }

    // The row of the column's pixel nearest in colour to c.
    static int nearestInColumn (const juce::Image& shot, juce::Rectangle<int> area, int x, juce::Colour c)
    {
        int row = -1, best = 1000;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const int d = pixels::difference (shot.getPixelAt (x, y), c);
            if (d < best)
            {
                best = d;
                row = y;
            }
        }
        return row;
    }

    // Whether a pixel shows colour c over a dark ground: a line thinner than
    // a pixel covers its pixels only in part, so c is scaled by the coverage
    // (at least 60 %) and the dark ground adds little.
    static bool showsColour (juce::Colour pixel, juce::Colour c)
    {
        const float coverage = (float) pixel.getRed() / (float) juce::jmax (1, (int) c.getRed());
        return coverage >= 0.6f && std::abs ((float) pixel.getGreen() - coverage * (float) c.getGreen()) <= 25.0f
               && std::abs ((float) pixel.getBlue() - coverage * (float) c.getBlue()) <= 25.0f;
    }

    // The rising curve of the init patch: in every column tried, the pixel
    // most like the curve's colour lies on the line from bottom left to top
    // right and shows that colour. A column next to the playhead at column
    // playheadX is left out: the playhead's dot covers the line there.
    void expectRisingCurve (const juce::Image& shot, juce::Rectangle<int> area, const juce::String& what, int playheadX = -1)
    {
        const auto lines = themeColour ("MSEG", "Lines1");
        for (const float x : { 0.2f, 0.4f, 0.6f, 0.8f })
        {
            const auto expected = curvePixel (area, x, x);
            // the dot is 1 % of the area's width across; three times that clears it
            if (playheadX >= 0 && std::abs (expected.x - playheadX) <= area.getWidth() * 3 / 200 + 2)
                continue;
            const int row = nearestInColumn (shot, area, expected.x, lines);
            EXPECT_NEAR (row, expected.y, 2) << what << ", curve x " << x;
            EXPECT_TRUE (showsColour (shot.getPixelAt (expected.x, row), lines))
                << what << ", curve x " << x << ": " << shot.getPixelAt (expected.x, row).toDisplayString (false);
        }
    }

    // The first column searched for the playhead: right of the phase line
    // and the flags at phase 0, which share its colour.
    static int pastTheFlags (juce::Rectangle<int> area) { return area.getX() + area.getWidth() / 12; }

    // Pixels in the left indicator's colour (the left playhead, its dot and
    // the left phase line and flag), right of the flags at phase 0.
    static std::vector<juce::Point<int>> leftIndicatorPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        const auto indicator = themeColour ("Knobs", "Mod Indicator");
        std::vector<juce::Point<int>> found;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = pastTheFlags (area); x < area.getRight(); ++x)
                if (pixels::difference (shot.getPixelAt (x, y), indicator) < 50)
                    found.push_back ({ x, y });
        return found;
    }

};

class CurveEditorAtZoom : public CurveEditorHostTest, public ::testing::WithParamInterface<int>
{
};

// The init patch at 100 % and 200 %, the transport stopped: the rising
// curve in curve 1's colour inside the curve window, the "L" flag hanging
// from the top of the curve area at phase 0, and no playhead (the curve
// modulates nothing, so it does not run).
TEST_P (CurveEditorAtZoom, InitPatchShowsTheRisingCurveAndTheLeftFlag)
{
    const int step = GetParam();
    loadInitPatch (step);
    ASSERT_NE (plugin, nullptr);
    BackgroundAudio audio (*plugin);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_EQ (window.zoomStep(), step);

    const auto shot = window.settledScreenshot();
    keep (shot, "curve_editor_" + juce::String (step * 25) + ".png");
    const auto area = curveEditorArea (window);
    ASSERT_TRUE (window.layoutBounds ("MsegEditorBackground").contains (area));

    expectRisingCurve (shot, area, "zoom " + juce::String (step));

    // the left flag: 2.8 % of the width by 8 % of the height, one pixel
    // right of the phase line at the curve area's left edge
    const juce::Rectangle<int> flag (area.getX() + (int) (0.01f * (float) area.getWidth() + 1.0f),
                                     area.getY() + (int) (0.02441f * (float) area.getHeight()),
                                     (int) (0.028f * (float) area.getWidth()), (int) (0.08f * (float) area.getHeight()));
    const auto indicator = themeColour ("Knobs", "Mod Indicator");
    int flagPixels = 0;
    for (int y = flag.getY(); y < flag.getBottom(); ++y)
        for (int x = flag.getX() + 1; x < flag.getRight(); ++x)
            flagPixels += pixels::difference (shot.getPixelAt (x, y), indicator) < 60 ? 1 : 0;
    EXPECT_GE (flagPixels, flag.getHeight()) << "the flag's outline and letter at " << flag.toString();
    // and nothing of it below the flag, where the curve area is empty
    int belowFlag = 0;
    for (int x = flag.getX() + 1; x < flag.getRight(); ++x)
        belowFlag += pixels::difference (shot.getPixelAt (x, flag.getBottom() + 2 * flag.getHeight() + 2), indicator) < 60 ? 1 : 0;
    EXPECT_EQ (belowFlag, 0);

    EXPECT_TRUE (leftIndicatorPixels (shot, area).empty()) << "a playhead while the curve does not run";

    // a moment later nothing has moved
    EditorWindow::pump (300);
    EXPECT_EQ (pixels::shareDiffering (window.screenshot(), shot, area, 0), 0.0);
    EXPECT_GT (audio.blocksProcessed(), 0);
}

INSTANTIATE_TEST_SUITE_P (Steps, CurveEditorAtZoom, ::testing::Values (4, 8),
                          [] (const auto& info) { return "Step" + std::to_string (info.param); });

// With the transport playing, a curve that runs in sync with the host
// (the init patch's curve 1, modulating filter 1's cutoff) shows its
// playhead and dot, which two screenshots a moment apart find in different
// places; the dot rides on the curve.
TEST_F (CurveEditorHostTest, PlayheadMovesWhileTheTransportPlays)
{
    loadInitPatch (4, true);
    ASSERT_NE (plugin, nullptr);
    plugin->playHead.bpm = 120.0;
    plugin->playHead.playing = true;
    BackgroundAudio audio (*plugin);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    const auto area = curveEditorArea (window);

    // where the playhead is: the middle of the indicator-coloured pixels, which
    // must lie on the curve (a dot) and along a column (the line). A playhead
    // within a few pixels of the first column searched is cut in two there
    // (the dot is some 5 pixels wide at 100 %): it counts as not found yet.
    const auto playheadIn = [&] (const juce::Image& shot)
    {
        const auto found = leftIndicatorPixels (shot, area);
        if (found.empty())
            return -1;
        std::vector<int> xs;
        for (const auto& p : found)
            xs.push_back (p.x);
        std::nth_element (xs.begin(), xs.begin() + (long) xs.size() / 2, xs.end());
        const int middle = xs[xs.size() / 2];
        return middle >= pastTheFlags (area) + 8 ? middle : -1;
    };

    juce::Image first;
    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { first = window.screenshot(); return playheadIn (first) >= 0; }, 5000))
        << "no playhead while the transport plays";
    keep (first, "curve_editor_playing_1.png");
    const int x1 = playheadIn (first);

    // the dot: indicator pixels where the rising curve passes that column
    const float phase = ((float) (x1 - area.getX()) / (float) area.getWidth() - 0.01f) / 0.98f;
    const auto onCurve = curvePixel (area, phase, phase);
    int dot = 0;
    for (const auto& p : leftIndicatorPixels (first, area))
        dot += std::abs (p.x - onCurve.x) <= 4 && std::abs (p.y - onCurve.y) <= 4 ? 1 : 0;
    EXPECT_GE (dot, 4) << "no dot on the curve near " << onCurve.toString();

    // a moment later (and past the flags, behind which the playhead hides
    // near phase 0) elsewhere: the next frames may come slowly
    EditorWindow::pump (300);
    juce::Image second;
    int x2 = -1;
    EXPECT_TRUE (EditorWindow::pumpUntil ([&]
    {
        second = window.screenshot();
        x2 = playheadIn (second);
        return x2 >= 0 && std::abs (x2 - x1) >= 5;
    }, 5000)) << "the playhead stood at " << x1;
    ASSERT_GE (x2, 0);
    keep (second, "curve_editor_playing_2.png");

    expectRisingCurve (second, area, "while playing", x2);
}

// A driver without wide lines gets the soft bands: the curve is drawn,
// differently from the driver's own lines, and after the editor is closed
// and opened again it is drawn the same way.
TEST_F (CurveEditorHostTest, FakeAACurveClosesAndReopens)
{
    loadInitPatch (4);
    ASSERT_NE (plugin, nullptr);

    const auto open = [&] (const juce::String& name)
    {
        EditorWindow window (*plugin);
        EXPECT_TRUE (window.isOpen()) << name;
        const auto shot = window.settledScreenshot();
        keep (shot, name);
        return std::pair { shot, curveEditorArea (window) };
    };

    const auto [lines, area] = open ("curve_editor_lines.png");
    expectRisingCurve (lines, area, "driver lines");

    const int asked = narrowLineDriver::lineWidthQueries();
    EXPECT_GE (asked, 1) << "the editor never asked the driver for its line widths";
    narrowLineDriver::enable (true);
    const auto soft = open ("curve_editor_fakeaa.png").first;
    const auto reopened = open ("curve_editor_fakeaa_reopened.png").first;
    narrowLineDriver::enable (false);
    EXPECT_GE (narrowLineDriver::lineWidthQueries(), asked + 2) << "asked again at every opening";

    expectRisingCurve (soft, area, "soft band");
    expectRisingCurve (reopened, area, "soft band reopened");
    EXPECT_GT (pixels::shareDiffering (soft, lines, area, 12), 0.001) << "the soft band looks like the driver's line";
    EXPECT_EQ (pixels::shareDiffering (reopened, soft, area, 2), 0.0);
}
} // namespace

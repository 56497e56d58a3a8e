#include "EditorHostFixture.h"
#include "engine/ModulationCodes.h"
#include "host/BackgroundAudio.h"

using namespace brlg::host;

namespace
{
// The built bundle's editor at 200 % in a real X window, with the plug-in's
// settings in a home of the test's own.
class ModulationEditHostTest : public EditorHostFixture
{
protected:
    void SetUp() override { loadWithZoom (8); }

    nlohmann::json modulation() { return chunkOf (*plugin)["modulation"]; }

    float frequency() const { return parameterValue ("Filter1 Frequency"); }

    // pixels of area within a few steps of the theme's second indicator colour,
    // in which the knobs draw the right channel's live value
    static int rightChannelPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        const auto colour = themeColour ("Knobs", "Mod Indicator2");
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += pixels::difference (image.getPixelAt (x, y), colour) <= 10 ? 1 : 0;
        return n;
    }
};

// The whole gesture with real pointer events: a press on the Stereo handle
// enters modulation-edit mode, a vertical drag on filter 1's frequency knob
// creates the assignment with the amount of the drag law (160 px down at zoom
// step 8: -160 / 266.67 = -0.6) without turning the knob, and the release
// ends the mode. A second gesture starts from the stored amount; afterwards a
// drag turns the knob again. The state chunk shows each result.
TEST_F (ModulationEditHostTest, DraggingAFilterKnobInEditModeAssignsTheSource)
{
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_EQ (window.zoomStep(), 8);

    // the stereo tab's handle fills its content area
    const auto handle = window.layoutCentre ("button_stereo_on_1");
    const auto knob = inFilterPanel (window, "FilterFreq").getCentre();
    const auto frequencyBefore = frequency();
    ASSERT_TRUE (modulation().empty());

    window.click (handle);
    window.drag (knob, knob.translated (0, 160));
    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return modulation().size() == 1; }, 3000)) << modulation().dump();
    auto list = modulation();
    EXPECT_EQ (list[0]["src"], 500);   // Stereo
    EXPECT_EQ (list[0]["dst"], brlg::ModDest::filter1Freq);
    EXPECT_NEAR (list[0]["amount"].get<double>(), -0.6, 1e-6);
    EXPECT_EQ (frequency(), frequencyBefore) << "the knob did not turn in edit mode";
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return home.settingsFile().loadFileAsString().contains ("<was_modulated data=\"1\"/>"); }, 2000))
        << "a real drag retires the curtains' hint";

    // while audio plays, the knob shows the right channel's lowered cutoff as a live arc
    const auto knobArea = inFilterPanel (window, "FilterFreq", 1, true);
    EXPECT_EQ (rightChannelPixels (window.settledScreenshot(), knobArea), 0);
    {
        BackgroundAudio audio (*plugin);
        EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return rightChannelPixels (window.screenshot(), knobArea) > 50; }, 3000));
        keep (window.screenshot(), "modulation_assigned.png");
    }

    // again, 100 px up: the same assignment, 0.375 higher
    window.click (handle);
    window.drag (knob, knob.translated (0, -100));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return std::abs (modulation()[0]["amount"].get<double>() + 0.225) < 1e-6; }, 3000))
        << modulation().dump();
    EXPECT_EQ (modulation().size(), 1u);

    // edit mode is over: the knob turns, the assignment stays
    window.drag (knob, knob.translated (0, 60));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return frequency() < frequencyBefore; }, 2000));
    EXPECT_EQ (modulation().size(), 1u);
}
} // namespace

#include "EditorHostFixture.h"

using namespace brlg::host;

namespace
{
class ModulationSectionHostTest : public EditorHostFixture, public ::testing::WithParamInterface<int>
{
protected:
    // pixels of the area within a small distance of the colour
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += pixels::difference (image.getPixelAt (x, y), colour) <= 30 ? 1 : 0;
        return n;
    }

    int misc (const char* key) { return (int) chunkOf (*plugin)["non_audio"]["misc"].value (key, -1.0); }
};

// Real clicks on the second curve's tab and on the square brush button
// reach the host's chunk; the screenshot shows the digit of the selected
// tab in its curve's colour and the other tabs' digits in the inactive grey.
TEST_P (ModulationSectionHostTest, TabAndBrushClicksReachTheChunkAndTheSelectedTabLightsUp)
{
    const int zoom = GetParam();
    auto opened = openAt (zoom);
    ASSERT_NE (opened, nullptr);
    auto& window = *opened;
    ASSERT_EQ (window.zoomStep(), zoom);
    ASSERT_EQ (misc ("mseg_selected"), 1);

    const auto tab = [&window] (int curve) { return window.layoutBounds ("button_stereo_14_on_" + juce::String (curve + 1)); };
    window.click (curveTab (window, 2).label);
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return misc ("mseg_selected") == 2; }, 3000));

    window.click (window.layoutCentre ("button_square_waveon_1"));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return misc ("mseg2_brush") == 30; }, 3000));
    EXPECT_EQ (misc ("mseg1_brush"), 10);

    // the pointer off the tabs, so that none is hovered
    window.moveTo (window.layoutCentre ("MsegEditor"));
    const auto shot = window.settledScreenshot();
    const auto lowerHalf = window.layoutBounds ("ModulationSection");
    keep (shot.getClippedImage (lowerHalf), ("modulation_section_" + std::to_string (zoom) + ".png").c_str());

    // the digit's part of a tab, above the handle in its lower half and
    // right of the coloured stripe along the tab's left edge: whether it is
    // in its curve's colour (and nowhere grey) or grey (and nowhere in colour)
    const auto inactive = themeColour ("Buttons", "Selector Inactive");
    const auto digitLit = [&] (const juce::Image& picture, int curve)
    {
        const auto t = tab (curve);
        const auto digitArea = t.withHeight (t.getHeight() * 45 / 100).withTrimmedLeft (t.getWidth() / 5).withTrimmedRight (t.getWidth() / 5);
        const auto own = themeColour ("MSEG", ("Points" + std::to_string (curve)).c_str());
        const int lit = countNear (picture, digitArea, own);
        const int grey = countNear (picture, digitArea, inactive);
        if (lit > zoom && grey == 0)
            return true;
        if (lit == 0 && grey > zoom)
            return false;
        ADD_FAILURE() << "curve " << curve << ": " << lit << " pixels lit, " << grey << " grey";
        return false;
    };
    for (int curve = 1; curve <= 4; ++curve)
        EXPECT_EQ (digitLit (shot, curve), curve == 2) << curve;

    // a tab stays lit while the pointer is over its handle, and a press on
    // the handle starts edit mode without selecting the curve
    const juce::Point<int> handle3 { tab (3).getCentreX(), tab (3).getY() + tab (3).getHeight() * 3 / 4 };
    window.moveTo ({ tab (3).getCentreX(), tab (3).getY() + tab (3).getHeight() / 4 });
    window.moveTo (handle3);
    EXPECT_TRUE (digitLit (window.settledScreenshot(), 3));
    window.click (handle3);
    EditorWindow::pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (misc ("mseg_selected"), 2);
}

INSTANTIATE_TEST_SUITE_P (Zoom, ModulationSectionHostTest, ::testing::Values (4, 8),
                          [] (const auto& info) { return "Step" + std::to_string (info.param); });

} // namespace

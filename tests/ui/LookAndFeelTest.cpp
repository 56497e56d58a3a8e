/*
 * Renders three look-and-feel classes into offscreen images and checks the pixels: the knob value
 * bubble's placement, font and flat box; the table header's sort triangle and its press and hover
 * fills; and the search editor's magnifier glyph with no outline. Expected colours come from the
 * shared theme singleton, so each look-and-feel has updateColours called before it draws. Where a
 * FakeDialogs instance is created, its count must still be zero at the end, so a colour missing
 * from the theme fails the test.
 */
#include "support/FakeDialogs.h"
#include "support/UiTestKit.h"
#include "ui/layout/CustomFont.h"
#include "ui/lookandfeel/KnobFeels.h"
#include "ui/lookandfeel/SearchEditorLAF.h"
#include "ui/lookandfeel/TableHeaderFeels.h"
#include "ui/theme/ColorThemeManager.h"

#include <gtest/gtest.h>

using namespace brlg;

namespace
{
// Reads a colour from the theme singleton by section and key, so the expected pixels follow the
// loaded theme rather than fixed values.
juce::Colour theme (const char* section, const char* key)
{
    return ColorThemeManager::getInstance().getColour (section, key);
}

TEST (KnobFeels, BubbleIsAFlatBoxBelowInTheEmbeddedFontOfTheZoom)
{
    // Created before the look-and-feel reads the theme, so any dialog raised while reading colours
    // is counted by the final check.
    FakeDialogs dialogs;
    uitest::Zoom zoom (4);
    KnobFeels feels;
    feels.updateColours();
    juce::Slider slider;

    // The placement is checked once; the font is checked per step because its height scales with
    // the zoom: 2.8 x 4 = 11.2 px at step 4 and 33.6 px at step 12.
    EXPECT_EQ (feels.getSliderPopupPlacement (slider), juce::BubbleComponent::below);
    for (int step : { 4, 12 })
    {
        zoom.set (step);
        const auto font = feels.getSliderPopupFont (slider);
        EXPECT_FLOAT_EQ (font.getHeight(), 2.8f * (float) step);
        // Comparing typeface pointers checks that the same typeface object as the embedded font is
        // used, not just one with the same name.
        EXPECT_EQ (font.getTypefacePtr(), getCustomFont().getTypefacePtr());
    }

    // square corners, no arrow: the box fills its body exactly
    struct Bubble : juce::BubbleComponent
    {
        // The bubble only provides the two members drawBubble's base class requires; its content
        // is never painted here.
        void getContentSize (int& w, int& h) override { w = 40; h = 20; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    const auto image = uitest::render (60, 40, [&] (juce::Graphics& g)
    {
        // The tip point (30, 0) lies above the body, so any arrow would leave ink above y 10; the
        // ink bounds below rule that out.
        feels.drawBubble (g, bubble, { 30.0f, 0.0f }, { 10.0f, 10.0f, 40.0f, 20.0f });
    });
    EXPECT_EQ (uitest::inkBounds (image), juce::Rectangle<int> (10, 10, 40, 20));
    // Pixels (10, 10) and (49, 29) are the first and last pixels of the 40 x 20 body, so both lie
    // on the border; (30, 20) is inside it.
    EXPECT_EQ (uitest::pixel (image, 10, 10), theme ("ValueDisplay", "Border"));
    EXPECT_EQ (uitest::pixel (image, 49, 29), theme ("ValueDisplay", "Border"));
    EXPECT_EQ (uitest::pixel (image, 30, 20), theme ("ValueDisplay", "Background"));
    EXPECT_EQ (dialogs.count(), 0u);
}

TEST (TableHeaderFeels, SortTriangleUpForwardsDownBackwardsAndHoverFill)
{
    TableHeaderFeels feels;
    juce::TableHeaderComponent header;
    header.setColour (juce::TableHeaderComponent::highlightColourId, juce::Colour (0x26ffffff));
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colours::cyan);

    // Renders one 150 x 30 column with the given flags and mouse state and an empty name, so only
    // the triangle and the fill can leave ink.
    auto column = [&] (int flags, bool over, bool down)
    {
        return uitest::render (150, 30, [&] (juce::Graphics& g)
        {
            feels.drawTableHeaderColumn (g, header, {}, 2, 150, 30, over, down, flags);
        });
    };
    const auto triangle = [] (const juce::Image& image)
    {
        // Bounds of every pixel with any alpha, which in a sorted column with no hover or press is
        // the triangle alone.
        return uitest::boundsWhere (image, [] (juce::Colour c) { return c.getAlpha() > 0; });
    };

    // the triangle sits in the strip of height / 2 at the right, reduced by 2
    const auto forwards = column (juce::TableHeaderComponent::visible | juce::TableHeaderComponent::sortedForwards, false, false);
    const auto backwards = column (juce::TableHeaderComponent::visible | juce::TableHeaderComponent::sortedBackwards, false, false);
    const auto area = triangle (forwards);
    ASSERT_FALSE (area.isEmpty());
    // Worked bounds: the strip is 30 / 2 = 15 px wide and ends 4 px from the right, so the
    // triangle starts at or after 131 and ends by 145.
    EXPECT_GE (area.getX(), 150 - 4 - 15);
    EXPECT_LE (area.getRight(), 150 - 4 - 2 + 1);
    // Both sort directions fill the same box; only the orientation differs, which the row widths
    // below tell apart.
    EXPECT_EQ (triangle (backwards), area);

    // up: the top row of the triangle is narrower than its bottom row
    auto rowWidth = [] (const juce::Image& image, int y)
    {
        // Counts pixels more than half opaque in row y, so faint anti-aliased fringe does not
        // widen a row.
        int n = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return n;
    };
    // Rows one inside the top and two inside the bottom avoid partly covered edge rows.
    EXPECT_LT (rowWidth (forwards, area.getY() + 1), rowWidth (forwards, area.getBottom() - 2));
    EXPECT_GT (rowWidth (backwards, area.getY() + 1), rowWidth (backwards, area.getBottom() - 2));

    // A visible, unsorted, idle column draws nothing at all.
    EXPECT_TRUE (uitest::inkBounds (column (juce::TableHeaderComponent::visible, false, false)).isEmpty());
    EXPECT_EQ (uitest::pixel (column (juce::TableHeaderComponent::visible, false, true), 1, 1).getAlpha(), 0x26);
    // 0x26 is 38, and 38 x 0.625 = 23.75, which reads back as 24.
    EXPECT_EQ (uitest::pixel (column (juce::TableHeaderComponent::visible, true, false), 1, 1).getAlpha(), 24);  // 0x26 x 0.625
}

TEST (SearchEditorLAF, MagnifierAtTheRightEndNoBackgroundNoOutline)
{
    FakeDialogs dialogs;
    SearchEditorLAF feels;
    feels.updateColours();
    const auto glyph = theme ("Main", "Text");

    juce::TextEditor editor;
    editor.setLookAndFeel (&feels);
    editor.setBounds (0, 0, 200, 20);
    // The editor is painted through the look-and-feel; the snapshot is taken before it is detached
    // again.
    const auto image = uitest::snapshot (editor);
    editor.setLookAndFeel (nullptr);

    // a circle 5.2 across at (186, 6) and a handle to (194, 14), 1.4 wide
    const auto ink = uitest::inkBounds (image);
    // Each edge of the ink may be one pixel off the ring's left and top and the handle's end,
    // allowing for anti-aliasing.
    EXPECT_NEAR (ink.getX(), 185, 1);
    EXPECT_NEAR (ink.getY(), 5, 1);
    EXPECT_NEAR (ink.getRight(), 195, 1);
    EXPECT_NEAR (ink.getBottom(), 15, 1);
    EXPECT_EQ (uitest::pixel (image, 188, 8).getAlpha(), 0);          // inside the ring
    EXPECT_GT (uitest::pixel (image, 188, 6).getAlpha(), 150);        // top of the ring
    EXPECT_GT (uitest::pixel (image, 192, 12).getAlpha(), 150);       // on the handle
    EXPECT_EQ (uitest::pixel (image, 192, 12).withAlpha ((juce::uint8) 255).getRed(), glyph.getRed());

    // no background, no outline
    juce::Image outline (juce::Image::ARGB, 200, 20, true);
    {
        // Scoped so the Graphics context is gone before the image is inspected.
        juce::Graphics g (outline);
        feels.drawTextEditorOutline (g, 200, 20, editor);
    }
    EXPECT_TRUE (uitest::inkBounds (outline).isEmpty());
    EXPECT_EQ (dialogs.count(), 0u);
}
} // namespace

/*
 * Tests the number controls: the general number format of DropdownSlider and NumberOnlySlider, the
 * glow radius and colour helpers, the switch to the highlight colour on hover, and
 * DualNumberSelector, which lays out two NumberOnlySlider children side by side and ties them to a
 * curve's grid X and Y parameters. The GridSelector fixture builds a parameter state from the full
 * layout and a GuiLayout reading an atomic zoom step of 8. Drags are made with synthetic mouse
 * events, and each drag test checks both the slider value and the bound parameter. A prefix with
 * no matching parameters leaves the two numbers working but unbound.
 */
#include "support/ParameterHolder.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/DropdownSlider.h"
#include "ui/controls/DualNumberSelector.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>

using namespace brlg;

namespace
{
// Width of the text drawn in colour c (0: none in that colour).
int inkWidth (juce::Component& c, juce::Colour colour)
{
    return uitest::boundsWhere (uitest::snapshot (c), uitest::opaqueNear (colour)).getWidth();
}

struct GridSelector : ::testing::Test
{
    ParameterHolder holder;
    juce::AudioProcessorValueTreeState state { holder, nullptr, ids::stateType, createParameterLayout() };
    // Declared before the layout, which is built from it, because fields are built in order.
    std::atomic<int> zoom { 8 };
    GuiLayout layout { zoom };
};
} // namespace

TEST (NumberText, ZeroDecimalsMeansTheGeneralFormat)
{
    std::atomic<int> zoom { 4 };
    GuiLayout layout (zoom);
    DropdownSlider smooth (layout, "", "%");
    // An interval of 0 leaves the value unsnapped, so the text depends only on the format rule.
    smooth.setRange (0.0, 100.0, 0.0);
    NumberOnlySlider number (layout, "X ");
    number.setRange (0.0, 100.0, 0.0);

    struct Case { double value; const char* smooth; const char* number; };
    const Case cases[] = {
        { 50.0, "50%", "X 50" },
        { 12.5, "12.5%", "X 12.5" },      // not rounded to 13
        { 4.0, "4%", "X 4" },              // no trailing ".0"
        { 0.0, "0%", "X 0" },
        { 33.3333333, "33.3333%", "X 33.3333" }, // six significant digits
    };
    for (const auto& c : cases)
    {
        smooth.setValue (c.value, juce::dontSendNotification);
        number.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (smooth.getDisplayText(), c.smooth);
        EXPECT_EQ (number.getDisplayText(), c.number);
    }
}

TEST (NumberText, GlowIsASixthOfTheZoomStepInTheDarkenedTextColour)
{
    EXPECT_FLOAT_EQ (textGlowRadius (4), 4.0f / 6.0f);  // not the integer 0
    EXPECT_FLOAT_EQ (textGlowRadius (8), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ (textGlowRadius (12), 2.0f);
    // "Main"/"Text" (229, 142, 12) x 5/9, truncated: 127.2, 78.9, 6.7
    EXPECT_EQ (textGlowColour (juce::Colour (229, 142, 12)), juce::Colour ((juce::uint8) 127, 78, 6, (juce::uint8) 166));
    // White scaled by 5/9: 255 x 5 / 9 = 141.67, truncated to 141; the alpha is 166 for both
    // inputs.
    EXPECT_EQ (textGlowColour (juce::Colour (255, 255, 255)), juce::Colour ((juce::uint8) 141, 141, 141, (juce::uint8) 166));
}

TEST (NumberText, DrawnInTheNumberFaceAndHighlightedWhileHovered)
{
    // The numbers use a face of their own, distinct from the embedded caption font.
    EXPECT_NE (getNumberFont().getTypefaceName(), getCustomFont().getTypefaceName());

    std::atomic<int> zoom { 8 };
    GuiLayout layout (zoom);
    auto& theme = ColorThemeManager::getInstance();
    const auto text = theme.getColour ("Main", "Text");
    const auto highlight = theme.getColour ("Main", "Highlight");

    DropdownSlider smooth (layout, "", "%");   // reads its colours itself
    NumberOnlySlider number (layout, "Y ");
    number.updateColoursNow();                 // its owner reads them for it
    // Both kinds go through the same checks: text colour at rest, highlight colour while hovered,
    // text colour again after the mouse leaves.
    for (juce::Slider* s : { (juce::Slider*) &smooth, (juce::Slider*) &number })
    {
        s->setRange (0.0, 100.0, 1.0);
        s->setValue (88.0);
        s->setBounds (0, 0, 120, 40);
        // More than 20 px of text-coloured ink shows the value is drawn; no highlight-coloured ink
        // at rest.
        EXPECT_GT (inkWidth (*s, text), 20);
        EXPECT_EQ (inkWidth (*s, highlight), 0);

        // mouseEnter is called directly, so only the hover state changes and no button is pressed.
        s->mouseEnter (synthetic::mouseEvent (*s, { 60, 20 }, { 60, 20 }, {}));
        EXPECT_EQ (inkWidth (*s, text), 0);
        EXPECT_GT (inkWidth (*s, highlight), 20);

        s->mouseExit (synthetic::mouseEvent (*s, { 200, 20 }, { 200, 20 }, {}));
        EXPECT_GT (inkWidth (*s, text), 20);
    }
}

TEST_F (GridSelector, HalvesLeaveTheOddPixelInTheMiddle)
{
    DualNumberSelector grid (layout, state, "mseg1_grid");
    // The X number is the first child and the Y number the second.
    ASSERT_EQ (grid.getNumChildComponents(), 2);
    auto* x = grid.getChildComponent (0);
    auto* y = grid.getChildComponent (1);

    struct Case { int width; juce::Rectangle<int> left, right; };
    // Worked: width 101 gives two halves of 50, leaving x 50 empty, so the right half starts at
    // 51; width 100 leaves no gap; width 1 gives two empty halves, the right one at x 1.
    const Case cases[] = {
        { 101, { 0, 0, 50, 24 }, { 51, 0, 50, 24 } },
        { 100, { 0, 0, 50, 24 }, { 50, 0, 50, 24 } },
        { 1, { 0, 0, 0, 24 }, { 1, 0, 0, 24 } },
    };
    for (const auto& c : cases)
    {
        grid.setSize (c.width, 24);
        EXPECT_EQ (x->getBounds(), c.left) << c.width;
        EXPECT_EQ (y->getBounds(), c.right) << c.width;
    }
    EXPECT_TRUE (dynamic_cast<NumberOnlySlider*> (x)->getDisplayText().startsWith ("X "));
    EXPECT_TRUE (dynamic_cast<NumberOnlySlider*> (y)->getDisplayText().startsWith ("Y "));
}

TEST_F (GridSelector, DraggingANumberMovesItsParameterSlowly)
{
    DualNumberSelector grid (layout, state, ids::curve (1, "_grid").toStdString());
    int changes = 0;
    grid.onChange = [&] { ++changes; };
    grid.setSize (101, 24);
    auto* gridX = state.getParameter (ids::curve (1, "_grid_x"));
    auto* gridY = state.getParameter (ids::curve (1, "_grid_y"));
    // The starting values, grid X 8 and grid Y 4, are what the drag below is measured from.
    ASSERT_EQ (gridX->convertFrom0to1 (gridX->getValue()), 8.0f);
    ASSERT_EQ (gridY->convertFrom0to1 (gridY->getValue()), 4.0f);

    // 120 pixels up at 600 pixels for the whole range 1..32 adds 0.2 x 31 = 6.2:
    // 8 + 6.2 snaps to 14 (the framework's 250 pixels would give 23)
    auto& xNumber = *grid.getChildComponent (0);
    synthetic::drag (xNumber, { 25, 20 }, { 25, -100 });
    EXPECT_EQ (gridX->convertFrom0to1 (gridX->getValue()), 14.0f);
    EXPECT_EQ (gridY->convertFrom0to1 (gridY->getValue()), 4.0f);
    // A drag may pass through several values, so only some change is required, not an exact count.
    EXPECT_GT (changes, 0);

    // the other way: the host moves grid Y and the right number follows
    changes = 0;
    // The host sets grid Y; the Y number follows through its binding, its text updates and
    // onChange runs exactly once.
    gridY->setValueNotifyingHost (gridY->convertTo0to1 (12.0f));
    auto* yNumber = dynamic_cast<NumberOnlySlider*> (grid.getChildComponent (1));
    EXPECT_EQ (yNumber->getValue(), 12.0);
    EXPECT_EQ (yNumber->getDisplayText(), "Y 12");
    EXPECT_EQ (changes, 1);
}

TEST_F (GridSelector, APrefixWithoutParametersLeavesTheNumbersUnbound)
{
    // With no parameters for this prefix the range is set by hand, and the same 120 px drag still
    // gives 14, only on the slider.
    DualNumberSelector grid (layout, state, "mseg9_grid");
    grid.setSize (101, 24);
    auto& xNumber = *dynamic_cast<juce::Slider*> (grid.getChildComponent (0));
    xNumber.setRange (1.0, 32.0, 1.0);
    xNumber.setValue (8.0);
    synthetic::drag (xNumber, { 25, 20 }, { 25, -100 });
    EXPECT_EQ (xNumber.getValue(), 14.0);
    // Grid X of curves 1 to 4 all keep their default 8, so the unbound drag reached no parameter.
    for (auto n : { 1, 2, 3, 4 })
    {
        auto* p = state.getParameter (ids::curve (n, "_grid_x"));
        EXPECT_EQ (p->convertFrom0to1 (p->getValue()), 8.0f);
    }
}

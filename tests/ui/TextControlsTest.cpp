/*
 * Compares TextLabel and TextDisplay snapshots pixel for pixel against text the framework draws
 * directly in the embedded font. A label sizes its caption from its own height and chooses its
 * colour from the dimmed and warning states, with dimmed taking precedence; a display sizes its
 * text from the zoom step and can wrap to five lines. Both let clicks pass through to what lies
 * behind them. The fixture fixes the zoom at step 8 and expects no dialog to be shown.
 */
#include "support/FakeDialogs.h"
#include "support/UiTestKit.h"
#include "ui/controls/TextDisplay.h"
#include "ui/controls/TextLabel.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

#include <gtest/gtest.h>

using namespace brlg;

namespace
{
juce::Colour theme (const char* section, const char* key)
{
    return ColorThemeManager::getInstance().getColour (section, key);
}

// the text as the framework draws it in the embedded font at a height
juce::Image reference (int w, int h, const juce::String& text, float fontHeight, juce::Colour colour,
                       juce::Justification j = juce::Justification::centred, int lines = 0)
{
    // Renders into a transparent w x h image: lines of 0 draws one line with an ellipsis when too
    // long, any other count draws fitted text over that many lines with a minimum horizontal scale
    // of 1, so the text is never squeezed.
    return uitest::render (w, h, [&] (juce::Graphics& g)
    {
        g.setColour (colour);
        g.setFont (getCustomFont().withHeight (fontHeight));
        if (lines == 0)
            g.drawText (text, 0, 0, w, h, j, true);
        else
            g.drawFittedText (text, { 0, 0, w, h }, j, lines, 1.0f);
    });
}

struct TextControlsTest : ::testing::Test
{
    FakeDialogs dialogs;
    uitest::Zoom zoom { 8 };
    void TearDown() override { EXPECT_EQ (dialogs.count(), 0u); }
};

TEST_F (TextControlsTest, LabelSizesItsCaptionToItsHeight)
{
    TextLabel label ("FREQ");
    label.updateColours();
    label.setSize (88, 24);
    // 24 x 5/6 = 20 px; with the factor 0.625, 15 px
    EXPECT_TRUE (uitest::samePixels (uitest::snapshot (label), reference (88, 24, "FREQ", 20.0f, theme ("Labels", "Text"))));
    label.setTextHeightFactor (0.625f);
    EXPECT_TRUE (uitest::samePixels (uitest::snapshot (label), reference (88, 24, "FREQ", 15.0f, theme ("Labels", "Text"))));

    // too long for its width: shortened with an ellipsis, kept inside
    label.setText ("A CAPTION FAR TOO LONG");
    const auto ink = uitest::inkBounds (uitest::snapshot (label));
    EXPECT_GE (ink.getX(), 0);
    EXPECT_LE (ink.getRight(), 88);

    // A label made without text shows "unset".
    EXPECT_EQ (TextLabel().getText(), "unset");
}

TEST_F (TextControlsTest, LabelColourDimmedWinsOverWarning)
{
    const auto text = theme ("Labels", "Text"), warn = theme ("Buttons", "Warn");
    struct Case { bool dimmed, warning; juce::Colour colour; };
    // Alpha 102 is 40 % of 255; the dimmed and warning case shows dimming overrides the warning
    // colour.
    for (auto c : { Case { false, false, text }, Case { false, true, warn },
                    Case { true, false, text.withAlpha ((juce::uint8) 102) }, Case { true, true, text.withAlpha ((juce::uint8) 102) } })
    {
        TextLabel label ("RUN MODE");
        label.updateColours();
        label.setSize (120, 24);
        // Warning is set after dimming, so the last case shows the result does not follow the
        // order of the calls.
        label.setDimmed (c.dimmed);
        label.setWarning (c.warning);
        EXPECT_TRUE (uitest::samePixels (uitest::snapshot (label), reference (120, 24, "RUN MODE", 20.0f, c.colour)))
            << c.dimmed << c.warning;
    }
}

TEST_F (TextControlsTest, DisplayFontFollowsTheZoomSettingNotItsHeight)
{
    TextDisplay display ("INIT PATCH");
    display.updateColours();
    const auto colour = theme ("Main", "Text");
    // 6 x 5/13 px per step: 9.23 at 4, 18.46 at 8, 27.69 at 12; the height does not matter
    struct Case { int step; int height; float font; };
    // The two step 4 cases, 24 and 60 px high, give the same pixels, showing the height plays no
    // part.
    for (auto c : { Case { 4, 24, 9.230769f }, Case { 4, 60, 9.230769f }, Case { 8, 48, 18.461538f }, Case { 12, 24, 27.692307f } })
    {
        zoom.set (c.step);
        display.setSize (200, c.height);
        EXPECT_TRUE (uitest::samePixels (uitest::snapshot (display), reference (200, c.height, "INIT PATCH", c.font, colour)))
            << c.step << " " << c.height;
    }
}

TEST_F (TextControlsTest, MultiLineDisplayWrapsFiveLinesFromTheTopLeftUnsqueezed)
{
    zoom.set (8);
    TextDisplay display ("This is the init preset...");
    display.updateColours();
    // Switches the display to the wrapped, top-left layout, matched below by fitted text over 5
    // lines.
    display.setMultiLine();
    display.setSize (300, 200);
    const juce::String comment ("one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                                "fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three "
                                "twenty-four twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty");
    display.setText (comment.toStdString());
    const auto image = uitest::snapshot (display);
    uitest::savePreview (image, "text_display_multiline_zoom8");
    EXPECT_TRUE (uitest::samePixels (image, reference (300, 200, comment, 18.461538f, theme ("Main", "Text"),
                                                       juce::Justification::topLeft, 5)));
    // starts at the top left and stops after five lines of 18.46 px
    const auto ink = uitest::inkBounds (image);
    EXPECT_LE (ink.getX(), 2);
    EXPECT_LE (ink.getY(), 5);
    // 6 x 19 = 114: a sixth line of about 18.46 px would reach past this bound.
    EXPECT_LT (ink.getBottom(), 6 * 19);
}

TEST_F (TextControlsTest, ClicksPassThroughLabelsAndDisplays)
{
    juce::Component parent, behind;
    TextLabel label ("MIX");
    TextDisplay display ("INIT PATCH");
    parent.setSize (100, 100);
    parent.setVisible (true);
    parent.addAndMakeVisible (behind);
    parent.addAndMakeVisible (label);
    parent.addAndMakeVisible (display);
    behind.setBounds (0, 0, 100, 100);
    label.setBounds (0, 0, 100, 50);
    display.setBounds (0, 50, 100, 50);
    // Both points lie on a control placed above behind; getting behind back shows the label and
    // the display refuse clicks, so the component below receives them.
    EXPECT_EQ (parent.getComponentAt (50, 25), &behind);
    EXPECT_EQ (parent.getComponentAt (50, 75), &behind);
}
} // namespace

/*
 * Checks that each button class of the interface draws the expected caption or picture in each
 * toggle and mouse state, and that an image button reacts to a press rather than a release. The
 * fixture provides fake dialogs, a zoom at step 8 and helpers. drawn() forces a button state and
 * snapshots it, and imageAt() places a layout picture in a transparent image of the button's size.
 * Most cases compare whole images with samePixels. Others sample single pixels or count pixels of
 * an exact theme colour.
 */
#include "support/FakeDialogs.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "ui/controls/BigTextButton.h"
#include "ui/controls/BrushImgButton.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/TextButton.h"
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

struct ButtonsTest : ::testing::Test
{
    FakeDialogs dialogs;
    // Step 8 fixes which scaled pictures image() returns and which bounds the layout table
    // reports, until a test calls zoom.set.
    uitest::Zoom zoom { 8 };
    // Runs after each test body, so any dialog opened by the code under test fails that test.
    void TearDown() override { EXPECT_EQ (dialogs.count(), 0u); }

    // the button drawn in a given state
    static juce::Image drawn (juce::Button& b, juce::Button::ButtonState s)
    {
        // Setting the state directly gives the pressed or hovered look without any mouse. The
        // snapshot is transparent wherever the button paints nothing.
        b.setState (s);
        return uitest::snapshot (b);
    }
    juce::Image image (const std::string& name) const { return zoom.getLayout().getScaledImage (name); }
    juce::Image imageAt (const std::string& name, int w, int h) const
    {
        // The picture is drawn unscaled at the origin, so a match with drawn() means the button
        // paints that exact picture at its top left. Any part beyond w by h is clipped.
        return uitest::render (w, h, [&] (juce::Graphics& g) { g.drawImageAt (image (name), 0, 0); });
    }
};

TEST_F (ButtonsTest, TextButtonBoldCaptionLightsUpUnderTheMouse)
{
    TextButton button ("NEXT");
    EXPECT_EQ (button.getName(), "NEXT");
    button.setSize (200, 60);
    button.setVisible (true);
    // caption 60 / 1.3 = 46.15 px, bold
    auto expected = [] (juce::Colour c)
    {
        return uitest::render (200, 60, [c] (juce::Graphics& g)
        {
            g.setColour (c);
            g.setFont (getCustomFont().withHeight (60.0f / 1.3f).boldened());
            g.drawText ("NEXT", 0, 0, 200, 60, juce::Justification::centred, true);
        });
    };
    // The normal caption uses the "Knobs"/"Mod Indicator" colour and the hovered one
    // "Main"/"Highlight". Each must match a centred bold text drawing pixel for pixel.
    EXPECT_TRUE (uitest::samePixels (drawn (button, juce::Button::buttonNormal), expected (theme ("Knobs", "Mod Indicator"))));
    EXPECT_TRUE (uitest::samePixels (drawn (button, juce::Button::buttonOver), expected (theme ("Main", "Highlight"))));
}

TEST_F (ButtonsTest, BigTextButtonBodyOutlineAndDimmedCaption)
{
    BigTextButton button ("Save");
    button.setSize (120, 40);
    button.setVisible (true);
    button.setToggleState (true, juce::dontSendNotification);

    // 40 px high: outline 2 px, body inset by 1 px; released body runs from
    // Unpressed1 at the bottom left to Unpressed3 at the top right
    const auto released = drawn (button, juce::Button::buttonNormal);
    EXPECT_EQ (uitest::pixel (released, 60, 0).getAlpha(), 255);  // outline reaches the edge
    EXPECT_EQ (uitest::pixel (released, 60, 1), theme ("OnOffButtons", "Border"));
    EXPECT_EQ (uitest::pixel (released, 0, 0).getAlpha(), 0);      // rounded corner
    // Both points lie inside the inset body of the 120 by 40 button, a few pixels from the
    // corners. Their red channels therefore only have to come within 2 of the gradient's end
    // colours.
    const auto nearBottomLeft = uitest::pixel (released, 4, 35), nearTopRight = uitest::pixel (released, 115, 4);
    const auto from = theme ("OnOffButtons", "Unpressed1"), to = theme ("OnOffButtons", "Unpressed3");
    EXPECT_NEAR (nearBottomLeft.getRed(), from.getRed(), 2);
    EXPECT_NEAR (nearTopRight.getRed(), to.getRed(), 2);
    // hovering changes nothing
    EXPECT_TRUE (uitest::samePixels (drawn (button, juce::Button::buttonOver), released));

    // pressed: both pressed colours are the same in the default theme, so the body is uniform
    const auto pressed = drawn (button, juce::Button::buttonDown);
    EXPECT_EQ (uitest::pixel (pressed, 4, 35), theme ("OnOffButtons", "Pressed1"));
    EXPECT_EQ (uitest::pixel (pressed, 115, 4), theme ("OnOffButtons", "Pressed3"));

    // caption: "Main"/"Text" while on, "OnOffButtons"/"Off" while off; dimmed at
    // alpha 102 over the body, which itself stays as it was
    auto captionPixels = [&] (juce::Colour c)
    {
        // Each call redraws in the normal state, so the count reflects the current toggle and
        // dimmed settings.
        const auto body = drawn (button, juce::Button::buttonNormal);
        return uitest::countColour (body, c);
    };
    button.setState (juce::Button::buttonNormal);
    // Only pixels exactly equal to the caption colour count, so anti-aliased edges are left out.
    // Twenty or more shows the caption is drawn at full strength.
    EXPECT_GT (captionPixels (theme ("Main", "Text")), 20);
    button.setDimmed (true);
    EXPECT_TRUE (button.isDimmed());
    const auto dimmed = drawn (button, juce::Button::buttonNormal);
    // While dimmed, the caption is blended with the body, so no pixel keeps the exact text colour.
    // The body and outline samples below must stay unchanged.
    EXPECT_EQ (uitest::countColour (dimmed, theme ("Main", "Text")), 0);
    EXPECT_EQ (uitest::pixel (dimmed, 4, 35), uitest::pixel (released, 4, 35));
    EXPECT_EQ (uitest::pixel (dimmed, 60, 1), uitest::pixel (released, 60, 1));
    button.setDimmed (false);
    button.setToggleState (false, juce::dontSendNotification);
    // Once switched off, the caption takes the "OnOffButtons"/"Off" colour instead.
    EXPECT_GT (captionPixels (theme ("OnOffButtons", "Off")), 20);
}

TEST_F (ButtonsTest, ImgButtonPicturePerToggleAndPressStateWithHover)
{
    ImgButton button (zoom.getLayout(), "button_favorite_on_up", "button_favorite_on_down",
                      "button_favorite_off_up", "button_favorite_off_down");
    EXPECT_EQ (button.getName(), "ImgButton");
    button.setHoverImage ("button_favorite_hover");
    button.setVisible (true);
    button.setBounds (zoom.getLayout().getBounds ("button_favorite_on_1"));
    const int w = button.getWidth(), h = button.getHeight();
    // The picture must be exactly the button's width, or the imageAt comparisons below could not
    // match. ASSERT stops the test here otherwise.
    ASSERT_EQ (image ("button_favorite_on_up").getWidth(), w);

    // the five pictures differ, so each case below tells which one is drawn
    const char* const pictures[] = { "button_favorite_on_up", "button_favorite_on_down", "button_favorite_off_up",
                                     "button_favorite_off_down", "button_favorite_hover" };
    // Every ordered pair of the five pictures is compared, 20 pairs in all. Comparing pointers
    // skips each picture against itself.
    for (auto* a : pictures)
        for (auto* b : pictures)
            if (a != b)
            {
                ASSERT_FALSE (uitest::samePixels (image (a), image (b))) << a << " " << b;
            }

    // While hovered, the hover picture wins over either toggle state. Pressed shows the down
    // picture of the current toggle state.
    struct Case { bool on; juce::Button::ButtonState state; const char* picture; };
    const Case cases[] = {
        { false, juce::Button::buttonNormal, "button_favorite_off_up" },
        { false, juce::Button::buttonOver, "button_favorite_hover" },
        { false, juce::Button::buttonDown, "button_favorite_off_down" },
        { true, juce::Button::buttonNormal, "button_favorite_on_up" },
        { true, juce::Button::buttonOver, "button_favorite_hover" },
        { true, juce::Button::buttonDown, "button_favorite_on_down" },
    };
    for (auto c : cases)
    {
        // dontSendNotification changes the toggle without running any click handler.
        button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_TRUE (uitest::samePixels (drawn (button, c.state), imageAt (c.picture, w, h))) << c.picture;
    }

    // a zoom change brings the new step's pictures with the next layout pass
    zoom.set (12);
    // Setting the bounds again is the layout pass that picks up step 12's size and pictures.
    button.setBounds (zoom.getLayout().getBounds ("button_favorite_on_1"));
    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (uitest::samePixels (drawn (button, juce::Button::buttonNormal),
                                     imageAt ("button_favorite_off_up", button.getWidth(), button.getHeight())));

    // without a hover picture the hovered button shows its up picture; a
    // missing picture draws nothing
    ImgButton plain (zoom.getLayout(), "button_random_on_up", "button_random_on_down", "button_random_off_up", "no_such_picture");
    plain.setVisible (true);
    plain.setBounds (zoom.getLayout().getBounds ("RandomButton"));
    EXPECT_TRUE (uitest::samePixels (drawn (plain, juce::Button::buttonOver),
                                     imageAt ("button_random_off_up", plain.getWidth(), plain.getHeight())));
    // Pressed while off asks for "no_such_picture", which draws nothing, so the snapshot has no
    // ink at all.
    EXPECT_TRUE (uitest::inkBounds (drawn (plain, juce::Button::buttonDown)).isEmpty());
}

TEST_F (ButtonsTest, ImgButtonFiresOnThePressAndKeepsItWhenReleasedOutside)
{
    ImgButton button (zoom.getLayout(), "button_random_on_up", "button_random_on_down",
                      "button_random_off_up", "button_random_off_down");
    // With toggling on, each click flips the toggle state, so the state shows how many clicks were
    // counted.
    button.setClickingTogglesState (true);
    button.setVisible (true);
    button.setBounds (0, 0, 88, 48);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    const juce::Point<float> inside { 10.0f, 10.0f }, outside { 500.0f, 500.0f };
    // The mouse handlers are called through the Component base, where they are public, without any
    // window or real mouse.
    juce::Component& c = button;
    c.mouseDown (synthetic::mouseEvent (button, inside, inside, synthetic::leftButton));
    // The press alone already counts one click and switches the toggle on.
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    c.mouseDrag (synthetic::mouseEvent (button, outside, inside, synthetic::leftButton, true));
    c.mouseUp (synthetic::mouseEvent (button, outside, inside, {}, true));
    // Dragging and releasing at 500,500, far outside the 88 by 48 bounds, neither cancels the
    // press nor adds a click.
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());

    // a press and release inside is still one click
    synthetic::click (button, inside);
    EXPECT_EQ (clicks, 2);
    // The second click switches the toggle back off.
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (ButtonsTest, BrushButtonShowsSelectedHoveredOrIdle)
{
    BrushImgButton button (zoom.getLayout(), 30, "button_square_wave_off_1", "button_square_wave_on_1",
                           "button_square_wave_hover_1");
    // The brush mode passed to the constructor is returned unchanged.
    EXPECT_EQ (button.getBrushMode(), 30);
    button.setVisible (true);
    button.setBounds (zoom.getLayout().getBounds ("button_square_waveon_1"));
    const int w = button.getWidth(), h = button.getHeight();
    // The on and off pictures must each differ from the hover picture, so the cases below can tell
    // which one was drawn.
    ASSERT_FALSE (uitest::samePixels (image ("button_square_wave_on_1"), image ("button_square_wave_hover_1")));
    ASSERT_FALSE (uitest::samePixels (image ("button_square_wave_off_1"), image ("button_square_wave_hover_1")));

    struct Case { bool on; juce::Button::ButtonState state; const char* picture; };
    // A selected brush button always shows its on picture. An unselected one shows the hover
    // picture when hovered or pressed, and the off picture otherwise.
    const Case cases[] = {
        { true, juce::Button::buttonNormal, "button_square_wave_on_1" },
        { true, juce::Button::buttonOver, "button_square_wave_on_1" },
        { true, juce::Button::buttonDown, "button_square_wave_on_1" },
        { false, juce::Button::buttonNormal, "button_square_wave_off_1" },
        { false, juce::Button::buttonOver, "button_square_wave_hover_1" },
        { false, juce::Button::buttonDown, "button_square_wave_hover_1" },  // drawn highlighted while pressed
    };
    for (auto c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        // On failure, the toggle state and the button state are printed as numbers.
        EXPECT_TRUE (uitest::samePixels (drawn (button, c.state), imageAt (c.picture, w, h)))
            << c.on << " " << (int) c.state;
    }
}
} // namespace

/*
 * Tests the popup menu look-and-feel: ideal item sizes scaled by the zoom step, item text height,
 * highlight, normal and disabled text colours, the background outline and separator line, the tick
 * and submenu columns, and the row heights of a real open popup. The fixture fixes the zoom at
 * step 8, loads the theme colours in SetUp and fails in TearDown if any dialog was shown. Single
 * items are drawn through the item helper into offscreen images. The last test opens a menu only
 * when an X display is set and pumps messages until the menu window is modal, then until its
 * callback has run.
 */
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/UiTestKit.h"
#include "ui/layout/CustomFont.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeManager.h"

#include <gtest/gtest.h>

using namespace brlg;

namespace
{
juce::Colour theme (const char* section, const char* key)
{
    return ColorThemeManager::getInstance().getColour (section, key);
}

// Fields are built in order, so the dialog counter and zoom step exist before the look-and-feel;
// tests change the step with zoom.set.
struct MenuFeelsTest : ::testing::Test
{
    FakeDialogs dialogs;
    uitest::Zoom zoom { 8 };
    MenuFeels feels;

    void SetUp() override { feels.updateColours(); }
    // no colour the menus read may be missing from the theme
    void TearDown() override { EXPECT_EQ (dialogs.count(), 0u); }

    // Renders one item filling a w x h image; the flags go straight to drawPopupMenuItem, with no
    // shortcut text, no icon and no text colour override.
    juce::Image item (int w, int h, const juce::String& text, bool active, bool highlighted,
                      bool ticked = false, bool subMenu = false, bool separator = false)
    {
        return uitest::render (w, h, [&] (juce::Graphics& g)
        {
            feels.drawPopupMenuItem (g, { 0, 0, w, h }, separator, active, highlighted, ticked, subMenu,
                                     text, {}, nullptr, nullptr);
        });
    }
};

TEST_F (MenuFeelsTest, IdealItemSizesScaleWithTheZoomSetting)
{
    // the framework's 17 px menu font gives roundToInt (17 x 1.3) = 22 before
    // scaling by 0.1225 per step, truncated
    struct Case { int step; bool separator; int standard; int height; int width; };
    // Worked scaling: a standard height of 20 at step 8 gives 20 x 0.98 = 19.6, so 19; a separator
    // at step 8 is 50 x 0.98 = 48.99, so 48 wide, and 10 x 0.98 = 9.8, so 9 high; at step 12 a
    // standard 30 gives 3 high, 3 x 1.47 = 4.41, so 4, and 50 x 1.47 = 73.5, so 73 wide.
    const Case cases[] = {
        { 4, false, 0, 10, -1 },   // int (22 x 0.49)
        { 8, false, 0, 21, -1 },   // int (22 x 0.97999996)
        { 12, false, 0, 32, -1 },  // int (22 x 1.47)
        { 8, false, 20, 19, -1 },  // a standard height is used as given, then scaled
        { 8, true, 0, 9, 48 },     // separator: 50 x 10, scaled
        { 12, true, 30, 4, 73 },   // separator: 30 / 10 high
    };
    for (auto c : cases)
    {
        zoom.set (c.step);
        int w = -1, h = -1;
        // Width is only checked for separators; a text item's width depends on font metrics and is
        // checked against them below.
        feels.getIdealPopupMenuItemSize ("Clear all modulations", c.separator, c.standard, w, h);
        EXPECT_EQ (h, c.height) << c.step << " " << c.separator << " " << c.standard;
        if (c.width >= 0)
        {
            EXPECT_EQ (w, c.width) << c.step;
        }
    }

    // the text width is measured in the framework font and scaled the same way
    zoom.set (4);
    int w4 = 0, h4 = 0, w12 = 0, h12 = 0;
    feels.getIdealPopupMenuItemSize ("Clear all modulations", false, 0, w4, h4);
    zoom.set (12);
    feels.getIdealPopupMenuItemSize ("Clear all modulations", false, 0, w12, h12);
    // Expected width before scaling: the 17 px framework font's string width rounded up, plus 44;
    // each step then truncates this times its factor, 0.49 at step 4 and 1.47 at step 12.
    const auto unscaled = (int) std::ceil (juce::Font (17.0f).getStringWidthFloat ("Clear all modulations")) + 44;
    EXPECT_EQ (w4, (int) ((float) unscaled * 0.49f));
    EXPECT_EQ (w12, (int) ((float) unscaled * 1.47f));
}

TEST_F (MenuFeelsTest, HighlightFillsTheRowButOnePixelAtEachSide)
{
    const auto fill = theme ("Menu", "Background Highlight");
    const auto image = item (100, 24, {}, true, true);
    // The fill covers columns 1 to 98 of the full height, leaving columns 0 and 99 transparent.
    EXPECT_EQ (uitest::boundsWhere (image, [&] (juce::Colour c) { return c == fill; }),
               juce::Rectangle<int> (1, 0, 98, 24));
    EXPECT_EQ (uitest::pixel (image, 0, 12).getAlpha(), 0);
    EXPECT_EQ (uitest::pixel (image, 99, 12).getAlpha(), 0);
}

TEST_F (MenuFeelsTest, TextColoursForNormalHighlightedAndDisabledItems)
{
    // the most opaque pixel of the text tells its colour
    auto strongest = [] (const juce::Image& image, juce::Colour background)
    {
        // Starts transparent; the >= comparison lets a later equally opaque pixel replace the
        // current one, so the last of the most opaque pixels in scan order is kept.
        juce::Colour best;
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = data.getPixelColour (x, y);
                if (c != background && c.getAlpha() >= best.getAlpha())
                    best = c;
            }
        return best;
    };

    // With a transparent background passed in, transparent pixels are skipped and the text's own
    // opaque pixels decide.
    EXPECT_EQ (strongest (item (200, 30, "MMMM", true, false), {}), theme ("Menu", "Text"));

    const auto lit = item (200, 30, "MMMM", true, true);
    const auto fill = theme ("Menu", "Background Highlight");
    // On a lit row the opaque fill would win the strongest-pixel search, so the text is found by
    // counting pixels in the Main text colour instead.
    EXPECT_GT (uitest::countColour (lit, theme ("Main", "Text")), 10);

    // disabled: half alpha, and never lit even when the mouse is on it
    const auto disabled = item (200, 30, "MMMM", false, true);
    // No fill pixel at all proves the disabled row stays unlit even though highlighted is passed
    // as true.
    EXPECT_EQ (uitest::countColour (disabled, fill), 0);
    const auto c = strongest (disabled, {});
    const auto text = theme ("Menu", "Text");
    // 128 is half of full alpha; the tolerances allow for rounding in the premultiplied image.
    EXPECT_NEAR (c.getAlpha(), 128, 1);
    EXPECT_NEAR (c.getRed(), text.getRed(), 2);
    EXPECT_NEAR (c.getGreen(), text.getGreen(), 2);
    EXPECT_NEAR (c.getBlue(), text.getBlue(), 2);
}

TEST_F (MenuFeelsTest, ItemTextFollowsTheZoomSettingNotTheRowHeight)
{
    // same row, text 2.31 px per zoom step: three times as tall at 12 as at 4
    zoom.set (4);
    // Both rows are 40 px high, so any change in text height comes from the zoom step; the 0.35
    // tolerance allows for glyphs snapping to whole pixels.
    const auto small = uitest::inkBounds (item (300, 40, "HHH", true, false));
    zoom.set (12);
    const auto large = uitest::inkBounds (item (300, 40, "HHH", true, false));
    ASSERT_GT (small.getHeight(), 3);
    EXPECT_NEAR ((double) large.getHeight() / small.getHeight(), 3.0, 0.35);
    // as tall as the embedded face at 2.31 x 12 = 27.72 px
    const auto reference = uitest::inkBounds (uitest::render (300, 40, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getCustomFont().withHeight (27.72f));
        g.drawText ("HHH", 0, 0, 300, 40, juce::Justification::centredLeft);
    }));
    // Matching the embedded face drawn at 27.72 px checks both the typeface and the height at step
    // 12.
    EXPECT_EQ (large.getHeight(), reference.getHeight());
}

TEST_F (MenuFeelsTest, BackgroundWithOnePixelOutlineAndSeparatorLine)
{
    const auto back = uitest::render (60, 40, [&] (juce::Graphics& g) { feels.drawPopupMenuBackground (g, 60, 40); });
    // The corner pixels carry the one-pixel outline in the menu text colour; from one pixel in,
    // the background fill starts.
    EXPECT_EQ (uitest::pixel (back, 0, 0), theme ("Menu", "Text"));
    EXPECT_EQ (uitest::pixel (back, 59, 39), theme ("Menu", "Text"));
    EXPECT_EQ (uitest::pixel (back, 1, 1), theme ("Menu", "Background"));
    EXPECT_EQ (uitest::pixel (back, 30, 20), theme ("Menu", "Background"));

    // separator: one row at mid height, 5 px in from each side
    const auto separator = item (100, 9, {}, true, false, false, false, true);
    // In a 9 px high item the line sits on row 4, and 100 - 2 x 5 = 90 px wide.
    EXPECT_EQ (uitest::inkBounds (separator), juce::Rectangle<int> (5, 4, 90, 1));
}

TEST_F (MenuFeelsTest, TickAndSubmenuArrowAreDrawnInTheirColumns)
{
    // The same item plain, ticked and with a submenu: ink starting further left shows the tick
    // column, and ink ending more than 100 px past the plain text shows the arrow.
    const auto plain = uitest::inkBounds (item (200, 30, "A", true, false));
    const auto ticked = uitest::inkBounds (item (200, 30, "A", true, false, true));
    const auto sub = uitest::inkBounds (item (200, 30, "A", true, false, false, true));
    EXPECT_LT (ticked.getX(), plain.getX());        // tick left of the text
    EXPECT_GT (sub.getRight(), plain.getRight() + 100); // arrow at the right end
}

// A real popup opened under the X server: its rows get the scaled sizes.
TEST_F (MenuFeelsTest, OpenPopupRowsHaveTheScaledHeights)
{
    // Showing a popup needs a real window, so the test is skipped rather than failed without a
    // display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    for (int step : { 4, 12 })
    {
        zoom.set (step);
        juce::PopupMenu menu;
        menu.setLookAndFeel (&feels);
        // Four rows in this order: a normal item, a separator, a disabled item and a ticked item;
        // the expected heights below follow the same order.
        menu.addItem (1, "Edit modulation Curve 1");
        menu.addSeparator();
        menu.addItem (2, "Clear modulation Curve 1", false);
        menu.addItem (3, "Clear all modulations", true, true);

        bool closed = false;
        // The callback marks the menu closed so the end of each pass can wait for the dismissal
        // before the next menu opens.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }),
                            [&] (int) { closed = true; });

        juce::Component* window = nullptr;
        // Waits, up to the given limit, until the menu window is the top modal component, since
        // showMenuAsync opens it through the message loop.
        pumpMessagesUntil ([&] { return (window = juce::ModalComponentManager::getInstance()->getModalComponent (0)) != nullptr; }, 1000);
        ASSERT_NE (window, nullptr);

        // rows are children of the window's content, in order
        std::vector<int> heights;
        // Recursive walk: each leaf with a height counts as a row, in child order; components with
        // children are not counted but are searched.
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (child->getNumChildComponents() == 0 && child->getHeight() > 0)
                    heights.push_back (child->getHeight());
                collect (*child);
            }
        };
        collect (*window);

        // Rows use the same scaled heights as the first test, 10 at step 4 and 32 at step 12; the
        // separator is 10 times the step's factor, truncated.
        const int row = step == 4 ? 10 : 32;
        const int separator = (int) (10.0f * MenuFeels::getIdealSizeFactor (step));
        EXPECT_EQ (heights, (std::vector<int> { row, separator, row, row })) << step;

        uitest::savePreview (uitest::snapshot (*window), "menu_zoom" + juce::String (step));

        // Dismissing and pumping until the callback has run keeps this menu from still being modal
        // when the next step opens another.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return closed; }, 1000));
    }
}
} // namespace

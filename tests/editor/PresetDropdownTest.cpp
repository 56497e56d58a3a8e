/*
 * Checks a dropdown whose left and right ends act as chevrons that step the selection to the
 * previous or next listed item, wrapping round only when wrap-around is switched on. The
 * Categories fixture builds the seven-item category list, selects None and sizes the box so that a
 * press at x 10 lands on the left chevron and one at x 230 on the right. Further tests cover a
 * repeated (linked) entry, the left zone winning where both zones overlap on a narrow box, and the
 * colours drawn for None, for other choices and for a hovered chevron.
 */
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "editor/PresetDropdown.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>

using namespace brlg;

namespace
{
// The save panel's category choice at 240 x 40: None selected, colours read.
struct Categories
{
    // Declared before the box, so it is constructed first and destroyed last.
    uitest::Zoom zoom { 8 };
    PresetDropdown box { "Category: " };

    // Wrap-around defaults to on; only the no-wrap cases of the first test pass false.
    explicit Categories (bool wrap = true)
    {
        if (wrap)
            box.setWrapAround();
        // Ids run 10 for None, then 100, 200 up to 600, so Key Gate is 400 and Other is 600, the
        // numbers the tests select by.
        int id = 10;
        for (const char* text : { "None", "Sync to Track", "Free Running", "Key Retrigger", "Key Gate", "No Modulation", "Other" })
        {
            box.addItem (text, id);
            id = id == 10 ? 100 : id + 100;
        }
        // Called once after the last item; the second test shows that without it the last item has
        // no successor even with wrap-around on.
        box.finishItems();
        // With None selected the box shows "Category: None", as the first test checks at its end.
        box.setSelectedId (PresetDropdown::noneId, juce::dontSendNotification);
        box.setTextHeightFactor (0.45454544f);
        box.updateColours();
        box.setBounds (0, 0, 240, 40);
    }

    // y 20 is the vertical middle of the 40 px box; draining the message queue lets queued work
    // finish before the caller checks the text or counts onChange calls.
    void press (float x)
    {
        synthetic::click (box, { x, 20.0f });
        drainMessages();
    }
};

auto& theme() { return ColorThemeManager::getInstance(); }
} // namespace

TEST (PresetDropdown, ChevronsStepThroughTheCategoriesAndWrapOnlyWhenAsked)
{
    struct Case
    {
        const char* what;
        bool wrap;
        int start;
        float x;
        juce::String expected;
    };
    const Case cases[] = {
        { "right from None", true, 10, 230.0f, "Sync to Track" },
        { "right from Other wraps", true, 600, 230.0f, "None" },
        { "left from None wraps", true, 10, 10.0f, "Other" },
        { "left from Key Gate", true, 400, 10.0f, "Key Retrigger" },
        { "no wrap: right from Other stays", false, 600, 230.0f, "Other" },
        { "no wrap: left from None stays", false, 10, 10.0f, "None" },
    };
    for (const auto& c : cases)
    {
        Categories categories (c.wrap);
        categories.box.setSelectedId (c.start, juce::dontSendNotification);
        int changes = 0;
        categories.box.onChange = [&] { ++changes; };
        categories.press (c.x);
        EXPECT_EQ (categories.box.getText(), c.expected) << c.what;
        // Exactly one onChange when the selection moved and none when it stayed: with no wrap,
        // right from Other keeps id 600, so zero changes are expected.
        EXPECT_EQ (changes, categories.box.getSelectedId() != c.start ? 1 : 0) << c.what;
    }

    Categories categories;
    EXPECT_EQ (categories.box.getShownText(), "Category: None");
    EXPECT_EQ (categories.box.getNumItems(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE (categories.box.isItemEnabled (categories.box.getItemId (i)));
}

TEST (PresetDropdown, LinksKeepTheirFirstNeighboursAndUnlinkedItemsNeverStep)
{
    PresetDropdown box { "" };
    box.setWrapAround();
    box.addItem ("A", 1);
    box.addItem ("B", 2);
    box.linkItem (1); // a second link of A after B adds B -> A and nothing else
    box.addItem ("C", 3);
    box.addItem ("", 4);  // neither listed nor linked
    box.addItem ("zero", 0);
    box.finishItems();
    // Only A, B and C count: the item with empty text and the one with id 0 are not listed.
    EXPECT_EQ (box.getNumItems(), 3);

    struct Case
    {
        int start;
        bool next;
        int expected;
    };
    for (const auto& c : { Case { 1, true, 2 }, Case { 2, true, 1 }, Case { 3, true, 1 },   // A keeps B as its successor
                           Case { 1, false, 2 }, Case { 2, false, 1 }, Case { 3, false, 1 } }) // A keeps B as its predecessor
    {
        box.setSelectedId (c.start, juce::dontSendNotification);
        c.next ? box.selectNext() : box.selectPrevious();
        EXPECT_EQ (box.getSelectedId(), c.expected) << c.start << (c.next ? " next" : " previous");
    }

    // no chain closed: the last item has no successor and stays
    PresetDropdown open { "" };
    open.setWrapAround();
    open.addItem ("A", 1);
    open.addItem ("B", 2);
    // finishItems is never called on this box, unlike the one above.
    open.setSelectedId (2, juce::dontSendNotification);
    open.selectNext();
    EXPECT_EQ (open.getSelectedId(), 2);
}

TEST (PresetDropdown, TheArrowZonesOverlapOnANarrowBoxAndTheLeftOneWins)
{
    Categories categories;
    categories.box.setBounds (0, 0, 60, 40); // both zones hold x 20 to 40
    categories.box.setSelectedId (200, juce::dontSendNotification);
    synthetic::move (categories.box, { 30.0f, 20.0f });
    EXPECT_TRUE (categories.box.isLeftArrowHovered());
    EXPECT_FALSE (categories.box.isRightArrowHovered());
    categories.press (30.0f);
    // The left zone wins: from Free Running (200) the press steps back to Sync to Track (100).
    EXPECT_EQ (categories.box.getSelectedId(), 100);
}

TEST (PresetDropdown, NoneIsDrawnInTheEmptyChoiceColourAndAHoveredArrowLights)
{
    Categories categories;
    const auto empty = theme().getColour ("Text", "Empty");
    const auto text = theme().getColour ("Main", "Text");
    const auto highlight = theme().getColour ("Main", "Highlight");
    // Counts pixels of exactly colour c within columns x0 to x1 over the whole height.
    const auto inColumns = [] (const juce::Image& image, juce::Colour c, int x0, int x1)
    {
        return uitest::countColour (image.getClippedImage ({ x0, 0, x1 - x0, image.getHeight() }), c);
    };

    // None: text and both chevrons in the empty-choice colour
    auto image = uitest::snapshot (categories.box);
    // Columns 0 to 40 hold the left chevron, 60 to 180 the text and 200 to 240 the right chevron.
    EXPECT_GT (inColumns (image, empty, 0, 40), 0);
    EXPECT_GT (inColumns (image, empty, 60, 180), 0);
    EXPECT_GT (inColumns (image, empty, 200, 240), 0);
    EXPECT_EQ (inColumns (image, text, 0, 240), 0);
    // the frame in the border colour round a darker fill
    EXPECT_EQ (uitest::pixel (image, 0, 0), theme().getColour ("DropDowns", "Borders"));
    // At (120, 2), just inside the frame, the fill is the main background darkened by 0.3.
    EXPECT_EQ (uitest::pixel (image, 120, 2), theme().getColour ("Main", "Background").darker (0.3f));

    // another choice: the text colour; the hovered right chevron in the highlight
    categories.box.setSelectedId (600, juce::dontSendNotification);
    synthetic::move (categories.box, { 230.0f, 20.0f });
    image = uitest::snapshot (categories.box);
    EXPECT_GT (inColumns (image, text, 0, 40), 0);
    EXPECT_GT (inColumns (image, text, 60, 180), 0);
    EXPECT_GT (inColumns (image, highlight, 200, 240), 0);
    EXPECT_EQ (inColumns (image, text, 200, 240), 0);
    EXPECT_EQ (inColumns (image, empty, 0, 240), 0);

    // An exit reported at x 250, beyond the 240 px width, clears the hover.
    categories.box.mouseExit (synthetic::mouseEvent (categories.box, { 250, 20 }, { 250, 20 }, {}));
    EXPECT_FALSE (categories.box.isRightArrowHovered());
}

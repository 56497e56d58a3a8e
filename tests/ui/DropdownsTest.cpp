#include "support/MessagePump.h"
#include "support/ParameterHolder.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"
#include "ui/controls/ColorThemeDropDown.h"
#include "ui/controls/FilterTypeMenu.h"
#include "ui/controls/LeftRightDropdown.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>
#include <vector>

using namespace brlg;

namespace
{
struct Rig
{
    ParameterHolder holder;
    juce::AudioProcessorValueTreeState state { holder, nullptr, ids::stateType, createParameterLayout() };
    uitest::Zoom zoom { 4 };  // the popup's look-and-feel reads the setting
    const GuiLayout& layout = zoom.getLayout();
};

// A 200 x 30 choice with the given items, colours read, first item selected.
struct Choice : Rig
{
    LeftRightDropdown box { layout, state, "" };
    int changes = 0;

    explicit Choice (std::vector<std::pair<const char*, int>> items, bool wrap = true, bool linkLast = true)
    {
        if (wrap)
            box.setWrapAround();
        for (auto [text, id] : items)
            box.addItem (text, id);
        if (linkLast)
            box.linkLastItem();
        box.updateColours();
        box.setBounds (0, 0, 200, 30);
        box.setSelectedItemIndex (0, juce::dontSendNotification);
        box.onChange = [this] { ++changes; };
    }

    void pressLeft() { synthetic::click (box, { 5.0f, 15.0f }); }
    void pressRight() { synthetic::click (box, { 195.0f, 15.0f }); }
};

auto& theme() { return ColorThemeManager::getInstance(); }

// The box of colour c's opaque pixels in the columns [x0, x1) of a snapshot.
juce::Rectangle<int> inkOf (const juce::Image& image, juce::Colour c, int x0, int x1)
{
    const auto columns = juce::Rectangle<int> (x0, 0, x1 - x0, image.getHeight()).getIntersection (image.getBounds());
    const auto box = uitest::boundsWhere (image.getClippedImage (columns), uitest::opaqueNear (c));
    return box.isEmpty() ? box : box.translated (columns.getX(), 0);
}
} // namespace

TEST (LeftRightDropdown, ChevronsStepThroughTheItemsAndWrapOnlyWhenAsked)
{
    struct Case
    {
        const char* what;
        bool wrap, linkLast;
        int start, direction, expected;
    };
    const Case cases[] = {
        { "wrap: left from the first", true, true, 1, -1, 2 },
        { "wrap: right from the last", true, true, 2, +1, 1 },
        { "wrap: right from the first", true, true, 1, +1, 2 },
        // the top bar's routing choice never closes its list: it steps all the same
        { "wrap, unlinked: left from the first", true, false, 1, -1, 2 },
        { "wrap, unlinked: right from the last", true, false, 2, +1, 1 },
        { "no wrap: left from the first", false, true, 1, -1, 1 },
        { "no wrap: right from the last", false, true, 2, +1, 2 },
        { "no wrap: left from the last", false, true, 2, -1, 1 },
        { "no wrap, unlinked: right from the last", false, false, 2, +1, 2 },
    };
    for (const auto& c : cases)
    {
        Choice choice ({ { "PARALLEL", RoutingMode::parallel }, { "SERIAL", RoutingMode::serial } }, c.wrap, c.linkLast);
        choice.box.setSelectedId (c.start, juce::dontSendNotification);
        if (c.direction < 0)
            choice.pressLeft();
        else
            choice.pressRight();
        EXPECT_EQ (choice.box.getSelectedId(), c.expected) << c.what;

        // the owner hears of a real change once, later, and of no change never
        EXPECT_EQ (choice.changes, 0) << c.what;
        drainMessages();
        EXPECT_EQ (choice.changes, c.expected != c.start ? 1 : 0) << c.what;
    }
}

TEST (LeftRightDropdown, ThreeItemsCycleInTheOrderAdded)
{
    // the curve panel's polarity lists 2 before 1, its time mode skips 30
    Choice choice ({ { "HZ", TimeMode::hertz }, { "BEAT", TimeMode::beat }, { "TRIPLET", TimeMode::triplet } });
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
    {
        choice.pressRight();
        seen.push_back (choice.box.getSelectedId());
    }
    EXPECT_EQ (seen, (std::vector<int> { TimeMode::beat, TimeMode::triplet, TimeMode::hertz, TimeMode::beat }));
    choice.pressLeft();
    choice.pressLeft();
    EXPECT_EQ (choice.box.getSelectedId(), TimeMode::triplet);
}

// An item without text or with the id 0 is not a choice: the chevrons must
// never land on it, or the owner would store 0 as a routing or run mode.
TEST (LeftRightDropdown, ItemsWithoutTextOrIdAreNeitherListedNorStepped)
{
    Choice choice ({ { "A", 1 }, { "", 5 }, { "B", 0 }, { "C", 3 } });
    EXPECT_EQ (choice.box.getNumItems(), 2);
    for (int step = 0; step < 4; ++step)
    {
        choice.pressRight();
        const int id = choice.box.getSelectedId();
        EXPECT_TRUE (id == 1 || id == 3) << id;
    }
    choice.box.setSelectedId (1, juce::dontSendNotification);
    choice.pressLeft();
    EXPECT_EQ (choice.box.getSelectedId(), 3);
}

TEST (LeftRightDropdown, ChevronPressWithNothingSelectedSelectsNothing)
{
    for (bool wrap : { true, false })
    {
        Choice choice ({ { "PARALLEL", 1 }, { "SERIAL", 2 } }, wrap);
        choice.box.setSelectedId (0, juce::dontSendNotification);
        choice.pressLeft();
        choice.pressRight();
        EXPECT_EQ (choice.box.getSelectedId(), 0);
        EXPECT_EQ (choice.box.getSteppedId (1), 0);
        drainMessages();
        EXPECT_EQ (choice.changes, 0);

        // and the presses created nothing that a later step could land on
        choice.box.setSelectedId (2, juce::dontSendNotification);
        choice.pressRight();
        EXPECT_EQ (choice.box.getSelectedId(), wrap ? 1 : 2);
    }
}

TEST (LeftRightDropdown, ChevronsAndTextFillTheirRectanglesAt200By30)
{
    Choice choice ({ { "SERIAL", 2 }, { "A VERY LONG NAME THAT CANNOT FIT BETWEEN THE CHEVRONS", 7 } });
    const auto text = theme().getColour ("Main", "Text");
    auto snapshot = uitest::snapshot (choice.box);

    // chevron boxes: the 30 x 30 end squares inset by int(9.9) = 9 and
    // narrowed by int(12 / 4) = 3, so x 182 to 188 and y 9 to 21 on the
    // right, x 12 to 18 on the left. The opaque core of the 2.4-pixel stroke
    // covers exactly these pixels (the tip's mitre adds one column outward).
    EXPECT_EQ (inkOf (snapshot, text, 170, 200), juce::Rectangle<int> (182, 9, 7, 12));
    EXPECT_EQ (inkOf (snapshot, text, 0, 30), juce::Rectangle<int> (11, 9, 7, 12));

    // the text area is x 24 to 176: a short text is centred in it...
    const auto serial = inkOf (snapshot, text, 21, 180);
    ASSERT_FALSE (serial.isEmpty());
    EXPECT_NEAR (serial.getCentreX(), 100, 3);

    // ...and a long one is cut to it, without an ellipsis taking its end
    choice.box.setSelectedId (7, juce::dontSendNotification);
    snapshot = uitest::snapshot (choice.box);
    const auto longText = inkOf (snapshot, text, 21, 180);
    EXPECT_GE (longText.getX(), 24);
    EXPECT_LE (longText.getRight(), 176);
    EXPECT_GT (longText.getWidth(), 130);
}

TEST (LeftRightDropdown, HoveredZoneLightsUpAndWarningRecolours)
{
    Choice choice ({ { "SERIAL", 2 } });
    const auto text = theme().getColour ("Main", "Text");
    const auto highlight = theme().getColour ("Main", "Highlight");
    const auto warn = theme().getColour ("Buttons", "Warn");

    struct Case
    {
        float mouseX;     // < 0: the mouse has left
        bool warning;
        juce::Colour left, centre, right;
    };
    const Case cases[] = {
        { -1.0f, false, text, text, text },
        { 10.0f, false, highlight, text, text },
        { 100.0f, false, text, highlight, text },
        { 190.0f, false, text, text, highlight },
        { -1.0f, true, warn, warn, warn },
        { 100.0f, true, warn, highlight, warn },
    };
    for (const auto& c : cases)
    {
        choice.box.setWarning (c.warning);
        if (c.mouseX < 0)
            choice.box.mouseExit (synthetic::mouseEvent (choice.box, { 300, 15 }, { 300, 15 }, {}));
        else
            synthetic::move (choice.box, { c.mouseX, 15.0f });
        const auto shot = uitest::snapshot (choice.box);
        EXPECT_FALSE (inkOf (shot, c.left, 0, 24).isEmpty()) << c.mouseX;
        EXPECT_FALSE (inkOf (shot, c.centre, 24, 176).isEmpty()) << c.mouseX;
        EXPECT_FALSE (inkOf (shot, c.right, 176, 200).isEmpty()) << c.mouseX;
    }
}

TEST (Dropdowns, FrameworkTextLabelNeverGetsASize)
{
    Rig rig;
    LeftRightDropdown choice (rig.layout, rig.state, "");
    ColorThemeDropDown typeMenu (rig.layout, rig.state);
    for (juce::ComboBox* box : { (juce::ComboBox*) &choice, (juce::ComboBox*) &typeMenu })
    {
        box->addItem ("FORMANT", FilterType::formant);
        box->setBounds (0, 0, 200, 30);
        box->setSelectedId (FilterType::formant);
        box->lookAndFeelChanged();  // rebuilds the label, as a parent change does
        ASSERT_EQ (box->getNumChildComponents(), 1);
        EXPECT_TRUE (box->getChildComponent (0)->getBounds().isEmpty());
        EXPECT_EQ (box->getText(), "FORMANT");
    }
}

// The menu look-and-feel, watching the popup windows it prepares. A popup
// of a process that does not hold the X focus closes at the framework's
// first check (20 times a second), so what it showed is recorded as it opens.
struct PopupWatch : MenuFeels
{
    struct Popup
    {
        int width = 0;
        bool onDesktop = false;
        juce::StringArray ticked;
    };
    std::vector<Popup> popups;

    void preparePopupMenuWindow (juce::Component& window) override
    {
        MenuFeels::preparePopupMenuWindow (window);
        popups.push_back ({ window.getWidth(), window.isOnDesktop(), {} });
        window.createComponentSnapshot (window.getLocalBounds());  // draws every item now
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcut, const juce::Drawable* icon, const juce::Colour* colour) override
    {
        if (isTicked && ! popups.empty())
            popups.back().ticked.addIfNotAlreadyThere (text);
        MenuFeels::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                      shortcut, icon, colour);
    }
};

// Under a real display: a press between the chevrons opens the framework's
// list (asynchronously, as a popup window at least as wide as the control,
// the selected item ticked) and steps nothing; a press on a chevron steps and
// opens nothing.
TEST (LeftRightDropdown, PressBetweenTheChevronsOpensTheListWithoutStepping)
{
    PopupWatch watch;
    Choice choice ({ { "PARALLEL", 1 }, { "SERIAL", 2 } });
    watch.updateColours();
    choice.box.setLookAndFeel (&watch);
    choice.box.setSelectedId (2, juce::dontSendNotification);
    juce::Component window;
    window.setBounds (1400, 900, 400, 100);  // away from other tests' windows on the shared display
    window.addAndMakeVisible (choice.box);
    choice.box.setTopLeftPosition (100, 35);
    window.addToDesktop (0);
    window.setVisible (true);

    synthetic::click (choice.box, { 195.0f, 15.0f });
    drainMessages();
    EXPECT_EQ (choice.box.getSelectedId(), 1);
    EXPECT_TRUE (watch.popups.empty());
    EXPECT_FALSE (choice.box.isPopupActive());
    choice.changes = 0;

    synthetic::click (choice.box, { 100.0f, 15.0f });
    EXPECT_TRUE (watch.popups.empty());  // not yet: the list opens from the message loop
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! watch.popups.empty(); }));
    EXPECT_TRUE (watch.popups[0].onDesktop);
    EXPECT_GE (watch.popups[0].width, choice.box.getWidth());
    EXPECT_EQ (watch.popups[0].ticked, juce::StringArray ("PARALLEL"));
    EXPECT_EQ (choice.box.getSelectedId(), 1);

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! choice.box.isPopupActive(); }));
    drainMessages();
    EXPECT_EQ (choice.box.getSelectedId(), 1);
    EXPECT_EQ (choice.changes, 0);
    EXPECT_EQ (watch.popups.size(), 1u);
    choice.box.setLookAndFeel (nullptr);
    window.removeFromDesktop();
}

TEST (FilterTypeMenu, FamiliesIdsAndTextsAsTheFilterPanelShowsThem)
{
    Rig rig;
    ColorThemeDropDown typeMenu (rig.layout, rig.state);
    addFilterTypeItems (typeMenu);

    struct Entry
    {
        const char* text;  // nullptr: a separator
        int id;            // 0: a submenu of these items
        std::vector<std::pair<int, const char*>> items;
    };
    using namespace FilterType;
    const std::vector<Entry> expected = {
        { "LOW PASS", 0, { { lowPass24, "LOW PASS 24" }, { lowPass18, "LOW PASS 18" }, { lowPass12, "LOW PASS 12" }, { lowPass6, "LOW PASS 6" } } },
        { "BAND PASS", 0, { { bandPass12, "BAND PASS 12" }, { bandPass12_6, "BAND PASS 12/6" }, { bandPass6_12, "BAND PASS 6/12" }, { bandPass6, "BAND PASS 6" } } },
        { "HIGH PASS", 0, { { highPass24, "HIGH PASS 24" }, { highPass18, "HIGH PASS 18" }, { highPass12, "HIGH PASS 12" }, { highPass6, "HIGH PASS 6" } } },
        { nullptr, 0, {} },
        { "NOTCH", 0, { { notchA, "NOTCH A" }, { notchB, "NOTCH B" } } },
        { "AllPass", 0, { { allPass4, "ALL PASS 4" }, { allPass3, "ALL PASS 3" }, { allPass2, "ALL PASS 2" }, { allPass1, "ALL PASS 1" } } },
        { nullptr, 0, {} },
        { "FORMANT", formant, {} },
        { "COMB", 0, { { combPlus, "COMB +" }, { combMinus, "COMB -" } } },
    };

    std::vector<int> allIds;
    size_t i = 0;
    for (juce::PopupMenu::MenuItemIterator it (*typeMenu.getRootMenu()); it.next(); ++i)
    {
        ASSERT_LT (i, expected.size());
        const auto& item = it.getItem();
        const auto& e = expected[i];
        if (e.text == nullptr)
        {
            EXPECT_TRUE (item.isSeparator) << i;
            continue;
        }
        EXPECT_EQ (item.text, e.text);
        EXPECT_TRUE (item.isEnabled) << e.text;
        EXPECT_FALSE (item.isTicked) << e.text;
        if (e.id != 0)
        {
            EXPECT_EQ (item.itemID, e.id);
            EXPECT_EQ (item.subMenu, nullptr);
            allIds.push_back (e.id);
            continue;
        }
        ASSERT_NE (item.subMenu, nullptr) << e.text;
        size_t j = 0;
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next(); ++j)
        {
            ASSERT_LT (j, e.items.size()) << e.text;
            EXPECT_EQ (sub.getItem().itemID, e.items[j].first);
            EXPECT_EQ (sub.getItem().text, e.items[j].second);
            EXPECT_TRUE (sub.getItem().isEnabled) << e.items[j].second;
            EXPECT_FALSE (sub.getItem().isTicked) << e.items[j].second;
            allIds.push_back (e.items[j].first);
        }
        EXPECT_EQ (j, e.items.size()) << e.text;
    }
    EXPECT_EQ (i, expected.size());

    // every code can be selected, from inside its submenu too
    EXPECT_EQ (allIds.size(), 21u);
    for (int id : allIds)
    {
        typeMenu.setSelectedId (id, juce::dontSendNotification);
        EXPECT_EQ (typeMenu.getSelectedId(), id);
    }
    typeMenu.setSelectedId (combMinus, juce::dontSendNotification);
    EXPECT_EQ (typeMenu.getText(), "COMB -");
    typeMenu.setSelectedId (formant, juce::dontSendNotification);
    EXPECT_EQ (typeMenu.getText(), "FORMANT");
}

TEST (ColorThemeDropDown, DimmingFadesTheTextAndHoverLightsOnlyTheArrow)
{
    Rig rig;
    ColorThemeDropDown typeMenu (rig.layout, rig.state);
    addFilterTypeItems (typeMenu);
    typeMenu.updateColours();
    typeMenu.setTextHeightFactor (0.5555556f);
    typeMenu.setBounds (0, 0, 282, 36);
    typeMenu.setSelectedId (FilterType::lowPass24, juce::dontSendNotification);
    const auto text = theme().getColour ("Main", "Text");
    const auto highlight = theme().getColour ("Main", "Highlight");
    const int arrowFrom = (int) (0.86f * 282);

    const auto maxAlpha = [] (const juce::Image& image, int x0, int x1)
    {
        int most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
        return most;
    };

    auto shot = uitest::snapshot (typeMenu);
    EXPECT_GT (inkOf (shot, text, 0, arrowFrom).getWidth(), 20);
    EXPECT_FALSE (inkOf (shot, text, arrowFrom, 282).isEmpty());

    typeMenu.setDimmed (true);
    shot = uitest::snapshot (typeMenu);
    EXPECT_NEAR (maxAlpha (shot, 0, arrowFrom), 102, 2);
    EXPECT_NEAR (maxAlpha (shot, arrowFrom, 282), 102, 2);

    typeMenu.setDimmed (false);
    typeMenu.mouseEnter (synthetic::mouseEvent (typeMenu, { 100, 18 }, { 100, 18 }, {}));
    shot = uitest::snapshot (typeMenu);
    EXPECT_GT (inkOf (shot, text, 0, arrowFrom).getWidth(), 20);
    EXPECT_TRUE (inkOf (shot, highlight, 0, arrowFrom).isEmpty());
    EXPECT_FALSE (inkOf (shot, highlight, arrowFrom, 282).isEmpty());
    EXPECT_TRUE (inkOf (shot, text, arrowFrom, 282).isEmpty());
}

#include "OpenEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "storage/PresetFiles.h"
#include "support/SyntheticMouse.h"
#include "ui/theme/ColorThemeManager.h"

using namespace brlg;

namespace
{
// counts the writes of one property of one state child
struct PropertyWrites : juce::ValueTree::Listener
{
    PropertyWrites (juce::ValueTree t, const juce::Identifier& p) : tree (t), property (p) { tree.addListener (this); }
    ~PropertyWrites() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changed) override
    {
        count += changed == property ? 1 : 0;
    }

    juce::ValueTree tree;
    juce::Identifier property;
    int count = 0;
};

class TopBarTest : public OpenEditorTest
{
protected:
    TopBar& bar() { return e().getTopBar(); }
    PatchSelector& selector() { return bar().getPresetSelector(); }
    juce::ValueTree misc() { return processor.parameters.state.getChildWithName (ids::misc); }
    int storedRouting() { return (int) misc().getProperty (ids::routing); }

    // a press on the left or right chevron of a control between chevrons
    static void pressChevron (juce::Component& c, int direction)
    {
        const auto h = (float) c.getHeight();
        synthetic::click (c, { direction < 0 ? h * 0.5f : (float) c.getWidth() - h * 0.5f, h * 0.5f });
        drainMessages();
    }

    std::vector<juce::String> browserNames()
    {
        std::vector<juce::String> names;
        for (const auto& r : e().getPresetBrowser().getModel().getRows())
            names.push_back (r.name);
        return names;
    }
};
} // namespace

// Every control of the bar sits where the layout table puts it at this zoom
// (the fractional elements rounded edge by edge), behind the curtain.
TEST_F (TopBarTest, ControlsSitWhereTheLayoutTablePutsThemBehindTheCurtain)
{
    open();
    struct Placed
    {
        juce::Component* control;
        juce::Rectangle<int> bounds; // layout units x 8
    };
    const Placed placed[] = {
        { &bar().getSaveButton(), { 512, 8, 64, 56 } },
        { &bar().getMenuButton(), { 1088, 8, 56, 56 } },
        { &selector(), { 88, 16, 400, 38 } },                   // 4.7 units high: bottom 53.6 -> 54
        { &bar().getRoutingDropdown(), { 592, 20, 280, 30 } },  // y 2.5 units, bottom 50.4 -> 50
        { &bar().getLogoButton(), { 24, 8, 40, 48 } },
        { &bar().getSlogan(), { 888, 22, 204, 28 } },           // 111, 2.75, 25.5, 3.5 units
    };
    for (const auto& p : placed)
    {
        EXPECT_EQ (p.control->getBounds(), p.bounds) << typeid (*p.control).name();
        EXPECT_TRUE (p.control->isVisible());
    }
    EXPECT_EQ (bar().getSlogan().getText(), "QUILL MARROW");
    EXPECT_EQ (bar().getChildren().getLast(), &bar().getCurtain());
    EXPECT_EQ (bar().getCurtain().getBounds(), bar().getLocalBounds());

    auto& routing = bar().getRoutingDropdown();
    ASSERT_EQ (routing.getNumItems(), 2);
    EXPECT_EQ (routing.getItemText (0), "PARALLEL");
    EXPECT_EQ (routing.getItemId (0), RoutingMode::parallel);
    EXPECT_EQ (routing.getItemText (1), "SERIAL");
    EXPECT_EQ (routing.getItemId (1), RoutingMode::serial);

    // for a person to look at: the strip over the editor's background
    e().getGuidedTour().setVisible (false);
    for (int step : { 8, 12 })
    {
        e().setGuiScale (step);
        uitest::savePreview (e().createComponentSnapshot (bar().getBounds().withHeight (bar().getHeight() + 4 * step)),
                             "top_bar_" + juce::String (step * 25));
    }
}

// The switch writes "routing" only when the choice differs from what is
// stored, so the processor's listener hears real changes only; its chevrons
// wrap round at both ends.
TEST_F (TopBarTest, RoutingSwitchWritesRealChangesOnlyAndWrapsRound)
{
    open();
    auto& routing = bar().getRoutingDropdown();
    PropertyWrites writes (misc(), ids::routing);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int stored, writes;
    };
    const Step steps[] = {
        { "choose PARALLEL", [&] { routing.setSelectedId (RoutingMode::parallel); drainMessages(); }, RoutingMode::parallel, 1 },
        { "choose PARALLEL again", [&] { routing.setSelectedId (RoutingMode::parallel); drainMessages(); }, RoutingMode::parallel, 1 },
        { "choose SERIAL", [&] { routing.setSelectedId (RoutingMode::serial); drainMessages(); }, RoutingMode::serial, 2 },
        { "right chevron on SERIAL", [&] { pressChevron (routing, 1); }, RoutingMode::parallel, 3 },
        { "left chevron on PARALLEL", [&] { pressChevron (routing, -1); }, RoutingMode::serial, 4 },
        { "left chevron on SERIAL", [&] { pressChevron (routing, -1); }, RoutingMode::parallel, 5 },
        // a refresh shows the stored value and writes nothing back
        { "refresh", [&] { e().refreshFromState(); drainMessages(); }, RoutingMode::parallel, 5 },
    };
    for (const auto& s : steps)
    {
        s.act();
        EXPECT_EQ (storedRouting(), s.stored) << s.what;
        EXPECT_EQ (processor.getRouting(), s.stored) << s.what;
        EXPECT_EQ (writes.count, s.writes) << s.what;
    }

    // a routing set by the state (a preset, the host) shows in the switch
    misc().setProperty (ids::routing, RoutingMode::serial, nullptr);
    e().refreshFromState();
    drainMessages();
    EXPECT_EQ (routing.getSelectedId(), RoutingMode::serial);
    EXPECT_EQ (writes.count, 6);

    // a value outside the list selects nothing and is left as it is
    misc().setProperty (ids::routing, 7, nullptr);
    e().refreshFromState();
    drainMessages();
    EXPECT_EQ (routing.getSelectedId(), 0);
    EXPECT_EQ (storedRouting(), 7);
}

// A refresh leaves no change message behind that could write the choice it
// showed back over a state loaded before the message loop gets round to it
// (a host restoring its state from a thread of its own): the routing and
// both filter types keep what was loaded last.
TEST_F (TopBarTest, RefreshLeavesNothingToWriteOverALaterLoad)
{
    open();
    auto filters = processor.parameters.state.getChildWithName (ids::filterChild);
    struct Key
    {
        juce::ValueTree tree;
        juce::Identifier key;
        int shown, loaded;
    };
    const Key keys[] = {
        { misc(), ids::routing, RoutingMode::parallel, RoutingMode::serial },
        { filters, ids::fil1Type, FilterType::formant, FilterType::notchA },
        { filters, ids::fil2Type, FilterType::combPlus, FilterType::lowPass6 },
    };
    // a copy of a tree is the same tree
    for (auto k : keys)
        k.tree.setProperty (k.key, k.shown, nullptr);
    e().refreshFromState();
    for (auto k : keys)
        k.tree.setProperty (k.key, k.loaded, nullptr);
    drainMessages();

    for (const auto& k : keys)
        EXPECT_EQ ((int) k.tree.getProperty (k.key), k.loaded) << k.key.toString();
    EXPECT_EQ (processor.getRouting(), RoutingMode::serial);
    EXPECT_EQ (processor.getFilterType (0), FilterType::notchA);
}

// The arrows step through the browser's list in its current order and wrap
// round at both ends; from a name the list does not hold, right goes to the
// first preset and left to the last. The load refreshes the name shown.
TEST_F (TopBarTest, ArrowsStepThroughTheBrowsersListAndWrapRound)
{
    open();
    const auto names = browserNames();
    ASSERT_GE (names.size(), 3u);
    const auto last = names.back();

    struct Case
    {
        juce::String from;
        int direction;
        juce::String expected;
    };
    const Case cases[] = {
        { names[0], 1, names[1] },
        { names[1], -1, names[0] },
        { last, 1, names[0] },
        { names[0], -1, last },
        { "Not A Preset", 1, names[0] },
        { "Not A Preset", -1, last },
    };
    for (const auto& c : cases)
    {
        selector().setPresetName (c.from.toStdString());
        pressChevron (selector(), c.direction);
        EXPECT_EQ (juce::String (bar().getPresetName()), c.expected) << c.from << " " << c.direction;
        EXPECT_EQ (processor.parameters.state.getChildWithName (ids::string).getProperty (ids::presetName).toString(),
                   c.expected);
    }

    // the order is the browser's: sorted the other way round, right steps backwards
    auto& model = e().getPresetBrowser().getModel();
    model.setSortOrder (PresetTableModel::nameColumn, false);
    selector().setPresetName (names[1].toStdString());
    pressChevron (selector(), 1);
    EXPECT_EQ (juce::String (bar().getPresetName()), names[0]);

    // a search that finds nothing leaves the arrows nothing to load
    model.setSearchText ("no preset has this text");
    ASSERT_TRUE (model.getRows().empty());
    pressChevron (selector(), 1);
    pressChevron (selector(), -1);
    EXPECT_EQ (juce::String (bar().getPresetName()), names[0]);
}

// A preset in the list that does not load (here one of a newer format)
// keeps the name shown; the arrows step past it instead of trying it again.
TEST_F (TopBarTest, ArrowsStepPastAPresetThatDoesNotLoad)
{
    nlohmann::json newer;
    processor.stateToJson (newer);
    newer["version"]["preset_version"] = 999999;
    newer["non_audio"]["string"]["preset_name"] = "Aaa Newer";
    createUserPresetFolder();
    ASSERT_TRUE (getUserPresetFile ("Aaa Newer").replaceWithText (newer.dump()));
    open();
    const auto names = browserNames();
    ASSERT_GE (names.size(), 3u);
    ASSERT_EQ (names[0], "Aaa Newer");

    struct Step
    {
        int direction;
        juce::String shown;
    };
    const Step steps[] = {
        { 1, names.back() }, // onto the newer preset: the box, and the name stays
        { 1, names[1] },     // on from the one tried
        { -1, names[1] },    // back onto it
        { -1, names.back() },
    };
    selector().setPresetName (names.back().toStdString());
    for (const auto& step : steps)
    {
        pressChevron (selector(), step.direction);
        EXPECT_EQ (juce::String (bar().getPresetName()), step.shown);
    }
    EXPECT_EQ (dialogs.count(), 2u) << "the version box, once per try";
}

// Between the arrows a press opens the browser; moving the mouse moves the
// highlight from zone to zone, and the chevron under it is drawn in the
// highlight colour.
TEST_F (TopBarTest, PresetSelectorHighlightsTheZoneUnderTheMouseAndOpensTheBrowser)
{
    open();
    auto& s = selector();
    const auto h = (float) s.getHeight();
    const auto highlight = ColorThemeManager::getInstance().getColour ("Main", "Highlight");
    const auto inRightChevron = [&]
    {
        const auto image = uitest::snapshot (s);
        return uitest::boundsWhere (image, uitest::opaqueNear (highlight))
            .intersects (juce::Rectangle<int> (s.getWidth() - s.getHeight(), 0, s.getHeight(), s.getHeight()));
    };

    synthetic::move (s, { (float) s.getWidth() * 0.5f, h * 0.5f });
    EXPECT_EQ (s.getHoveredZone(), PatchSelector::Zone::name);
    EXPECT_FALSE (inRightChevron());

    synthetic::move (s, { (float) s.getWidth() - h * 0.5f, h * 0.5f });
    EXPECT_EQ (s.getHoveredZone(), PatchSelector::Zone::right);
    EXPECT_TRUE (inRightChevron());

    synthetic::move (s, { h * 0.5f, h * 0.5f });
    EXPECT_EQ (s.getHoveredZone(), PatchSelector::Zone::left);
    EXPECT_FALSE (inRightChevron());

    s.mouseExit (synthetic::mouseEvent (s, { -1.0f, 0.0f }, { -1.0f, 0.0f }, {}));
    EXPECT_EQ (s.getHoveredZone(), PatchSelector::Zone::none);

    EXPECT_FALSE (e().getPresetBrowser().isVisible());
    synthetic::click (s, { (float) s.getWidth() * 0.5f, h * 0.5f });
    EXPECT_TRUE (e().getPresetBrowser().isVisible());
}

// The save button opens the save panel over its curtain; the menu button
// runs the bar's menu action.
TEST_F (TopBarTest, SaveAndMenuButtonsOpenThePanelAndTheMenu)
{
    open();
    int menus = 0;
    bar().onMenu = [&menus] { ++menus; };

    synthetic::click (bar().getSaveButton(), { 5.0f, 5.0f });
    EXPECT_TRUE (e().getSavePanel().isVisible());
    EXPECT_TRUE (e().getSavePanelCurtain().isVisible());

    synthetic::click (bar().getMenuButton(), { 5.0f, 5.0f });
    EXPECT_EQ (menus, 1);
}

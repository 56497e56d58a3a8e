#include "curveeditor/MSEGComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/BrushMode.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brlg;

namespace
{
// Counts the property changes the tree reports for the child "misc".
struct MiscWrites : juce::ValueTree::Listener
{
    explicit MiscWrites (juce::ValueTree tree) : misc (std::move (tree)) { misc.addListener (this); }
    ~MiscWrites() override { misc.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key) override { keys.add (key.toString()); }

    juce::ValueTree misc;
    juce::StringArray keys;
};

// The editor opened in process by a real processor, at zoom 8, with the tour
// taken, so the panels are laid out and refreshed as a user sees them.
class CurvePanelTest : public ::testing::Test
{
protected:
    CurvePanelTest()
    {
        MainConfig::getInstance().setTourTaken();
        editorHolder.reset (processor.createEditor());
        editor = static_cast<QuillmarrowEditor*> (editorHolder.get());
        editor->setGuiScale (8);
        drainMessages();
    }

    ModulationSection& section() { return editor->getModulationSection(); }
    MSEGComponent& panel (int curve) { return section().getCurvePanel (curve - 1); }
    juce::ValueTree misc() { return processor.parameters.state.getChildWithName (ids::misc); }
    int stored (int curve, const char* suffix) { return (int) misc().getProperty (juce::Identifier (ids::curve (curve, suffix))); }
    float parameter (int curve, const char* suffix) { return processor.parameters.getRawParameterValue (ids::curve (curve, suffix))->load(); }

    // a press on a chevron of a choice, as the user makes it; its change
    // message runs from the message loop
    static void step (LeftRightDropdown& choice, bool right)
    {
        const auto h = (float) choice.getHeight();
        synthetic::click (choice, { right ? (float) choice.getWidth() - h / 2 : h / 2, h / 2 });
        drainMessages();
    }

    static void dragUp (juce::Component& c, float pixels)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        synthetic::drag (c, centre, centre - juce::Point<float> (0.0f, pixels));
    }

    // an assignment made as the user makes it: a press on the curve's tab
    // handle, then a drag on the knob
    void assignWithKnob (int source, ModulatableKnob& knob)
    {
        editor->enterModulationEditMode (source);
        dragUp (knob, 30.0f);
    }

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    QuillmarrowEditor* editor = nullptr;
};

// Selecting a curve stores it, shows its panel alone, marks its tab alone and
// tells the render thread; a stored number outside 1 to 4 shows nothing and
// stays as it is.
TEST_F (CurvePanelTest, SelectingACurveShowsItsPanelAloneAndStoresIt)
{
    MiscWrites writes (misc());
    for (int curve : { 3, 1, 4, 4, 2 })
    {
        SCOPED_TRACE (curve);
        // a click on the tab's upper half, above the handle
        auto& tab = section().getCurveSelector (curve - 1);
        synthetic::click (tab, tab.getContentArea().getCentre().toFloat());
        EXPECT_EQ ((int) misc()[ids::msegSelected], curve);
        EXPECT_EQ (section().getSelectedCurve(), curve);
        for (int i = 1; i <= 4; ++i)
        {
            EXPECT_EQ (panel (i).isVisible(), i == curve) << i;
            EXPECT_EQ (section().getCurveSelector (i - 1).isSelected(), i == curve) << i;
        }
    }
    // the second click on tab 4 wrote nothing
    EXPECT_EQ (writes.keys.size(), 4);

    // the stereo tab selects nothing
    synthetic::click (section().getStereoSelector(), { 2.0f, 2.0f });
    EXPECT_EQ (section().getSelectedCurve(), 2);
    EXPECT_TRUE (panel (2).isVisible());

    // a damaged state: no panel, no tab, no curve drawn, and the number kept
    misc().setProperty (ids::msegSelected, 7, nullptr);
    writes.keys.clear();
    editor->refreshFromState();
    drainMessages();
    EXPECT_EQ (section().getSelectedCurve(), 7);
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_FALSE (panel (i).isVisible()) << i;
        EXPECT_FALSE (section().getCurveSelector (i - 1).isSelected()) << i;
    }
    EXPECT_EQ ((int) misc()[ids::msegSelected], 7);
    EXPECT_TRUE (writes.keys.isEmpty()) << writes.keys.joinIntoString (" ");
}

// Every control of a panel reaches its own curve's key or parameter, and
// only that one.
TEST_F (CurvePanelTest, EachControlWritesItsKeyOrParameter)
{
    section().selectCurve (2);
    auto& p = panel (2);
    auto& side = p.getSideBar();
    side.getTimeModeChoice().setSelectedId (TimeMode::hertz, juce::sendNotificationSync);
    ASSERT_TRUE (side.getRateKnob().isVisible());

    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const auto parameterBefore = [this] (const char* suffix) { return std::make_shared<float> (parameter (2, suffix)); };
    const auto rate = parameterBefore ("_rate"), scale = parameterBefore ("_scale"), smooth = parameterBefore ("_smooth"),
               gridX = parameterBefore ("_grid_x"), gridY = parameterBefore ("_grid_y");
    const Case cases[] = {
        // defaults: run mode 10, polarity 2, time mode 10 (chosen above)
        { "run mode", [&] { step (p.getRunModeChoice(), true); }, [&] { return stored (2, "_run") == RunMode::freeRunning; } },
        { "run mode wraps", [&] { step (p.getRunModeChoice(), false); step (p.getRunModeChoice(), false); },
          [&] { return stored (2, "_run") == RunMode::keyOneShot; } },
        { "polarity", [&] { step (p.getPolarityChoice(), false); },
          [&] { return stored (2, "_bi") == Polarity::bipolar && p.getCurveEditor().isBipolar(); } },
        { "polarity back", [&] { step (p.getPolarityChoice(), false); },
          [&] { return stored (2, "_bi") == Polarity::unipolar && ! p.getCurveEditor().isBipolar(); } },
        { "time mode", [&] { step (side.getTimeModeChoice(), false); }, [&] { return stored (2, "_timemode") == TimeMode::triplet; } },
        { "brush", [&] { synthetic::click (p.getTopBar().getButton (1), { 3.0f, 3.0f }); },
          [&] { return stored (2, "_brush") == BrushMode::pulse; } },
        { "beat knob", [&] { dragUp (side.getBeatKnob(), 60.0f); }, [&] { return parameter (2, "_beat") > 7.0f; } },
        { "scale knob", [&] { dragUp (side.getScaleKnob(), -60.0f); }, [&] { return parameter (2, "_scale") < *scale; } },
        { "random", [&] { synthetic::click (side.getRandomButton(), { 3.0f, 3.0f }); }, [&] { return parameter (2, "_rand") > 0.5f; } },
        { "smooth", [&] { dragUp (p.getSmoothControl(), 60.0f); }, [&] { return parameter (2, "_smooth") > *smooth; } },
        { "grid", [&] { dragUp (*p.getGridControl().getChildComponent (0), 100.0f); dragUp (*p.getGridControl().getChildComponent (1), 100.0f); },
          [&] { return parameter (2, "_grid_x") > *gridX && parameter (2, "_grid_y") > *gridY; } },
        { "rate knob", [&] { step (side.getTimeModeChoice(), true); dragUp (side.getRateKnob(), 60.0f); },
          [&] { return stored (2, "_timemode") == TimeMode::hertz && parameter (2, "_rate") > *rate; } },
    };

    const auto otherCurves = [this]
    {
        std::vector<float> values;
        for (int curve : { 1, 3, 4 })
            for (const char* suffix : { "_run", "_bi", "_timemode", "_brush" })
                values.push_back ((float) stored (curve, suffix));
        for (int curve : { 1, 3, 4 })
            for (const char* suffix : { "_rate", "_beat", "_scale", "_smooth", "_grid_x", "_grid_y", "_rand" })
                values.push_back (parameter (curve, suffix));
        return values;
    };
    const auto othersBefore = otherCurves();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        EXPECT_TRUE (c.done());
    }
    EXPECT_EQ (otherCurves(), othersBefore);
}

// The time mode decides which knob shows in the rate place: HZ the rate
// knob, the beat modes the beat knob; both keep their parameters.
TEST_F (CurvePanelTest, TimeModeShowsRateOrBeat)
{
    auto& side = panel (1).getSideBar();
    for (int mode : { TimeMode::hertz, TimeMode::beat, TimeMode::hertz, TimeMode::triplet })
    {
        SCOPED_TRACE (mode);
        side.getTimeModeChoice().setSelectedId (mode, juce::sendNotificationAsync);
        drainMessages();
        EXPECT_EQ (stored (1, "_timemode"), mode);
        EXPECT_EQ (side.getRateKnob().isVisible(), mode == TimeMode::hertz);
        EXPECT_EQ (side.getBeatKnob().isVisible(), mode != TimeMode::hertz);
        EXPECT_EQ (side.getRateKnob().getBounds(), side.getBeatKnob().getBounds());
    }
}

// The square button chooses the square brush for the curve editor, the curve
// and the state, with the crosshair; the free button goes back to point
// editing. A click on the lit button leaves it lit and reports it again.
TEST_F (CurvePanelTest, BrushButtonsChooseTheBrush)
{
    section().selectCurve (2);
    auto& p = panel (2);
    auto& bar = p.getTopBar();
    auto& curveEditor = p.getCurveEditor();
    int reports = 0;
    const auto panelAction = bar.onBrushChanged;
    bar.onBrushChanged = [&] (int code) { ++reports; panelAction (code); };

    struct Case
    {
        int brush;
        juce::MouseCursor::StandardCursorType cursor;
    };
    for (const auto& c : { Case { BrushMode::square, juce::MouseCursor::CrosshairCursor }, Case { BrushMode::square, juce::MouseCursor::CrosshairCursor },
                           Case { BrushMode::free, juce::MouseCursor::NormalCursor }, Case { BrushMode::triangle, juce::MouseCursor::CrosshairCursor } })
    {
        SCOPED_TRACE (c.brush);
        synthetic::click (*bar.findButton (c.brush), { 3.0f, 3.0f });
        EXPECT_EQ (stored (2, "_brush"), c.brush);
        EXPECT_EQ (processor.curveModels[1].getBrushMode(), c.brush);
        EXPECT_EQ (curveEditor.getBrushMode(), c.brush);
        EXPECT_EQ (curveEditor.getMouseCursor(), juce::MouseCursor (c.cursor));
        EXPECT_EQ (bar.getLitBrush(), c.brush);
    }
    EXPECT_EQ (reports, 4);
    EXPECT_EQ (stored (1, "_brush"), BrushMode::free);

    // a zoom change lights point editing for the layout, and the refresh
    // after it the stored brush again
    editor->setGuiScale (4);
    EXPECT_EQ (bar.getLitBrush(), BrushMode::triangle);
}

// A code the choices have no item for (a newer or damaged preset) shows no
// selection and stays stored; a missing brush lights no button and paints as
// the square brush does. No refresh writes anything back, also when the
// loaded state holds its codes as doubles.
TEST_F (CurvePanelTest, UnknownCodesShowNothingAndAreNeverOverwritten)
{
    nlohmann::json document;
    processor.stateToJson (document);
    auto& m = document["non_audio"]["misc"];
    m["mseg1_run"] = 70;
    m["mseg1_bi"] = 3;
    m["mseg1_timemode"] = TimeMode::beatTwoThirds; // the runtime knows it, the choice does not
    m["mseg2_run"] = RunMode::keyGate;
    m["mseg2_bi"] = Polarity::bipolar;
    m["mseg2_timemode"] = TimeMode::hertz;
    m["mseg2_brush"] = BrushMode::ramp;
    processor.loadStateFromJson (document);
    misc().removeProperty (ids::curve (3, "_brush"), nullptr);

    MiscWrites writes (misc());
    editor->refreshFromState();
    drainMessages();
    EXPECT_TRUE (writes.keys.isEmpty()) << writes.keys.joinIntoString (" ");

    auto& p1 = panel (1);
    for (auto* choice : { &p1.getRunModeChoice(), &p1.getPolarityChoice(), &p1.getSideBar().getTimeModeChoice() })
    {
        EXPECT_EQ (choice->getSelectedId(), 0);
        EXPECT_EQ (choice->getText(), "");
        // a chevron cannot step from nothing onto a code of its own making
        step (*choice, true);
        EXPECT_EQ (choice->getSelectedId(), 0);
    }
    EXPECT_EQ (stored (1, "_run"), 70);
    EXPECT_EQ (stored (1, "_bi"), 3);
    EXPECT_EQ (stored (1, "_timemode"), TimeMode::beatTwoThirds);
    EXPECT_FALSE (p1.getCurveEditor().isBipolar());      // as the runtime: only 1 is bipolar
    EXPECT_TRUE (p1.getSideBar().getBeatKnob().isVisible()); // as the runtime: beat-synced

    auto& p2 = panel (2);
    EXPECT_EQ (p2.getRunModeChoice().getText(), "KEY GATE");
    EXPECT_EQ (p2.getPolarityChoice().getText(), "BIPOLAR");
    EXPECT_TRUE (p2.getCurveEditor().isBipolar());
    EXPECT_TRUE (p2.getSideBar().getRateKnob().isVisible());
    EXPECT_EQ (p2.getTopBar().getLitBrush(), BrushMode::ramp);
    EXPECT_EQ (p2.getCurveEditor().getBrushMode(), BrushMode::ramp);

    auto& p3 = panel (3);
    EXPECT_EQ (p3.getTopBar().getLitBrush(), 0);
    EXPECT_EQ (p3.getCurveEditor().getBrushMode(), 0);
    EXPECT_EQ (p3.getCurveEditor().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
    EXPECT_FALSE (misc().hasProperty (ids::curve (3, "_brush")));
    // a later choice still works
    step (p1.getRunModeChoice(), true);
    EXPECT_EQ (stored (1, "_run"), 70);
    p1.getRunModeChoice().setSelectedId (RunMode::keyTrig, juce::sendNotificationAsync);
    drainMessages();
    EXPECT_EQ (stored (1, "_run"), RunMode::keyTrig);
}

// A change message the refresh queued must not write its code over a state
// loaded before the message runs.
TEST_F (CurvePanelTest, ARefreshsChangeMessageNeverWritesOverALaterLoad)
{
    nlohmann::json document;
    processor.stateToJson (document);
    document["non_audio"]["misc"]["mseg1_run"] = RunMode::keyTrig;
    processor.loadStateFromJson (document); // refreshes: the choice's change message is queued

    // as a host's state load on its own thread: applied before the queued
    // message runs, the editor refreshed later
    processor.parameters.state.getChildWithName (ids::misc).setProperty (ids::curve (1, "_run"), (double) RunMode::keyGate, nullptr);
    drainMessages();
    EXPECT_EQ (stored (1, "_run"), RunMode::keyGate);
}

// SYNC TO TRACK with a modulated rate warns: the caption and the choice turn
// to the warning colour and the bubble shows at once; it follows the mouse
// over the choice while the warning lasts, and goes with the modulation or
// another run mode. Scale modulation and other run modes never warn.
TEST_F (CurvePanelTest, SyncWarningFollowsRunModeAndRateModulation)
{
    section().selectCurve (2);
    auto& p = panel (2);
    auto& side = p.getSideBar();
    auto& bubble = p.getWarningBubble();
    auto& choice = p.getRunModeChoice();
    const auto warned = [&] { return p.isSyncWarningOn() && p.getCaption ("RUN MODE").isWarning(); };
    const auto hover = [&] (bool enter)
    {
        const auto e = synthetic::mouseEvent (choice, { 2.0f, 2.0f }, { 2.0f, 2.0f }, {});
        enter ? choice.mouseEnter (e) : choice.mouseExit (e);
    };
    ASSERT_EQ (stored (2, "_run"), RunMode::syncToTrack);

    assignWithKnob (ModSource::curve1, side.getScaleKnob());
    EXPECT_FALSE (warned());
    EXPECT_FALSE (bubble.isVisible());

    side.getTimeModeChoice().setSelectedId (TimeMode::hertz, juce::sendNotificationSync);
    assignWithKnob (ModSource::curve3, side.getRateKnob());
    EXPECT_TRUE (warned());
    EXPECT_TRUE (bubble.isVisible());
    // leaving the knob hides the bubble, the warning stays
    side.getRateKnob().mouseExit (synthetic::mouseEvent (side.getRateKnob(), {}, {}, {}));
    EXPECT_FALSE (bubble.isVisible());
    hover (true);
    EXPECT_TRUE (bubble.isVisible());
    hover (false);
    EXPECT_FALSE (bubble.isVisible());
    // the other panels know nothing of it
    EXPECT_FALSE (panel (1).isSyncWarningOn());

    step (choice, true); // FREE RUNNING
    EXPECT_FALSE (warned());
    hover (true);
    EXPECT_FALSE (bubble.isVisible());
    step (choice, false); // SYNC TO TRACK again
    EXPECT_TRUE (warned());
    EXPECT_TRUE (bubble.isVisible());

    // removed from the knob's menu: "Clear modulation Curve 3"
    auto& rate = side.getRateKnob();
    rate.handleModulationMenuResult (ModulatableKnob::MenuIds::clearBase, processor.modulationManager.getSources (ModDest::curve2Rate));
    EXPECT_FALSE (warned());
    EXPECT_FALSE (bubble.isVisible());

    // a loaded state that makes the warning apply shows it: the refresh
    // checks again
    nlohmann::json document;
    processor.stateToJson (document);
    document["modulation"] = nlohmann::json::array ({ { { "src", ModSource::stereo }, { "dst", ModDest::curve2Rate }, { "amount", 0.3 } } });
    processor.loadStateFromJson (document);
    drainMessages();
    EXPECT_TRUE (warned());
    EXPECT_TRUE (bubble.isVisible());
}

// A warned curve shows its bubble again whenever it is shown again or
// refreshed, whichever knob (rate or beat) its time mode shows, not only when
// the rate's modulated flag changes; a curve without the warning never does.
TEST_F (CurvePanelTest, AWarnedCurveShowsItsBubbleWheneverItIsShownAgain)
{
    nlohmann::json document;
    processor.stateToJson (document);
    document["non_audio"]["misc"]["mseg2_run"] = RunMode::syncToTrack;
    document["modulation"] = nlohmann::json::array ({ { { "src", ModSource::stereo }, { "dst", ModDest::curve2Rate }, { "amount", 0.3 } } });
    processor.loadStateFromJson (document);
    drainMessages();

    auto& p = panel (2);
    auto& bubble = p.getWarningBubble();
    const auto clickTab = [&] (int curve)
    {
        auto& tab = section().getCurveSelector (curve - 1);
        synthetic::click (tab, tab.getContentArea().getCentre().toFloat());
        drainMessages();
    };
    // the pointer leaves the bubble, as a user moving on does
    const auto hideBubble = [&]
    {
        bubble.mouseExit (synthetic::mouseEvent (bubble, {}, {}, {}));
        ASSERT_FALSE (bubble.isVisible());
    };

    for (int timeMode : { TimeMode::hertz, TimeMode::beat })
    {
        SCOPED_TRACE (timeMode);
        clickTab (2);
        p.getSideBar().getTimeModeChoice().setSelectedId (timeMode, juce::sendNotificationSync);
        ASSERT_TRUE (p.isSyncWarningOn());

        hideBubble();
        clickTab (1);
        EXPECT_FALSE (panel (1).getWarningBubble().isVisible());
        clickTab (2);
        EXPECT_TRUE (p.isVisible());
        EXPECT_TRUE (bubble.isVisible());

        // the same tab once more, and the editor's refresh (preset load, zoom)
        hideBubble();
        clickTab (2);
        EXPECT_TRUE (bubble.isVisible());
        hideBubble();
        editor->refreshFromState();
        drainMessages();
        EXPECT_TRUE (bubble.isVisible());
    }

    // another run mode: neither a tab nor a refresh shows it
    p.getRunModeChoice().setSelectedId (RunMode::freeRunning, juce::sendNotificationSync);
    EXPECT_FALSE (bubble.isVisible());
    clickTab (1);
    clickTab (2);
    editor->refreshFromState();
    drainMessages();
    EXPECT_FALSE (p.isSyncWarningOn());
    EXPECT_FALSE (bubble.isVisible());
}

// The beat knob's bubble names the note length of each whole beat value.
TEST (BeatDivisionName, NamesEveryWholeBeatValueAndNothingBetween)
{
    struct Case
    {
        double value;
        const char* name;
    };
    for (const auto& c : { Case { 7.0, "4/4" }, Case { 16.0, "1/32" }, Case { 1.0, "64/4" }, Case { 10.05, "3/8" },
                           Case { 11.95, "3/16" }, Case { 12.5, "" }, Case { 0.5, "" }, Case { 16.1, "" } })
        EXPECT_EQ (getBeatDivisionName (c.value), c.name) << c.value;
}

// The knobs' bubbles speak the parameters' units.
TEST_F (CurvePanelTest, KnobBubblesShowRateBeatAndScale)
{
    auto& side = panel (1).getSideBar();
    EXPECT_EQ (side.getRateKnob().getTextFromValue (1.0), "1.000 Hz");
    EXPECT_EQ (side.getBeatKnob().getTextFromValue (7.0), "4/4");
    EXPECT_EQ (side.getScaleKnob().getTextFromValue (0.5), "0.50 x");
    EXPECT_EQ (side.getBeatKnob().getNumGuides(), 16);
}

// In modulation-edit mode the panel's curtain dims all but the side bar and
// the bubble, which lie in front of it; the side bar's own curtain never
// comes down, and leaving the mode lifts every curtain of the panel.
TEST_F (CurvePanelTest, EditModeLeavesTheSideBarUsable)
{
    auto& p = panel (1);
    const auto depth = [&p] (juce::Component& c) { return p.getIndexOfChildComponent (&c); };
    const int curtain = depth (p.getCurtain());
    EXPECT_GT (depth (p.getSideBar()), curtain);
    EXPECT_GT (depth (p.getWarningBubble()), curtain);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.getTopBar(), &p.getCurveEditor(), &p.getRunModeChoice(),
                                                                        &p.getPolarityChoice(), &p.getSmoothControl(), &p.getGridControl(),
                                                                        &p.getCaption ("RUN MODE"), &p.getCaption ("STEREO") })
        EXPECT_LT (depth (*c), curtain) << typeid (*c).name();

    editor->enterModulationEditMode (ModSource::curve1);
    EXPECT_TRUE (p.isCurtainShown());
    EXPECT_FALSE (p.getSideBar().isCurtainShown());
    EXPECT_FALSE (p.getTopBar().isCurtainShown());
    EXPECT_EQ (p.getCurtain().getHintText(), MSEGComponent::hintText);
    // what is under the pointer: the knob in front, the editor dimmed
    const auto at = [&p] (juce::Component& c) { return p.getComponentAt (p.getLocalArea (&c, c.getLocalBounds()).getCentre()); };
    EXPECT_EQ (at (p.getSideBar().getScaleKnob()), &p.getSideBar().getScaleKnob());
    EXPECT_EQ (at (p.getCurveEditor()), &p.getCurtain());

    p.getTopBar().showCurtain();
    editor->exitModulationEditMode();
    EXPECT_FALSE (p.isCurtainShown());
    EXPECT_FALSE (p.getTopBar().isCurtainShown());
}

// The tabs: the digit in the upper part of a curve tab, the handle in the
// lower half, the stereo tab's handle over its whole shrunk content area;
// the digit in the curve's colour while selected or hovered.
TEST_F (CurvePanelTest, TabsPlaceTheirHandlesAndColourTheirLabels)
{
    // zoom 8: a curve tab is 56 x 104: content (7, 5, 41, 88), less 4 at the top and the bottom
    auto& tab = section().getCurveSelector (0);
    EXPECT_EQ (tab.getContentArea(), juce::Rectangle<int> (7, 9, 41, 40));
    EXPECT_EQ (tab.getDragTrigger().getBounds(), juce::Rectangle<int> (7, 49, 41, 40));
    // the stereo tab is 56 x 56: content (7, 5, 41, 44), less 2 at the top and the bottom
    auto& stereo = section().getStereoSelector();
    EXPECT_EQ (stereo.getDragTrigger().getBounds(), juce::Rectangle<int> (7, 7, 41, 40));

    auto& theme = ColorThemeManager::getInstance();
    const auto inactive = theme.getColour ("Buttons", "Selector Inactive");
    section().selectCurve (1);
    auto& other = section().getCurveSelector (2);
    EXPECT_EQ (tab.getLabelColour(), theme.getColour ("MSEG", "Points1"));
    EXPECT_EQ (other.getLabelColour(), inactive);
    const auto e = synthetic::mouseEvent (other, {}, {}, {});
    other.mouseEnter (e);
    EXPECT_EQ (other.getLabelColour(), theme.getColour ("MSEG", "Points3"));
    other.mouseExit (e);
    EXPECT_EQ (other.getLabelColour(), inactive);

    // What a tab draws over its picture: the digit in the label's colour,
    // inside the label's area. A tab without pictures shows it alone.
    ModulationSelectorComponent probe (*editor, processor.parameters, "3", ModSource::curve3, "none", "none");
    probe.setContentArea (0.13f, 0.065f, 0.87f, 0.915f);
    probe.setBounds (0, 0, 56, 104);
    probe.updateColours ("3");
    for (bool selected : { true, false })
    {
        probe.setSelected (selected);
        const auto picture = uitest::snapshot (probe);
        EXPECT_TRUE (probe.getContentArea().contains (uitest::inkBounds (picture)));
        EXPECT_FALSE (uitest::boundsWhere (picture, uitest::opaqueNear (probe.getLabelColour(), 30)).isEmpty()) << selected;
    }
}

// The bubble: its fixed text fitted on at most five lines inside its
// margin, square corners, and gone when the pointer leaves it.
TEST (WarningBubble, DrawsItsTextInsideSquareCornersAndHidesOnExit)
{
    TempAppDataFolder appData;
    WarningTooltip bubble;
    EXPECT_FALSE (bubble.isVisible());
    bubble.updateColours();
    bubble.setBounds (0, 0, 240, 96); // zoom 8
    const auto picture = uitest::snapshot (bubble);

    // corner: the border's core reaches the corner pixel (t = 1.5 px)
    EXPECT_EQ (uitest::pixel (picture, 1, 1), bubble.getBorderColour());
    EXPECT_EQ (uitest::pixel (picture, 120, 3), bubble.getBackgroundColour());

    const auto text = uitest::boundsWhere (picture, uitest::opaqueNear (bubble.getTextColour(), 40));
    const int margin = (int) (0.07f * 96);
    EXPECT_TRUE (bubble.getLocalBounds().reduced (margin).contains (text)) << text.toString();
    // five lines of text at 0.15 of the height fill most of it
    EXPECT_GT (text.getHeight(), 96 / 2);

    bubble.setVisible (true);
    bubble.mouseExit (synthetic::mouseEvent (bubble, {}, {}, {}));
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_TRUE (WarningTooltip::getWarningText().startsWith ("You're modulating the speed while using \"Run Mode: Sync to Track\". "));
}

// Pictures of the lower half, with a warning showing, for a person to look at.
TEST_F (CurvePanelTest, PreviewsOfTheModulationSection)
{
    section().selectCurve (2);
    auto& side = panel (2).getSideBar();
    side.getTimeModeChoice().setSelectedId (TimeMode::hertz, juce::sendNotificationSync);
    assignWithKnob (ModSource::curve1, side.getRateKnob());
    synthetic::click (*panel (2).getTopBar().findButton (BrushMode::square), { 3.0f, 3.0f });
    for (int step : { 4, 8 })
    {
        editor->setGuiScale (step);
        drainMessages();
        panel (2).checkSyncWarning (true);
        const auto image = editor->createComponentSnapshot (section().getBounds(), true, 1.0f);
        EXPECT_EQ (image.getWidth(), 144 * step);
        uitest::savePreview (image, "modulation_section_" + juce::String (step));
    }
}

} // namespace

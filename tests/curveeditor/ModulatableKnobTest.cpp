#include "ModulationEditorFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "support/MenuText.h"
#include "support/MessagePump.h"
#include "support/UiTestKit.h"
#include "ui/theme/ColorThemeManager.h"

#include <cmath>
#include <optional>

using namespace brlg;

namespace
{

class ModulatableKnobTest : public ModulationEditorTest
{
protected:
    // A press at y, a vertical drag to y - up, a release there, in the middle of the knob.
    void dragUp (ModulatableKnob& k, int up, int y = 100)
    {
        const auto x = (float) k.getWidth() / 2.0f;
        synthetic::drag (k, { x, (float) y }, { x, (float) (y - up) });
    }

    // the assignments as a document holds them, pushed to the knobs as a load does
    void assign (const nlohmann::json& list)
    {
        manager().fromJson (list);
        editor->getKnobRegistry().updateModulatedStates();
    }

    void rightClick (ModulatableKnob& k) { synthetic::click (k, { 20.0f, 20.0f }, rightButton); }
};

// In edit mode a vertical drag sets the depth from the edit source: start +
// pixels up / (zoom step x 33.333333), unclamped, written into the one
// assignment of the pair. The slider itself does not move, and the release
// ends edit mode for every knob.
TEST_F (ModulatableKnobTest, EditModeDragSetsTheDepthByTheZoomedDragLaw)
{
    struct Case
    {
        int step;
        std::optional<float> start;
        int up;
        float amount;
    };
    const Case cases[] = {
        { 4, std::nullopt, 400, 3.0f },    // 400 / 133.33: three full ranges, not clamped to 1
        { 8, std::nullopt, 400, 1.5f },    // 400 / 266.67
        { 12, 0.5f, -100, 0.25f },         // 0.5 - 100 / 400
        { 4, 0.25f, -400, -2.75f },        // 0.25 - 3, below -1
    };

    auto& k = knob (ModDest::filter1Freq);
    auto* frequency = processor.parameters.getParameter (ids::filter (1, "_freq"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        editor->setGuiScale (c.step);
        assign (c.start ? nlohmann::json::array ({ entry (ModSource::curve1, ModDest::filter1Freq, *c.start) })
                        : nlohmann::json::array());
        const auto before = frequency->getValue();

        editor->enterModulationEditMode (ModSource::curve1);
        dragUp (k, c.up);

        const auto list = modulations();
        ASSERT_EQ (list.size(), 1u);
        EXPECT_EQ (list[0]["src"], ModSource::curve1);
        EXPECT_EQ (list[0]["dst"], ModDest::filter1Freq);
        EXPECT_FLOAT_EQ (list[0]["amount"].get<float>(), c.amount);
        EXPECT_EQ (frequency->getValue(), before) << "the slider never saw the drag";
        EXPECT_TRUE (k.isModulated());
        EXPECT_FALSE (anyKnobInEditMode());
    }
}

// A press without movement, with any button, creates the assignment at 0,
// marks the knob modulated with its indicator running at 60 Hz (16 ms), tells
// the owner, and its release ends edit mode without retiring the curtain hint.
TEST_F (ModulatableKnobTest, APressInEditModeCreatesTheAssignmentAtZero)
{
    for (auto button : { synthetic::leftButton, rightButton })
    {
        assign (nlohmann::json::array());
        auto& k = knob (ModDest::filter2Pan);
        ASSERT_FALSE (k.isModulated());
        ASSERT_EQ (k.getIndicatorPeriod(), 0);
        int changes = 0;
        k.onModulationChanged = [&changes] { ++changes; };

        editor->enterModulationEditMode (ModSource::stereo);
        synthetic::click (k, { 30.0f, 30.0f }, button);

        EXPECT_EQ (modulations(), nlohmann::json::array ({ entry (ModSource::stereo, ModDest::filter2Pan, 0.0f) }));
        EXPECT_TRUE (k.isModulated());
        EXPECT_EQ (k.getIndicatorPeriod(), 16);
        EXPECT_EQ (changes, 1);
        EXPECT_FALSE (anyKnobInEditMode());
        EXPECT_FALSE (MainConfig::getInstance().getWasModulated());
        EXPECT_TRUE (dialogs.menusShown().empty()) << "a right press in edit mode opens no menu";
        // the counter goes with this round; the next round's load must not reach it
        k.onModulationChanged = [] {};
    }
    EXPECT_FLOAT_EQ (ModulatableKnob::indicatorRateForHost (true), 15.0f);
}

// The first drag that moves a depth by more than 0.2 sets was_modulated and
// saves the settings; later ones do not save again. At zoom 4, 0.2 is 26.67 px.
TEST_F (ModulatableKnobTest, OnlyARealDragRetiresTheHintAndSavesOnce)
{
    editor->setGuiScale (4);
    auto& k = knob (ModDest::filter1Res);
    const auto dragOnce = [&] (int up)
    {
        editor->enterModulationEditMode (ModSource::curve3);
        dragUp (k, up);
    };

    dragOnce (26);  // 0.195
    dragOnce (-26);
    EXPECT_FALSE (MainConfig::getInstance().getWasModulated());
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("<was_modulated data=\"0\"/>"));

    dragOnce (-27);  // 0.2025 downwards
    EXPECT_TRUE (MainConfig::getInstance().getWasModulated());
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("<was_modulated data=\"1\"/>"));

    ASSERT_TRUE (settingsFile().deleteFile());
    dragOnce (200);
    EXPECT_FALSE (settingsFile().exists()) << "saved only the first time";
}

// The right-click menu lists the destination's sources in the manager's
// order: edit items, clear items, and "Clear all" only for two or more.
// Each choice does to the assignment list what it says and no more.
TEST_F (ModulatableKnobTest, MenuEditsAndClearsTheDestinationsAssignments)
{
    const auto curve2 = entry (ModSource::curve2, ModDest::filter1Freq, 0.5f);
    const auto stereo = entry (ModSource::stereo, ModDest::filter1Freq, -0.25f);
    const auto elsewhere = entry (ModSource::curve2, ModDest::filter2Res, 0.125f);
    const auto two = nlohmann::json::array ({ curve2, elsewhere, stereo });
    const auto one = nlohmann::json::array ({ entry (ModSource::curve1, ModDest::filter1Freq, 0.5f) });

    const std::string twoMenu = "10000 Edit modulation Curve 2 | 10001 Edit modulation Stereo | --- | "
                                "20000 Clear modulation Curve 2 | 20001 Clear modulation Stereo | --- | "
                                "30000 Clear all modulations";
    const std::string oneMenu = "10000 Edit modulation Curve 1 | --- | 20000 Clear modulation Curve 1";

    struct Case
    {
        nlohmann::json start;
        int id;
        nlohmann::json after;
        bool modulated;
        int editSource;  // ModSource::none: edit mode stays off
    };
    const Case cases[] = {
        { two, 0, two, true, ModSource::none },
        { two, 10000, two, true, ModSource::curve2 },
        { two, 10001, two, true, ModSource::stereo },
        { two, 20000, nlohmann::json::array ({ elsewhere, stereo }), true, ModSource::none },
        { two, 20001, nlohmann::json::array ({ curve2, elsewhere }), true, ModSource::none },
        { two, 30000, nlohmann::json::array ({ elsewhere }), false, ModSource::none },
        { one, 20000, nlohmann::json::array(), false, ModSource::none },
        { one, 30000, one, true, ModSource::none },  // not in this menu
    };

    auto& k = knob (ModDest::filter1Freq);
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (std::to_string (c.id) + " of " + c.start.dump());
        editor->exitModulationEditMode();
        assign (c.start);

        rightClick (k);
        ASSERT_EQ (dialogs.menusShown().size(), i + 1);
        EXPECT_EQ (describeMenu (dialogs.menusShown().back().menu), c.start.size() == 3 ? twoMenu : oneMenu);
        dialogs.chooseInMenu (i, c.id);

        EXPECT_EQ (modulations(), c.after);
        EXPECT_EQ (k.isModulated(), c.modulated);
        EXPECT_EQ (k.getIndicatorPeriod(), c.modulated ? 16 : 0);
        EXPECT_EQ (anyKnobInEditMode(), c.editSource != ModSource::none);
        if (c.editSource != ModSource::none)
        {
            for (auto* other : editor->getKnobRegistry().getKnobs())
                EXPECT_EQ (other->getEditSource(), c.editSource);
        }
    }
}

// Without an assignment a right press is the slider's: no menu. A menu whose
// knob is gone by the time it is answered (the editor closed) does nothing.
TEST_F (ModulatableKnobTest, NoMenuWithoutAssignmentsAndNoActionAfterTheKnobDied)
{
    rightClick (knob (ModDest::filter1Drive));
    EXPECT_TRUE (dialogs.menusShown().empty());

    const auto list = nlohmann::json::array ({ entry (ModSource::curve4, ModDest::filter1Drive, 0.5f),
                                               entry (ModSource::curve1, ModDest::filter1Drive, 0.5f) });
    assign (list);
    rightClick (knob (ModDest::filter1Drive));
    ASSERT_EQ (dialogs.menusShown().size(), 1u);

    closeEditor();
    dialogs.chooseInMenu (0, 30000);
    EXPECT_EQ (modulations(), list);
}

//==============================================================================
// A big knob drawn alone at zoom 12 (156 x 168 px), value in the middle of
// 0..1, without tick marks, so that the pixels on its rings are the arcs'.
class ModulatableKnobPaintTest : public ModulatableKnobTest
{
protected:
    ModulatableKnobPaintTest()
    {
        k.setModulationManager (&manager());
        k.updateColours();
        k.setNumGuides (0);
        k.setRange (0.0, 1.0);
        k.setValue (0.5);
        k.setBounds (0, 0, 156, 168);
    }

    // the pixel on a ring of radius r at the angle of a proportion of the range
    juce::Colour at (const juce::Image& image, float radius, double proportion)
    {
        const auto angle = Knob::startAngle + (float) proportion * (Knob::endAngle - Knob::startAngle);
        const auto c = k.getKnobCentre();
        return image.getPixelAt (juce::roundToInt (c.x + radius * std::sin (angle)),
                                 juce::roundToInt (c.y - radius * std::cos (angle)));
    }

    static juce::Colour theme (const char* key) { return ColorThemeManager::getInstance().getColour ("Knobs", key); }

    // colour within a few steps per channel, alpha as given (0: nothing drawn)
    static void expectColour (juce::Colour pixel, juce::Colour colour, int alpha, const std::string& where)
    {
        SCOPED_TRACE (where + " " + pixel.toDisplayString (true).toStdString());
        EXPECT_NEAR (pixel.getAlpha(), alpha, 12);
        if (alpha == 0)
            return;
        EXPECT_NEAR (pixel.getRed(), colour.getRed(), 12);
        EXPECT_NEAR (pixel.getGreen(), colour.getGreen(), 12);
        EXPECT_NEAR (pixel.getBlue(), colour.getBlue(), 12);
    }

    ModulatableKnob k { ModDest::filter1Freq, *editor, true };
    const float depthRadius = 156 * 0.3f * 1.225f;
    const float liveRadius = 0.32f * 156;
};

// In edit mode the ring shows the edit source's depth from the knob's value:
// mirrored at alpha 0x66 for a bipolar curve, one-sided for a unipolar one
// and for Stereo (which draws in the second indicator colour), and stopping
// at the end of the rotary range however large the amount.
TEST_F (ModulatableKnobPaintTest, DepthRingShowsTheEditSourcesAmount)
{
    processor.miscTree.setProperty (ids::curve (1, "_bi"), Polarity::bipolar, nullptr);
    processor.miscTree.setProperty (ids::curve (2, "_bi"), Polarity::unipolar, nullptr);
    const auto modIndicator = theme ("Mod Indicator"), modIndicator2 = theme ("Mod Indicator2");
    ASSERT_NE (modIndicator, modIndicator2);

    struct Probe
    {
        double proportion;
        juce::Colour colour;
        int alpha;
    };
    struct Case
    {
        int source;
        float amount;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        { ModSource::curve1, 0.2f, { { 0.6, modIndicator, 255 }, { 0.4, modIndicator, 0x66 }, { 0.8, {}, 0 } } },
        { ModSource::curve2, 0.2f, { { 0.6, modIndicator, 255 }, { 0.4, {}, 0 } } },
        { ModSource::stereo, 0.2f, { { 0.6, modIndicator2, 255 }, { 0.4, {}, 0 } } },
        { ModSource::curve2, -0.2f, { { 0.4, modIndicator, 255 }, { 0.6, {}, 0 } } },
        // 3 ranges up: to the top end and no further (1.1 lies in the gap at the bottom)
        { ModSource::curve2, 3.0f, { { 0.98, modIndicator, 255 }, { 1.1, {}, 0 }, { 0.4, {}, 0 } } },
        { ModSource::curve1, 3.0f, { { 0.02, modIndicator, 0x66 }, { -0.1, {}, 0 } } },
    };

    for (const auto& c : cases)
    {
        assign (nlohmann::json::array ({ entry (c.source, ModDest::filter1Freq, c.amount) }));
        k.enterModulationEditMode (c.source);
        const auto image = uitest::snapshot (k);
        for (const auto& p : c.probes)
            expectColour (at (image, depthRadius, p.proportion), p.colour, p.alpha,
                          std::to_string (c.source) + " x " + std::to_string (c.amount) + " at " + std::to_string (p.proportion));
    }

    // out of edit mode, or with no assignment of the edit source, no ring
    k.exitModulationEditMode();
    EXPECT_TRUE (uitest::inkBounds (uitest::snapshot (k)).isEmpty());
    k.enterModulationEditMode (ModSource::curve4);
    EXPECT_TRUE (uitest::inkBounds (uitest::snapshot (k)).isEmpty());
}

// While modulated the knob draws the live values: one arc when both channels
// agree, else two with the one nearer the knob's value on top; values beyond
// the range stop at its end; dimmed arcs are translucent; without display
// values there is nothing to draw.
TEST_F (ModulatableKnobPaintTest, LiveArcsShowBothChannelsNearerOnTop)
{
    const auto left = theme ("Mod Indicator"), right = theme ("Mod Indicator2");
    std::atomic<float> l { 0.0f }, r { 0.0f };
    k.setModulatedValuePointers (&l, &r);
    k.setModulated (true);

    struct Probe
    {
        double proportion;
        juce::Colour colour;
        int alpha;
    };
    struct Case
    {
        float l, r;
        bool dimmed;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        { 0.8f, 0.8f, false, { { 0.7, left, 255 }, { 0.3, {}, 0 } } },
        { 0.8f, 0.7f, false, { { 0.6, right, 255 }, { 0.75, left, 255 } } },   // right nearer: on top
        { 0.7f, 0.8f, false, { { 0.6, left, 255 }, { 0.75, right, 255 } } },   // left nearer: on top
        { 0.2f, 0.8f, false, { { 0.35, left, 255 }, { 0.65, right, 255 } } },  // either side of the value
        { 0.3f, 0.2f, false, { { 0.4, left, 255 }, { 0.25, right, 255 } } },
        { 5.0f, 5.0f, false, { { 0.98, left, 255 }, { 1.1, {}, 0 } } },       // beyond the range: to its end
        { -5.0f, -5.0f, false, { { 0.02, left, 255 }, { -0.1, {}, 0 } } },
        { 0.8f, 0.2f, true, { { 0.7, left, 0x8C }, { 0.3, right, 0x8C } } },
    };

    for (const auto& c : cases)
    {
        l = c.l;
        r = c.r;
        k.setDimmed (c.dimmed);
        const auto image = uitest::snapshot (k);
        for (const auto& p : c.probes)
            expectColour (at (image, liveRadius, p.proportion), p.colour, p.alpha,
                          std::to_string (c.l) + " / " + std::to_string (c.r) + " at " + std::to_string (p.proportion));
    }

    // the knob picture is drawn last: an opaque frame over the whole knob hides every ring
    k.enterModulationEditMode (ModSource::curve1);
    assign (nlohmann::json::array ({ entry (ModSource::curve1, ModDest::filter1Freq, 0.5f) }));
    juce::Image opaque (juce::Image::ARGB, 156, 168 * Knob::numFrames, true);
    opaque.clear (opaque.getBounds(), juce::Colours::white);
    k.setStripImage (opaque, 0);
    EXPECT_EQ (uitest::countColour (uitest::snapshot (k), juce::Colours::white), 156 * 168);
    k.setStripImage ({}, 0);
    k.exitModulationEditMode();

    // no display values yet: nothing to read, nothing drawn
    k.setModulatedValuePointers (nullptr, &r);
    EXPECT_TRUE (uitest::inkBounds (uitest::snapshot (k)).isEmpty());
    k.setModulatedValuePointers (&l, &r);
    k.setModulated (false);
    EXPECT_TRUE (uitest::inkBounds (uitest::snapshot (k)).isEmpty());
}

// The indicator timer repaints the knob while its live values move and not
// while they rest: every repaint of a knob costs the editor a whole frame, so
// a modulated knob with the transport stopped must cost nothing. Seen on a
// window of the knob's own, by a transparent child painted with it.
TEST_F (ModulatableKnobPaintTest, IndicatorRepaintsOnlyWhileTheLiveValuesMove)
{
    struct PaintCounter : juce::Component
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    } counter;
    counter.setInterceptsMouseClicks (false, false);
    k.addAndMakeVisible (counter);
    counter.setBounds (k.getLocalBounds());

    std::atomic<float> l { 0.3f }, r { 0.3f };
    k.setModulatedValuePointers (&l, &r);
    k.setModulated (true);
    k.addToDesktop (0);
    k.setVisible (true);
    const auto pumpFor = [] (int ms) { pumpMessagesUntil ([] { return false; }, ms); };

    pumpFor (300); // shown, first tick drawn
    const auto atRest = counter.paints;
    ASSERT_GT (atRest, 0) << "the window was never painted";
    pumpFor (300); // some 18 ticks
    EXPECT_EQ (counter.paints, atRest) << "values at rest: no repaint";

    r = 0.4f;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return counter.paints > atRest; }, 1000)) << "a moved value is drawn";

    k.removeFromDesktop();
    k.setModulated (false);
    k.setModulatedValuePointers (nullptr, nullptr);
}

//==============================================================================
// Big and small knobs with their pictures and tick marks at zoom 4 and 12,
// for a person to look at (previews/modulatable_knobs_<step>.png beside the
// test program): depth rings of a bipolar curve, of Stereo and of an amount
// beyond the range, live arcs of equal and of split channels, and a dimmed
// knob. None of the colours they read may be missing from the theme.
TEST_F (ModulatableKnobTest, PreviewSheets)
{
    processor.miscTree.setProperty (ids::curve (1, "_bi"), Polarity::bipolar, nullptr);
    processor.miscTree.setProperty (ids::curve (2, "_bi"), Polarity::unipolar, nullptr);
    assign (nlohmann::json::array ({ entry (ModSource::curve1, ModDest::filter1Freq, 0.3f),
                                     entry (ModSource::stereo, ModDest::filter1Res, -0.2f),
                                     entry (ModSource::curve2, ModDest::filter1Drive, 2.0f) }));
    std::atomic<float> same { 0.75f }, low { 0.2f }, high { 0.6f };

    struct Shown
    {
        int destination;
        bool big;
        int editSource;  // ModSource::none: not in edit mode
        const std::atomic<float>* left;
        const std::atomic<float>* right;
        bool dimmed;
    };
    const Shown shown[] = {
        { ModDest::filter1Freq, true, ModSource::curve1, nullptr, nullptr, false },
        { ModDest::filter1Res, true, ModSource::stereo, nullptr, nullptr, false },
        { ModDest::filter1Drive, true, ModSource::curve2, nullptr, nullptr, false },
        { ModDest::filter1Freq, true, ModSource::none, &same, &same, false },
        { ModDest::filter1Freq, false, ModSource::none, &low, &high, false },
        { ModDest::filter1Freq, true, ModSource::none, &high, &low, true },
    };

    for (int step : { 4, 12 })
    {
        editor->setGuiScale (step);
        juce::Image sheet (juce::Image::ARGB, 16 * step * (int) std::size (shown), 16 * step, true);
        juce::Graphics g (sheet);
        g.fillAll (ColorThemeManager::getInstance().getColour ("Main", "Background"));

        for (size_t i = 0; i < std::size (shown); ++i)
        {
            const auto& s = shown[i];
            ModulatableKnob k (s.destination, *editor, s.big);
            k.setModulationManager (&manager());
            k.updateColours();
            k.setRange (0.0, 1.0);
            k.setValue (0.45);
            k.setBounds (editor->getLayout().getBounds (s.big ? "FilterFreq" : "FilterVol", true));
            k.loadStripImage();
            k.setModulatedValuePointers (s.left, s.right);
            k.updateModulated();
            k.setDimmed (s.dimmed);
            if (s.editSource != ModSource::none)
                k.enterModulationEditMode (s.editSource);

            const auto image = uitest::snapshot (k);
            g.drawImageAt (image, 16 * step * (int) i + step, step);
        }
        uitest::savePreview (sheet, "modulatable_knobs_" + juce::String (step));
    }
    EXPECT_EQ (dialogs.count(), 0u) << "a colour missing from the theme";
}

} // namespace

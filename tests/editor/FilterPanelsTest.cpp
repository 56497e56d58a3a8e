#include "editor/QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "support/FakeDialogs.h"
#include "support/MenuText.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include "support/TestSignals.h"
#include "support/UiTestKit.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brlg;
using qmtest::setPlain;

namespace
{
// An editor opened in process by a real processor, at zoom 8, with the tour
// already taken so that nothing covers the sections.
class FilterPanelsTest : public ::testing::Test
{
protected:
    QuillmarrowEditor& open()
    {
        MainConfig::getInstance().setTourTaken();
        editor.reset (processor.createEditor());
        auto& e = *static_cast<QuillmarrowEditor*> (editor.get());
        e.setGuiScale (8);
        return e;
    }

    FilterComponent& panel (int index)
    {
        return static_cast<QuillmarrowEditor*> (editor.get())->getProcessingSection().getFilterPanel (index);
    }

    int storedType (const juce::Identifier& key)
    {
        return (int) processor.parameters.state.getChildWithName (ids::filterChild).getProperty (key);
    }

    void choose (FilterComponent& p, int code)
    {
        // as a click on the item does: the menu's change message, at once
        p.getTypeMenu().setSelectedId (code, juce::sendNotificationSync);
    }

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The bubble of each knob shows its parameter's value in the knob's own
// words; the parameter is set as the host sets it, so the knob reads the
// value back through its attachment as a float.
TEST_F (FilterPanelsTest, ValueBubblesReadTheParametersInTheirOwnUnits)
{
    auto& e = open();
    auto& p = panel (1);
    struct Case
    {
        const char* id;
        float value;
        juce::Slider* knob;
        const char* text;
    };
    const Case cases[] = {
        { "fil2_vol", -60.0f, &p.getVolumeKnob(), "-inf dB" },   // clamped to -55
        { "fil2_vol", -54.95f, &p.getVolumeKnob(), "-inf dB" },
        { "fil2_vol", -54.9f, &p.getVolumeKnob(), "-54.90 dB" }, // the threshold itself is a level
        { "fil2_vol", -6.0f, &p.getVolumeKnob(), "-6.00 dB" },
        { "fil2_vol", 15.0f, &p.getVolumeKnob(), "15.00 dB" },
        // position x 16 rounded: 0 and 17 or more read as the first entry
        { "fil2_formant", 0.0f, &p.getFormantKnob(), "---A---" },
        { "fil2_formant", 0.03125f, &p.getFormantKnob(), "--A---I" },
        { "fil2_formant", 0.05f, &p.getFormantKnob(), "--A---I" },
        { "fil2_formant", 0.09375f, &p.getFormantKnob(), "-A---I-" },
        { "fil2_formant", 0.5f, &p.getFormantKnob(), "---O---" },
        { "fil2_formant", 1.0f, &p.getFormantKnob(), "---U---" },
        { "fil2_freq", 1234.56f, &p.getFrequencyKnob (false), "1234.6 Hz" },
        { "fil2_freq", 440.0f, &p.getFrequencyKnob (true), "440.0 Hz" },
        { "fil2_res", 0.5f, &p.getResonanceKnob (false), "0.50" },
        { "fil2_res", 0.126f, &p.getResonanceKnob (true), "0.13" },
        { "fil2_drive", 0.333f, &p.getDriveKnob(), "0.33" },
        { "fil2_pan", -0.25f, &p.getPanKnob(), "-0.25" },
        { "dry_wet", 0.75f, &e.getGlobalSection().getMixKnob(), "0.75" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        setPlain (processor.parameters, c.id, c.value);
        EXPECT_EQ (c.knob->getTextFromValue (c.knob->getValue()), c.text);
    }
    EXPECT_EQ (FilterComponent::vowelText (17.0 / 16.0), "---A---");
}

// The type menu lists every type in its families, with the types' codes as ids.
TEST_F (FilterPanelsTest, TypeMenuListsEveryTypeByFamily)
{
    open();
    EXPECT_EQ (describeMenu (*panel (0).getTypeMenu().getRootMenu()),
               "LOW PASS [10 LOW PASS 24 | 20 LOW PASS 18 | 30 LOW PASS 12 | 40 LOW PASS 6] | "
               "BAND PASS [50 BAND PASS 12 | 60 BAND PASS 12/6 | 70 BAND PASS 6/12 | 80 BAND PASS 6] | "
               "HIGH PASS [90 HIGH PASS 24 | 100 HIGH PASS 18 | 110 HIGH PASS 12 | 120 HIGH PASS 6] | --- | "
               "NOTCH [130 NOTCH A | 140 NOTCH B] | "
               "AllPass [150 ALL PASS 4 | 160 ALL PASS 3 | 170 ALL PASS 2 | 180 ALL PASS 1] | --- | "
               "200 FORMANT | COMB [220 COMB + | 230 COMB -]");
    // the default types of the two slots
    EXPECT_EQ (panel (0).getTypeMenu().getText(), "LOW PASS 24");
    EXPECT_EQ (panel (1).getTypeMenu().getText(), "HIGH PASS 24");
}

// A choice reaches the state tree and the engine and shows the type's
// controls: formant its knob, caption and vowel overlay; comb the knobs that
// show the comb's values; every other type those of the multimode filter.
TEST_F (FilterPanelsTest, ChoosingATypeStoresItAndShowsItsControls)
{
    open();
    auto& p = panel (0);
    struct Case
    {
        int code;
        bool multimode, comb, formant;
    };
    for (const auto& c : { Case { FilterType::formant, false, false, true }, Case { FilterType::combPlus, false, true, false },
                           Case { FilterType::combMinus, false, true, false }, Case { FilterType::bandPass6, true, false, false },
                           Case { FilterType::formant, false, false, true }, Case { FilterType::lowPass24, true, false, false } })
    {
        SCOPED_TRACE (c.code);
        choose (p, c.code);
        EXPECT_EQ (storedType (ids::fil1Type), c.code);
        EXPECT_EQ (processor.getFilterType (0), c.code);
        EXPECT_EQ (p.getFilterType(), c.code);

        EXPECT_EQ (p.getFrequencyKnob (false).isVisible(), c.multimode);
        EXPECT_EQ (p.getResonanceKnob (false).isVisible(), c.multimode);
        EXPECT_EQ (p.getFrequencyKnob (true).isVisible(), c.comb);
        EXPECT_EQ (p.getResonanceKnob (true).isVisible(), c.comb);
        EXPECT_EQ (p.getLabel ("FREQ").isVisible(), ! c.formant);
        EXPECT_EQ (p.getLabel ("RES").isVisible(), ! c.formant);
        EXPECT_EQ (p.getFormantKnob().isVisible(), c.formant);
        EXPECT_EQ (p.getLabel ("FORMANT").isVisible(), c.formant);
        for (const char* always : { "DRIVE", "GAIN", "PAN" })
            EXPECT_TRUE (p.getLabel (always).isVisible()) << always;

        // the panel itself draws only the vowel overlay, over the formant knob
        const auto own = uitest::render (p.getWidth(), p.getHeight(), [&p] (juce::Graphics& g) { p.paint (g); });
        const auto ink = uitest::inkBounds (own);
        if (c.formant)
        {
            EXPECT_FALSE (ink.isEmpty());
            EXPECT_TRUE (p.getFormantOverlayArea().contains (ink));
            EXPECT_TRUE (ink.intersects (p.getFormantKnob().getBounds()));
        }
        else
        {
            EXPECT_TRUE (ink.isEmpty());
        }
    }
    // the other slot is untouched
    EXPECT_EQ (storedType (ids::fil2Type), FilterType::highPass24);
}

// The knobs of both pairs draw the live values of the module they belong to.
TEST_F (FilterPanelsTest, KnobPairsDrawTheirOwnModulesLiveValues)
{
    open();
    auto& p = panel (1);
    processor.modulationManager.setModulation (ModSource::curve1, ModDest::filter2Freq, 0.5f);
    choose (p, FilterType::combPlus);
    ASSERT_TRUE (p.getFrequencyKnob (true).isModulated());

    auto& va = const_cast<std::atomic<float>&> (processor.vaFilters[1].getDisplayCutoff (0));
    auto& comb = const_cast<std::atomic<float>&> (processor.combFilters[1].getDisplayCutoff (0));
    auto& combRight = const_cast<std::atomic<float>&> (processor.combFilters[1].getDisplayCutoff (1));
    const auto picture = [&p] { return uitest::snapshot (p.getFrequencyKnob (true)); };

    comb = combRight = 20.0f;
    const auto low = picture();
    va = 20000.0f;
    EXPECT_TRUE (uitest::samePixels (low, picture())); // the multimode filter's value does not show here
    comb = combRight = 20000.0f;
    EXPECT_FALSE (uitest::samePixels (low, picture()));
}

// The slot's modules of the new type start from silence: a comb that rang
// before the slot switched away must not ring again when it comes back.
TEST_F (FilterPanelsTest, ChoosingATypeClearsTheSlotsFilterMemories)
{
    open();
    auto& p = panel (0);
    processor.prepareToPlay (48000.0, 512);
    setPlain (processor.parameters, "fil1_freq", 200.0f);
    setPlain (processor.parameters, "fil1_res", 0.95f);
    // slot 2 passes its input unchanged while off
    setPlain (processor.parameters, "fil2_enabled", 0.0f);
    choose (p, FilterType::combPlus);

    juce::MidiBuffer midi;
    auto noise = qmtest::noise (512, 7);
    processor.processBlock (noise, midi);
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    processor.processBlock (silence, midi);
    ASSERT_GT (qmtest::peak (silence), 0.01f); // it rings

    choose (p, FilterType::lowPass24);
    silence.clear();
    processor.processBlock (silence, midi);
    choose (p, FilterType::combPlus);
    silence.clear();
    processor.processBlock (silence, midi);
    EXPECT_EQ (qmtest::peak (silence), 0.0f);
}

// A stored code the menu has no item for (a newer or damaged preset) shows
// no choice; neither the refresh nor its aftermath writes anything over it.
TEST_F (FilterPanelsTest, UnknownStoredTypeShowsNothingSelectedAndStaysStored)
{
    auto& e = open();
    const int unknown = 190;
    nlohmann::json document;
    processor.stateToJson (document);
    document["non_audio"]["filter"]["fil1_type"] = unknown;
    document["non_audio"]["filter"]["fil2_type"] = FilterType::formant;
    processor.loadStateFromJson (document);
    drainMessages();
    e.refreshFromState();
    drainMessages();

    EXPECT_EQ (panel (0).getTypeMenu().getSelectedId(), 0);
    EXPECT_EQ (panel (0).getTypeMenu().getText(), "");
    EXPECT_EQ (storedType (ids::fil1Type), unknown);
    EXPECT_EQ (processor.getFilterType (0), unknown);
    // the engine runs it as the multimode filter, and so the panel shows it
    EXPECT_TRUE (panel (0).getFrequencyKnob (false).isVisible());
    EXPECT_EQ (panel (1).getTypeMenu().getText(), "FORMANT");

    // a later choice still works
    choose (panel (0), FilterType::notchB);
    EXPECT_EQ (storedType (ids::fil1Type), FilterType::notchB);
}

// A slot switched off dims what shapes its sound but not its level, pan and
// switch; the host's automation dims it too, and an editor opened over a slot
// that is already off shows it dimmed.
TEST_F (FilterPanelsTest, SlotPowerDimsAllButLevelAndPan)
{
    setPlain (processor.parameters, "fil2_enabled", 0.0f);
    open();
    EXPECT_FALSE (panel (0).isDimmed());
    EXPECT_TRUE (panel (1).isDimmed());

    auto& p = panel (0);
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        // a click on the switch, as the user makes it
        synthetic::click (p.getPowerButton(), { 5.0f, 5.0f });
        EXPECT_EQ (processor.parameters.getRawParameterValue ("fil1_enabled")->load(), on ? 1.0f : 0.0f);
        EXPECT_EQ (p.isDimmed(), ! on);
        for (auto* knob : { &p.getFrequencyKnob (false), &p.getFrequencyKnob (true), &p.getResonanceKnob (false),
                            &p.getResonanceKnob (true), &p.getFormantKnob(), &p.getDriveKnob() })
            EXPECT_EQ (knob->isDimmed(), ! on);
        EXPECT_EQ (p.getTypeMenu().isDimmed(), ! on);
        for (const char* caption : { "FREQ", "RES", "FORMANT", "DRIVE" })
            EXPECT_EQ (p.getLabel (caption).isDimmed(), ! on) << caption;
        EXPECT_FALSE (p.getVolumeKnob().isDimmed());
        EXPECT_FALSE (p.getPanKnob().isDimmed());
        EXPECT_FALSE (p.getLabel ("GAIN").isDimmed());
        EXPECT_FALSE (p.getLabel ("PAN").isDimmed());
    }

    processor.parameters.getParameter ("fil2_enabled")->setValueNotifyingHost (1.0f);
    EXPECT_FALSE (panel (1).isDimmed());
}

// In modulation-edit mode every knob and its caption lie in front of the
// panel's curtain and stay usable; the type menu and the switch dim behind
// it. The global section's switch lies in front of its own power-off
// curtain, and the section's curtain covers all.
TEST_F (FilterPanelsTest, KnobsLieInFrontOfTheCurtainAndSwitchesBehind)
{
    auto& e = open();
    auto& p = panel (0);
    const auto depth = [] (juce::Component& parent, juce::Component& child) { return parent.getIndexOfChildComponent (&child); };
    const int curtain = depth (p, p.getCurtain());
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &p.getFrequencyKnob (false), &p.getResonanceKnob (false), &p.getFrequencyKnob (true), &p.getResonanceKnob (true),
             &p.getFormantKnob(), &p.getDriveKnob(), &p.getVolumeKnob(), &p.getPanKnob(), &p.getLabel ("FREQ"),
             &p.getLabel ("RES"), &p.getLabel ("FORMANT"), &p.getLabel ("DRIVE"), &p.getLabel ("GAIN"), &p.getLabel ("PAN") })
        EXPECT_GT (depth (p, *c), curtain) << typeid (*c).name();
    EXPECT_LT (depth (p, p.getTypeMenu()), curtain);
    EXPECT_LT (depth (p, p.getPowerButton()), curtain);

    auto& g = e.getGlobalSection();
    const int order[] = { depth (g, g.getMixKnob()), depth (g, g.getMixLabel()), depth (g, g.getPowerOffCurtain()),
                          depth (g, g.getPowerButton()), depth (g, g.getCurtain()) };
    EXPECT_TRUE (std::is_sorted (std::begin (order), std::end (order)));

    // a knob takes the depth from the edit source while its panel's curtain is down
    e.enterModulationEditMode (ModSource::curve2);
    auto& drive = p.getDriveKnob();
    synthetic::drag (drive, drive.getLocalBounds().getCentre().toFloat(), drive.getLocalBounds().getCentre().toFloat() - juce::Point<float> (0, 40));
    EXPECT_GT (processor.modulationManager.getAmount (ModSource::curve2, ModDest::filter1Drive), 0.1f);
    e.exitModulationEditMode();
}

// The global switch, clicked, switches the plug-in and both power-off
// curtains; the switch stays clickable in front of them.
TEST_F (FilterPanelsTest, GlobalSwitchClickSwitchesThePluginAndTheCurtains)
{
    auto& e = open();
    auto& g = e.getGlobalSection();
    for (bool on : { false, true })
    {
        synthetic::click (g.getPowerButton(), { 5.0f, 5.0f });
        EXPECT_EQ (processor.parameters.getRawParameterValue (ids::enabled)->load(), on ? 1.0f : 0.0f);
        EXPECT_EQ (e.getPowerOffCurtain().isVisible(), ! on);
        EXPECT_EQ (g.isPowerOffCurtainVisible(), ! on);
    }
    // what the user sees under the pointer at the switch with the power off
    synthetic::click (g.getPowerButton(), { 5.0f, 5.0f });
    const auto centre = g.getPowerButton().getBounds().getCentre();
    EXPECT_EQ (g.getComponentAt (centre), &g.getPowerButton());
    EXPECT_EQ (g.getComponentAt (g.getMixKnob().getBounds().getCentre()), &g.getPowerOffCurtain());
}

// Pictures of both panels and the global section for a person to look at.
TEST_F (FilterPanelsTest, PreviewsOfThePanels)
{
    auto& e = open();
    choose (panel (1), FilterType::formant);
    processor.modulationManager.setModulation (ModSource::curve1, ModDest::filter1Freq, 0.5f);
    e.refreshFromState();
    for (int step : { 4, 8 })
    {
        e.setGuiScale (step);
        const auto area = e.getProcessingSection().getBounds().getUnion (e.getGlobalSection().getBounds());
        const auto image = e.createComponentSnapshot (area, true, 1.0f);
        EXPECT_EQ (image.getWidth(), 144 * step);
        uitest::savePreview (image, "filter_panels_" + juce::String (step));
    }

    // slot 2 switched off, then the plug-in
    const auto area = e.getProcessingSection().getBounds().getUnion (e.getGlobalSection().getBounds());
    setPlain (processor.parameters, "fil2_enabled", 0.0f);
    uitest::savePreview (e.createComponentSnapshot (area, true, 1.0f), "filter_panels_slot2_off_8");
    setPlain (processor.parameters, ids::enabled, 0.0f);
    uitest::savePreview (e.createComponentSnapshot (area, true, 1.0f), "filter_panels_power_off_8");
}

} // namespace

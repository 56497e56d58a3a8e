#include "editor/QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <chrono>
#include <thread>

using namespace brlg;

namespace
{
// An editor opened in process by its processor, as a host's createEditor
// does, over application data of the test's own. The settings are read once
// per process, on the first opening.
class EditorTest : public ::testing::Test
{
protected:
    void writeSettings (const juce::String& body) const
    {
        appData.getFolder().createDirectory();
        appData.getFolder().getChildFile ("configuration.conf")
            .replaceWithText ("<?xml version=\"1.0\"?>\n<main_config>" + body + "</main_config>");
    }

    QuillmarrowEditor& open()
    {
        editor.reset (processor.createEditor());
        return *static_cast<QuillmarrowEditor*> (editor.get());
    }

    static void pump (int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (std::chrono::steady_clock::now() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

std::vector<juce::Component*> childrenBackToFront (juce::Component& parent)
{
    std::vector<juce::Component*> result;
    for (auto* child : parent.getChildren())
        result.push_back (child);
    return result;
}

// Opening builds every section, lays it out from the table at the stored zoom,
// stacks the overlays so that the power-off curtain dims all but the global
// section, and hands the knobs and handles the processor's modulation manager.
TEST_F (EditorTest, OpensLaidOutAndStackedWithEveryKnobAndHandleRegistered)
{
    writeSettings ("<gui_size data=\"8\"/><tour_taken data=\"0\"/>");
    auto& e = open();

    EXPECT_EQ (processor.editor.load(), &e);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1152, 768));
    EXPECT_FALSE (e.isResizable());

    const std::vector<juce::Component*> expectedOrder {
        &e.getTopBar(), &e.getModulationSection(), &e.getProcessingSection(), &e.getPowerOffCurtain(),
        &e.getGlobalSection(), &e.getPresetBrowser(), &e.getSavePanelCurtain(), &e.getSavePanel(), &e.getGuidedTour(),
    };
    EXPECT_EQ (childrenBackToFront (e), expectedOrder);

    struct Placed
    {
        juce::Component* component;
        juce::Rectangle<int> bounds; // layout units x 8
        bool visible;
    };
    const Placed placed[] = {
        { &e.getTopBar(), { 0, 0, 1152, 72 }, true },
        { &e.getModulationSection(), { 0, 320, 1152, 448 }, true },
        { &e.getProcessingSection(), { 0, 72, 1008, 256 }, true },
        { &e.getPowerOffCurtain(), { 0, 64, 1152, 704 }, false },        // "DisabledCurtain"
        { &e.getGlobalSection(), { 1008, 72, 144, 248 }, true },
        { &e.getPresetBrowser(), { 0, 64, 1152, 704 }, false },
        { &e.getSavePanelCurtain(), { 0, 0, 1152, 768 }, false },        // the whole editor
        { &e.getSavePanel(), { 360, 72, 432, 320 }, false },
        { &e.getGuidedTour(), { 0, 0, 1152, 768 }, true },               // tour not taken yet
    };
    for (const auto& p : placed)
    {
        SCOPED_TRACE (p.component->getName() + " " + typeid (*p.component).name());
        EXPECT_EQ (p.component->getBounds(), p.bounds);
        EXPECT_EQ (p.component->isVisible(), p.visible);
    }
    EXPECT_EQ (e.getCurveBackgroundArea(), juce::Rectangle<int> (56, 384, 952, 304));
    EXPECT_EQ (e.getRenderArea(), e.getLocalBounds());

    // 8 knobs per filter panel in member order, then scale, rate and beat of each curve panel
    const auto& knobs = e.getKnobRegistry().getKnobs();
    ASSERT_EQ (knobs.size(), 28u);
    const int expectedDestinations[] = {
        ModDest::filter1Freq, ModDest::filter1Res, ModDest::filter1Freq, ModDest::filter1Res,
        ModDest::filter1Formant, ModDest::filter1Drive, ModDest::filter1Vol, ModDest::filter1Pan,
        ModDest::filter2Freq, ModDest::filter2Res, ModDest::filter2Freq, ModDest::filter2Res,
        ModDest::filter2Formant, ModDest::filter2Drive, ModDest::filter2Vol, ModDest::filter2Pan,
        ModDest::curve1Scale, ModDest::curve1Rate, ModDest::curve1Rate, ModDest::curve2Scale, ModDest::curve2Rate,
        ModDest::curve2Rate, ModDest::curve3Scale, ModDest::curve3Rate, ModDest::curve3Rate, ModDest::curve4Scale,
        ModDest::curve4Rate, ModDest::curve4Rate,
    };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        EXPECT_EQ (knobs[i]->getDestination(), expectedDestinations[i]) << i;
        EXPECT_EQ (knobs[i]->getModulationManager(), &processor.modulationManager) << i;
    }

    auto& modulation = e.getModulationSection();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (modulation.getCurveSelector (i).getDragTrigger().getModulationManager(), &processor.modulationManager);
    EXPECT_EQ (modulation.getStereoSelector().getDragTrigger().getModulationManager(), &processor.modulationManager);

    // closing clears the processor's pointer before anything else goes
    editor.reset();
    EXPECT_EQ (processor.editor.load(), nullptr);

    // once the tour is taken the next editor opens without it
    MainConfig::getInstance().setTourTaken();
    EXPECT_FALSE (open().getGuidedTour().isVisible());
}

// The settings hold the zoom step the user chose; a value the layout was not
// drawn for must still give a window of a sensible size.
TEST_F (EditorTest, ZoomStepsGiveTheFixedSizeAndStrayStepsAreBroughtIntoRange)
{
    auto& e = open();
    struct Case
    {
        int step, width, height;
    };
    for (const auto& c : { Case { 4, 576, 384 }, Case { 6, 864, 576 }, Case { 10, 1440, 960 }, Case { 12, 1728, 1152 },
                           Case { 7, 1008, 672 }, Case { 3, 1152, 768 }, Case { 0, 1152, 768 }, Case { 13, 1728, 1152 },
                           Case { 1000, 1728, 1152 } })
    {
        e.setGuiScale (c.step);
        EXPECT_EQ (e.getWidth(), c.width) << c.step;
        EXPECT_EQ (e.getHeight(), c.height) << c.step;
        EXPECT_EQ (e.getGuiScale() * 144, c.width) << c.step;
        EXPECT_EQ (e.getTopBar().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height * 9 / 96)) << c.step;
    }
}

// A loaded state reaches every section through the refresh, the knobs' pass
// comes after the sections have loaded theirs, and a load made on another
// thread refreshes the editor later, on the message thread.
TEST_F (EditorTest, RefreshShowsALoadedStateInEverySection)
{
    auto& e = open();
    std::vector<int> knobCalls;
    const auto& knobs = e.getKnobRegistry().getKnobs();
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->onModulationChanged = [&knobCalls, i] { knobCalls.push_back ((int) i); };

    nlohmann::json document;
    processor.stateToJson (document);
    document["audio_params"]["enabled"] = 0.0;
    document["non_audio"]["filter"]["fil1_type"] = FilterType::formant;
    document["non_audio"]["filter"]["fil2_type"] = FilterType::combPlus;
    document["non_audio"]["misc"]["mseg_selected"] = 3;
    document["non_audio"]["string"]["preset_name"] = "Slow Vowels";
    document["modulation"] = nlohmann::json::array ({ { { "src", ModSource::curve3 }, { "dst", ModDest::filter1Formant }, { "amount", 0.5 } } });
    processor.loadStateFromJson (document);

    EXPECT_EQ (e.getTopBar().getPresetName(), "Slow Vowels");
    EXPECT_EQ (e.getPresetBrowser().getNameDisplay().getText(), "Slow Vowels");
    EXPECT_EQ (e.getProcessingSection().getFilterPanel (0).getFilterType(), FilterType::formant);
    EXPECT_EQ (e.getProcessingSection().getFilterPanel (1).getFilterType(), FilterType::combPlus);
    auto& modulation = e.getModulationSection();
    EXPECT_EQ (modulation.getSelectedCurve(), 3);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (modulation.getCurvePanel (i).isVisible(), i == 2) << i;
        EXPECT_EQ (modulation.getCurveSelector (i).isSelected(), i == 2) << i;
    }
    EXPECT_TRUE (knobs[4]->isModulated()); // filter 1 formant
    EXPECT_FALSE (knobs[0]->isModulated());
    EXPECT_TRUE (e.getPowerOffCurtain().isVisible());
    EXPECT_TRUE (e.getGlobalSection().isPowerOffCurtainVisible());

    // the last pass over the knobs is the registry's, in registration order
    ASSERT_GE (knobCalls.size(), knobs.size());
    const std::vector<int> tail (knobCalls.end() - (long) knobs.size(), knobCalls.end());
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ (tail[i], (int) i);

    // a state applied off the message thread: nothing is refreshed there
    document["non_audio"]["string"]["preset_name"] = "From The Host";
    knobCalls.clear();
    std::thread hostThread ([this] { processor.refreshEditorFromState(); });
    hostThread.join();
    EXPECT_TRUE (knobCalls.empty());
    // What the message loop still held and then the posted refresh: the two
    // filter panels' new types (four knobs each), the curve panels' first
    // time modes (rate and beat of four panels), the selected curve's three
    // side-bar knobs, then the registry's pass over every knob.
    const auto expectedCalls = 2 * 4 + 4 * 2 + 3 + knobs.size();
    pumpMessagesUntil ([&] { return knobCalls.size() >= expectedCalls; }, 2000);
    pump (100);
    EXPECT_EQ (knobCalls.size(), expectedCalls) << ::testing::PrintToString (knobCalls);

    // a refresh posted for an editor that closed before it ran finds nothing
    std::thread lateThread ([this] { processor.refreshEditorFromState(); });
    lateThread.join();
    editor.reset();
    pump (100);
}

// Opening reads every theme colour the sections use: none of them may be
// missing, or the user would be asked whether to create it.
TEST_F (EditorTest, OpeningNeverAsksForAMissingColour)
{
    open();
    pump (100);
    EXPECT_EQ (dialogs.count(), 0u);
}

// A damaged settings file, database and user preset must not keep the editor
// from opening, nor reach the host as an exception.
TEST_F (EditorTest, OpensOverDamagedFiles)
{
    writeSettings ("<gui_size data=\"ten\"/><tour_taken");
    appData.getFolder().getChildFile ("presets.db").replaceWithText ("this is no database");
    auto presets = appData.getFolder().getChildFile ("presets");
    presets.createDirectory();
    presets.getChildFile ("Broken.json").replaceWithText ("{\"version\": [1, 0, ");
    presets.getChildFile ("Wrong.json").replaceWithText ("{\"non_audio\": {\"string\": {\"preset_name\": 7}}}");

    QuillmarrowEditor* e = nullptr;
    EXPECT_NO_THROW (e = &open());
    EXPECT_EQ (e->getWidth(), 1152);
    EXPECT_EQ (dialogs.count(), 0u);
}

// Modulation-edit mode lowers the thirteen section curtains and tells every
// knob the source; a click on any curtain ends it. The power-off curtain and
// an open save panel's curtain are left as they are.
TEST_F (EditorTest, ModulationEditModeLowersTheSectionCurtainsUntilOneIsClicked)
{
    MainConfig::getInstance().setTourTaken();
    auto& e = open();
    auto& filters = e.getProcessingSection();
    auto& modulation = e.getModulationSection();
    const std::vector<CurtainComponent*> sections {
        &filters.getFilterPanel (0), &filters.getFilterPanel (1),
        &modulation.getCurvePanel (0), &modulation.getCurvePanel (1), &modulation.getCurvePanel (2), &modulation.getCurvePanel (3),
        &modulation.getCurveSelector (0), &modulation.getCurveSelector (1), &modulation.getCurveSelector (2),
        &modulation.getCurveSelector (3), &modulation.getStereoSelector(), &e.getTopBar(), &e.getGlobalSection(),
    };
    const auto curtainsShown = [&] { return std::count_if (sections.begin(), sections.end(), [] (auto* s) { return s->isCurtainShown(); }); };
    const auto& knobs = e.getKnobRegistry().getKnobs();

    for (auto* section : sections)
    {
        SCOPED_TRACE (typeid (*section).name());
        e.enterModulationEditMode (ModSource::curve2);
        EXPECT_EQ (curtainsShown(), 13);
        // entering again with another source only changes the knobs' source
        e.enterModulationEditMode (ModSource::stereo);
        for (auto* knob : knobs)
        {
            EXPECT_TRUE (knob->isInModulationEditMode());
            EXPECT_EQ (knob->getEditSource(), ModSource::stereo);
        }
        EXPECT_FALSE (e.getPowerOffCurtain().isVisible());

        synthetic::click (section->getCurtain(), { 2.0f, 2.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (curtainsShown(), 0);
        for (auto* knob : knobs)
            EXPECT_FALSE (knob->isInModulationEditMode());
    }

    // the knobs of a dimmed panel lie in front of its curtain
    auto& panel = filters.getFilterPanel (0);
    e.enterModulationEditMode (ModSource::curve1);
    EXPECT_GT (panel.getIndexOfChildComponent (knobs[0]), panel.getIndexOfChildComponent (&panel.getCurtain()));

    // leaving with the power off keeps the power-off curtain; an open save
    // panel keeps its curtain
    processor.parameters.getParameter (ids::enabled)->setValueNotifyingHost (0.0f);
    e.openSavePanel();
    e.exitModulationEditMode();
    EXPECT_TRUE (e.getPowerOffCurtain().isVisible());
    EXPECT_TRUE (e.getSavePanelCurtain().isVisible());

    // a click on the save-panel curtain closes the panel with it
    synthetic::click (e.getSavePanelCurtain(), { 10.0f, 10.0f });
    EXPECT_FALSE (e.getSavePanel().isVisible());
    EXPECT_FALSE (e.getSavePanelCurtain().isVisible());
}

// The global switch drives both power-off curtains, whichever way it changes.
TEST_F (EditorTest, PowerSwitchDrivesThePowerOffCurtains)
{
    auto& e = open();
    auto* enabled = processor.parameters.getParameter (ids::enabled);
    for (float value : { 0.0f, 1.0f, 0.0f })
    {
        enabled->setValueNotifyingHost (value);
        const bool off = value < 0.5f;
        EXPECT_EQ (e.getPowerOffCurtain().isVisible(), off);
        EXPECT_EQ (e.getGlobalSection().isPowerOffCurtainVisible(), off);
    }

    // opening with the power off shows the curtains at once
    editor.reset();
    EXPECT_TRUE (open().getPowerOffCurtain().isVisible());
}

// The curtain dims with the theme's curtain colour and shows its hint in a
// band along the top until the user has made a first modulation.
TEST (Curtain, DimsAndShowsItsHintUntilTheFirstModulation)
{
    TempAppDataFolder appData;
    Curtain curtain;
    curtain.updateColours();
    EXPECT_EQ (curtain.getDimColour().getAlpha(), 217);
    EXPECT_EQ (curtain.getTextColour().getAlpha(), 191);

    curtain.setBounds (0, 0, 400, 200);
    curtain.setText ("Drag a knob to start modulation!");
    const auto countTextPixels = [&curtain]
    {
        const auto image = curtain.createComponentSnapshot (curtain.getLocalBounds(), false);
        const auto band = (int) (0.14f * 200);
        int inBand = 0, below = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != image.getPixelAt (0, image.getHeight() - 1))
                    ++(y < band ? inBand : below);
        return std::pair<int, int> { inBand, below };
    };

    const auto withHint = countTextPixels();
    EXPECT_GT (withHint.first, 50);
    EXPECT_EQ (withHint.second, 0);

    MainConfig::getInstance().setWasModulated();
    EXPECT_EQ (countTextPixels().first, 0);
}

} // namespace

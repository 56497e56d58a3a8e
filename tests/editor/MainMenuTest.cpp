#include "OpenEditor.h"
#include "OpenerStandIn.h"
#include "support/MenuText.h"
#include "editor/AboutSection.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "storage/AppDataFolder.h"
#include "storage/UserManual.h"
#include "ui/theme/ColorThemeManager.h"

using namespace brlg;

namespace
{
class MainMenuTest : public OpenEditorTest
{
protected:
    // the menu button's click, answered with this id
    void choose (int id)
    {
        const auto before = dialogs.menusShown().size();
        e().getTopBar().getMenuButton().triggerClick();
        drainMessages();
        ASSERT_EQ (dialogs.menusShown().size(), before + 1);
        dialogs.chooseInMenu (before, id);
        drainMessages();
    }

    juce::String presetName()
    {
        return processor.parameters.state.getChildWithName (ids::string).getProperty (ids::presetName).toString();
    }
};

} // namespace

// The menu is built afresh with the zoom in force: the item of the current
// step carries " *", and a step the menu does not offer marks none.
TEST_F (MainMenuTest, ItemsSeparatorsAndTheZoomMark)
{
    auto& view = open();
    struct Case
    {
        int step;
        const char* marks;
    };
    const Case cases[] = {
        { 8, "104 100% | 106 150% | 108 200% * | 110 250% | 112 300%" },
        { 12, "104 100% | 106 150% | 108 200% | 110 250% | 112 300% *" },
        { 7, "104 100% | 106 150% | 108 200% | 110 250% | 112 300%" },
    };
    const auto expected = [] (const char* marks)
    {
        return std::string ("Zoom [") + marks
             + "] | --- | 3000 Init Preset | --- | 5000 Show Manual | 5100 Show Tutorial | --- | 6000 About";
    };
    for (const auto& c : cases)
    {
        view.setGuiScale (c.step);
        EXPECT_EQ (describeMenu (view.buildMainMenu()), expected (c.marks)) << c.step;
    }

    // the menu is shown through the dialogs layer, at the editor
    view.getTopBar().getMenuButton().triggerClick();
    drainMessages();
    ASSERT_EQ (dialogs.menusShown().size(), 1u);
    EXPECT_EQ (dialogs.menusShown()[0].options.getTargetComponent(), &view);
    EXPECT_EQ (describeMenu (dialogs.menusShown()[0].menu), expected (cases[2].marks));
}

// A zoom item resizes the editor and writes the step to the settings file at
// once, also when it is the step in force; dismissing the menu does nothing.
TEST_F (MainMenuTest, ZoomItemsResizeAndWriteTheSettingAtOnce)
{
    open();
    struct Case
    {
        int id, width, height, stored;
    };
    for (const auto& c : { Case { 110, 1440, 960, 10 }, Case { 104, 576, 384, 4 }, Case { 104, 576, 384, 4 },
                           Case { 0, 576, 384, 4 }, Case { 112, 1728, 1152, 12 } })
    {
        AppDataFolder::getSettingsFile().deleteFile();
        choose (c.id);
        EXPECT_EQ (e().getWidth(), c.width) << c.id;
        EXPECT_EQ (e().getHeight(), c.height) << c.id;
        EXPECT_EQ (e().getTopBar().getWidth(), c.width) << c.id;
        EXPECT_EQ (MainConfig::getInstance().getStoredGuiSize(), c.stored) << c.id;
        EXPECT_EQ (settingOnDisk ("gui_size"), c.id == 0 ? -1 : c.stored) << c.id;
    }
}

// Init Preset loads the embedded init patch through the state reader, which
// refreshes the editor.
TEST_F (MainMenuTest, InitPresetLoadsTheInitPatch)
{
    open();
    processor.parameters.getParameter (ids::filter (1, "_freq"))->setValueNotifyingHost (0.5f);
    processor.parameters.state.getChildWithName (ids::string).setProperty (ids::presetName, "Something Else", nullptr);
    processor.parameters.state.getChildWithName (ids::filterChild).setProperty (ids::fil2Type, FilterType::formant, nullptr);

    choose (QuillmarrowEditor::initPreset);

    const auto value = [this] (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };
    EXPECT_FLOAT_EQ (value (ids::filter (1, "_freq")), 20000.0f);
    EXPECT_FLOAT_EQ (value (ids::filter (2, "_freq")), 20.0f);
    EXPECT_EQ (processor.getFilterType (1), FilterType::highPass24);
    EXPECT_EQ (presetName(), "INIT PATCH");
    EXPECT_EQ (e().getTopBar().getPresetName(), "INIT PATCH");
}

// Show Manual puts the manual that ships inside the plug-in into its folder
// when it is missing there and hands it to the desktop's opener; a file of
// that name already there is the user's, kept as it is and opened.
TEST_F (MainMenuTest, ShowManualWritesTheShippedManualOnceAndOpensIt)
{
    open();
    const auto manual = AppDataFolder::getManualFile();
    int size = 0;
    const char* embedded = UserManual::getEmbedded (size);
    ASSERT_NE (embedded, nullptr);
    {
        ASSERT_FALSE (manual.exists());
        OpenerStandIn opener;
        choose (QuillmarrowEditor::showManual);
        EXPECT_EQ (opener.arguments(), juce::StringArray (manual.getFullPathName()));
        juce::MemoryBlock written;
        ASSERT_TRUE (manual.loadFileAsData (written));
        EXPECT_EQ (written, juce::MemoryBlock (embedded, (size_t) size));
        EXPECT_EQ (dialogs.count(), 0u);
    }

    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4 my own annotated copy"));
    OpenerStandIn opener;
    choose (QuillmarrowEditor::showManual);
    EXPECT_EQ (opener.arguments(), juce::StringArray (manual.getFullPathName()));
    EXPECT_EQ (manual.loadFileAsString(), "%PDF-1.4 my own annotated copy");
    EXPECT_EQ (dialogs.count(), 0u);
}

// A manual that cannot be written (here the plug-in's folder cannot exist,
// since its path runs through a regular file: that stops root too) leaves
// nothing behind, starts no opener, and a warning says where it was to go.
TEST_F (MainMenuTest, ShowManualSaysWhereTheManualCouldNotBeWritten)
{
    open();
    const auto blocker = AppDataFolder::getBase().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto base = AppDataFolder::getBaseOverride();
    AppDataFolder::setBaseOverride (blocker.getChildFile ("base"));
    const auto manual = AppDataFolder::getManualFile();

    OpenerStandIn opener;
    choose (QuillmarrowEditor::showManual);
    AppDataFolder::setBaseOverride (base);

    const auto boxes = dialogs.snapshot();
    ASSERT_EQ (boxes.size(), 1u);
    const auto& box = boxes[0];
    EXPECT_FALSE (box.question);
    EXPECT_EQ (box.title, "Manual Not Saved!");
    EXPECT_EQ (box.text, "The manual could not be written to " + blocker.getFullPathName()
                             + "/base/quill_marrow/QuillmarrowManual.pdf. Check that the folder exists and can be "
                               "written to, then choose Show Manual again.");
    EXPECT_EQ (box.yes, "Ok");
    EXPECT_FALSE (manual.exists());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    // the opener is a process of its own: give one that was wrongly started time to leave its record
    juce::Thread::sleep (300);
    EXPECT_FALSE (opener.record().exists());
}

// Show Tutorial starts the tour again at its first slide, from any state;
// finishing it again writes nothing, as the flag is set already.
TEST_F (MainMenuTest, ShowTutorialRestartsTheTourAtTheFirstSlide)
{
    auto& view = open();
    auto& tour = view.getGuidedTour();
    ASSERT_TRUE (tour.isVisible());
    tour.finish();
    ASSERT_EQ (settingOnDisk ("tour_taken"), 1);

    choose (QuillmarrowEditor::showTutorial);
    EXPECT_TRUE (tour.isVisible());
    EXPECT_EQ (tour.getStep(), 0);
    EXPECT_EQ (view.getChildren().getLast(), &tour);

    for (int i = 0; i < 3; ++i)
        tour.nextStep();
    ASSERT_EQ (tour.getStep(), 3);
    choose (QuillmarrowEditor::showTutorial);
    EXPECT_EQ (tour.getStep(), 0);
    EXPECT_TRUE (tour.getNextButton().isVisible());
    EXPECT_FALSE (tour.getFinishButton().isVisible());

    AppDataFolder::getSettingsFile().deleteFile();
    tour.finish();
    EXPECT_FALSE (tour.isVisible());
    EXPECT_TRUE (MainConfig::getInstance().getTourTaken());
    EXPECT_FALSE (AppDataFolder::getSettingsFile().exists());
}

// About opens one window at a time, sized from the zoom setting when it
// opens; its close button takes it away once the button's own callback has
// returned.
TEST_F (MainMenuTest, AboutOpensOneWindowSizedFromTheZoomSetting)
{
    auto& view = open();
    const auto aboutWindows = []
    {
        int n = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            n += dynamic_cast<AboutSectionWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
        return n;
    };

    choose (QuillmarrowEditor::about);
    auto* window = view.getAboutWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "About Quillmarrow");
    EXPECT_EQ (window->getWidth(), 480);
    EXPECT_EQ (window->getHeight(), 560);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colours::black);
    EXPECT_NE (dynamic_cast<AboutSection*> (window->getContentComponent()), nullptr);

    // a second About replaces the first
    choose (QuillmarrowEditor::about);
    EXPECT_EQ (aboutWindows(), 1);
    juce::Component::SafePointer<AboutSectionWindow> second (view.getAboutWindow());

    // the zoom is read at opening only
    choose (QuillmarrowEditor::zoomBase + 4);
    EXPECT_EQ (second->getWidth(), 480);
    choose (QuillmarrowEditor::about);
    EXPECT_EQ (view.getAboutWindow()->getWidth(), 240);
    EXPECT_EQ (view.getAboutWindow()->getHeight(), 280);
    EXPECT_EQ (aboutWindows(), 1);

    juce::Component::SafePointer<AboutSectionWindow> shown (view.getAboutWindow());
    shown->closeButtonPressed();
    EXPECT_EQ (view.getAboutWindow(), nullptr);
    ASSERT_NE (shown, nullptr); // still inside its callback
    EXPECT_FALSE (shown->isVisible());
    drainMessages();
    EXPECT_EQ (shown, nullptr);
    EXPECT_EQ (aboutWindows(), 0);

    // closing the editor takes an open window with it
    choose (QuillmarrowEditor::about);
    this->editor.reset();
    EXPECT_EQ (aboutWindows(), 0);
}

// The content names the product, the version with the format's suffix and
// the build's commit; the link stands out from the text by its hue.
TEST (AboutSection, NamesVersionFormatAndBuild)
{
    uitest::Zoom zoom { 8 };
    struct Case
    {
        int wrapperType;
        const char* line;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_VST3, "Version 1.0.4 VST3" },
                           Case { juce::AudioProcessor::wrapperType_AudioUnit, "Version 1.0.4 AU" },
                           Case { juce::AudioProcessor::wrapperType_Standalone, "Version 1.0.4 Standalone" },
                           Case { juce::AudioProcessor::wrapperType_Undefined, "Version 1.0.4" } })
        EXPECT_EQ (AboutSection (c.wrapperType).getVersionLine(), c.line);

    const auto build = AboutSection::getBuildLine();
    EXPECT_TRUE (build.startsWith ("Git Commit: "));
    const auto commit = build.fromFirstOccurrenceOf ("Git Commit: ", false, false);
    EXPECT_TRUE (commit == "unknown" || (commit.length() >= 7 && commit.containsOnly ("0123456789abcdef"))) << commit;

    AboutSection about (juce::AudioProcessor::wrapperType_VST3);
    about.setBounds (0, 0, 480, 530);
    auto& link = about.getMakerLink();
    EXPECT_EQ (link.getButtonText(), "by TheBrasslodge");
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (0, 159, 480, 53)); // band 3 of 0.2, 0.1, 0.1 x 530
    const auto text = ColorThemeManager::getInstance().getColour ("Main", "Text");
    const auto linkColour = link.findColour (juce::HyperlinkButton::textColourId);
    EXPECT_NEAR (std::fmod (linkColour.getHue() - text.getHue() + 1.0f, 1.0f), 0.05f, 0.01f);
    uitest::savePreview (uitest::snapshot (about), "about_section_200");
}

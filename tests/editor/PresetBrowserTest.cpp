#include "support/FakeDialogs.h"
#include "support/ReadOnlyFolder.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/MainConfig.h"
#include "storage/PresetFiles.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brlg;
using json = nlohmann::json;

namespace
{
// An editor opened in process at zoom step 8 over application data of the
// test's own, with the message boxes stood in for.
class PresetPanels : public ::testing::Test
{
protected:
    QuillmarrowEditor& open (const juce::String& storedAuthor = "Me")
    {
        MainConfig::getInstance().setPresetAuthor (storedAuthor);
        editor.reset (processor.createEditor());
        drainMessages(); // the author field's change message
        return *static_cast<QuillmarrowEditor*> (editor.get());
    }

    QuillmarrowEditor& e() { return *static_cast<QuillmarrowEditor*> (editor.get()); }
    PresetSection& browser() { return e().getPresetBrowser(); }
    SavePresetComponent& panel() { return e().getSavePanel(); }

    // what typing amounts to: new text and its (posted) change message
    static void type (juce::TextEditor& field, const juce::String& text)
    {
        field.setText (text, true);
        drainMessages();
    }

    static void press (juce::TextEditor& field, int keyCode)
    {
        field.keyPressed (juce::KeyPress (keyCode));
        drainMessages();
    }

    void fill (const juce::String& name, const juce::String& author = "Me")
    {
        type (panel().getNameEditor(), name);
        type (panel().getAuthorEditor(), author);
    }

    static juce::File presetFile (const juce::String& name) { return AppDataFolder::getPresetsFolder().getChildFile (name + ".json"); }

    static json strings (const juce::File& file)
    {
        return json::parse (file.loadFileAsString().toStdString()).at ("non_audio").at ("string");
    }

    int rowOf (const juce::String& name)
    {
        const auto names = browserNames();
        const auto found = std::find (names.begin(), names.end(), name);
        return found == names.end() ? -1 : (int) (found - names.begin());
    }

    // the name of the one marked row, empty when none is
    juce::String markedName()
    {
        const int row = browser().getTable().getSelectedRow();
        return row < 0 ? juce::String() : browserNames().at ((size_t) row);
    }

    // a press and release on a row's name, as the mouse makes it
    void clickRow (int row)
    {
        auto& table = browser().getTable();
        table.scrollToEnsureRowIsOnscreen (row);
        auto* rowComponent = table.getComponentForRowNumber (row);
        ASSERT_NE (rowComponent, nullptr) << row;
        synthetic::click (*rowComponent, { (float) table.getWidth() / 3.0f, (float) rowComponent->getHeight() / 2.0f });
        drainMessages();
    }

    std::vector<juce::String> browserNames()
    {
        std::vector<juce::String> names;
        for (const auto& r : browser().getModel().getRows())
            names.push_back (r.name);
        return names;
    }

    uitest::Zoom zoom { 8 };
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST_F (PresetPanels, TheBrowserIsLaidOutFromTheTableInItsOwnCoordinates)
{
    open();
    ASSERT_EQ (browser().getBounds(), juce::Rectangle<int> (0, 64, 1152, 704));

    struct Case
    {
        const char* what;
        juce::Component& part;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "table (139.5 units wide, taken as the layout gives it)", browser().getTable(), { 16, 256, 1112, 432 } },
        { "search field (42.4 px high)", browser().getSearchField(), { 80, 184, 360, 42 } },
        { "close button", browser().getCloseButton(), { 1088, 8, 56, 56 } },
        { "favourites button", browser().getFavouritesButton(), { 440, 176, 56, 56 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.part.getBounds(), c.expected) << c.what;
    EXPECT_EQ (browser().getTable().getHeaderHeight(), 30);
    EXPECT_EQ (browser().getSearchField().getLeftIndent(), (int) (704 * 0.014f));
}

TEST_F (PresetPanels, ThePresetNameOpensTheBrowserWhichAsksTheDatabaseAgain)
{
    open();
    EXPECT_FALSE (browser().isVisible());

    // a preset indexed while the browser was hidden
    auto& database = e().getPresetDatabase();
    processor.setPresetInfo ("Zither", "Me", "", "Other");
    json document;
    processor.stateToJson (document);
    AppDataFolder::getPresetsFolder().createDirectory();
    presetFile ("Zither").replaceWithText (document.dump());
    database.importPresetFile (presetFile ("Zither"));
    EXPECT_EQ (browser().getModel().getNumRows(), 27);

    auto& selector = e().getTopBar().getPresetSelector();
    synthetic::click (selector, { 5.0f, 10.0f }); // the left arrow's square
    EXPECT_FALSE (browser().isVisible());
    synthetic::click (selector, { (float) selector.getWidth() / 2.0f, 10.0f });
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().getTable().getNumRows(), 28);
    EXPECT_EQ (browserNames().back(), "Zither");
}

TEST_F (PresetPanels, SearchFavouritesAndLoadingDriveTheTableAndTheDisplays)
{
    open();
    browser().setVisible (true);

    type (browser().getSearchField(), "noisy");
    EXPECT_EQ (browserNames(), (std::vector<juce::String> { "Noisy Intentions", "Riser Bandpass", "Riser Comb" }));

    // selecting a row loads it; the editor's refresh brings its texts
    browser().getTable().selectRow (0);
    EXPECT_EQ (browser().getNameDisplay().getText(), "Noisy Intentions");
    EXPECT_EQ (e().getTopBar().getPresetName(), "Noisy Intentions");
    const auto strings = processor.parameters.state.getChildWithName (ids::string);
    EXPECT_EQ (browser().getAuthorDisplay().getText(), strings.getProperty (ids::presetAuthor).toString().toStdString());
    EXPECT_EQ (browser().getCommentDisplay().getText(), strings.getProperty (ids::presetComment).toString().toStdString());

    type (browser().getSearchField(), "");
    e().getPresetDatabase().setFavourite ("Pattern", true);
    synthetic::click (browser().getFavouritesButton(), { 5.0f, 5.0f });
    EXPECT_TRUE (browser().getFavouritesButton().getToggleState());
    EXPECT_EQ (browserNames(), std::vector<juce::String> { "Pattern" });
    synthetic::click (browser().getFavouritesButton(), { 5.0f, 5.0f });
    EXPECT_EQ (browser().getModel().getNumRows(), 27);
}

// A new search, switch or sort puts other presets at the rows: the mark
// goes with the preset in force, onto its new row or off the list, and never
// stays on the row number the user clicked before.
TEST_F (PresetPanels, ANewQueryMarksTheLoadedPresetWhereverItsRowLands)
{
    open();
    browser().setVisible (true);
    auto& table = browser().getTable();

    struct Case
    {
        const char* what;
        std::function<void()> requery;
        const char* marked; // nullptr: the loaded preset is not listed
    };
    const Case cases[] = {
        { "search", [this] { type (browser().getSearchField(), "riser"); }, nullptr },
        { "favourites only", [this] { synthetic::click (browser().getFavouritesButton(), { 5.0f, 5.0f }); }, nullptr },
        { "sort", [this] { browser().getModel().setSortOrder (PresetTableModel::categorySortId, false); }, "Computations" },
    };
    e().getPresetDatabase().setFavourite ("Pattern", true);
    for (const auto& c : cases)
    {
        type (browser().getSearchField(), "");
        if (browser().getFavouritesButton().getToggleState())
            synthetic::click (browser().getFavouritesButton(), { 5.0f, 5.0f });
        browser().getModel().setSortOrder (0, true);
        clickRow (1);
        ASSERT_EQ (e().getTopBar().getPresetName(), "Computations") << c.what;

        c.requery();
        EXPECT_EQ (markedName(), c.marked == nullptr ? juce::String() : juce::String (c.marked)) << c.what;
        EXPECT_LE (table.getNumSelectedRows(), 1) << c.what;
        const auto first = browserNames().front();
        clickRow (0);
        EXPECT_EQ (e().getTopBar().getPresetName(), first.toStdString()) << c.what;
        EXPECT_EQ (markedName(), first) << c.what;
    }
}

// A save marks the saved preset's row, wherever the new row puts the others;
// showing the browser again with the list unchanged keeps the mark.
TEST_F (PresetPanels, ASaveMarksTheSavedPresetsRow)
{
    open();
    browser().setVisible (true);
    auto& table = browser().getTable();
    clickRow (2);
    const auto clicked = browserNames()[2];

    browser().setVisible (false);
    browser().setVisible (true);
    EXPECT_EQ (table.getSelectedRow(), 2) << "the same list";

    e().openSavePanel();
    fill ("Aardvark"); // sorts before every factory preset
    panel().savePreset();
    drainMessages();
    ASSERT_EQ (browserNames().front(), "Aardvark");
    EXPECT_EQ (markedName(), "Aardvark");
    EXPECT_EQ (table.getNumSelectedRows(), 1);
    EXPECT_EQ (browserNames()[3], clicked);
}

// Every way a preset comes in moves the mark onto its row, without loading
// it again, or takes the mark off the list when the preset is not in it;
// the browser may be open or hidden meanwhile.
TEST_F (PresetPanels, TheMarkFollowsThePresetInForceHoweverItWasLoaded)
{
    open();
    browser().setVisible (true);
    EXPECT_EQ (markedName(), "") << "the init patch is not listed";

    const auto chunkOf = [this] (const juce::String& name)
    {
        browser().getModel().loadRow (rowOf (name));
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    };
    const auto haunted = chunkOf ("Haunted Mansion");
    processor.setPresetInfo ("Not Listed", "Me", "", "Other");
    juce::MemoryBlock unlisted;
    processor.getStateInformation (unlisted);
    auto& selector = e().getTopBar().getPresetSelector();
    const auto arrow = [&selector] (int direction)
    {
        const auto h = (float) selector.getHeight();
        synthetic::click (selector, { direction < 0 ? h * 0.5f : (float) selector.getWidth() - h * 0.5f, h * 0.5f });
        drainMessages();
    };

    struct Step
    {
        const char* what;
        std::function<void()> load;
        const char* marked; // "" when nothing is
        bool browserOpen;
    };
    const Step steps[] = {
        { "a click on a row", [this] { clickRow (rowOf ("Bolero")); }, "Bolero", true },
        { "the right arrow", [&] { arrow (1); }, "Computations", true },
        { "the left arrow, hidden", [&] { arrow (-1); }, "Bolero", false },
        { "Init Preset", [this] { e().handleMainMenuResult (QuillmarrowEditor::initPreset); }, "", true },
        { "a host's state", [&] { processor.setStateInformation (haunted.getData(), (int) haunted.getSize()); },
          "Haunted Mansion", true },
        { "a host's state of an unlisted preset", [&] { processor.setStateInformation (unlisted.getData(), (int) unlisted.getSize()); },
          "", true },
        { "a host's state, hidden", [&] { processor.setStateInformation (haunted.getData(), (int) haunted.getSize()); },
          "Haunted Mansion", false },
    };
    for (const auto& step : steps)
    {
        browser().setVisible (step.browserOpen);
        step.load();
        drainMessages();
        EXPECT_EQ (markedName(), step.marked) << step.what;
        EXPECT_LE (browser().getTable().getNumSelectedRows(), 1) << step.what;
    }
}

// A click on a row loads its preset whether the row is marked or not: the
// reproduction is a click on the row an arrow took the mark from, and a
// click on the marked row takes back the edits made since it loaded, also
// after cursor keys moved the mark there.
TEST_F (PresetPanels, AClickOnAnyRowLoadsItsPresetMarkedOrNot)
{
    open();
    browser().setVisible (true);
    auto* freq = processor.parameters.getParameter (ids::filter (1, "_freq"));
    const auto edit = [freq] { freq->setValueNotifyingHost (freq->getValue() < 0.5f ? 0.9f : 0.1f); };

    clickRow (rowOf ("Bolero"));
    const float bolero = freq->getValue();
    synthetic::click (e().getTopBar().getPresetSelector(),
                      { (float) e().getTopBar().getPresetSelector().getWidth() - 5.0f, 5.0f });
    ASSERT_EQ (e().getTopBar().getPresetName(), "Computations");
    const float computations = freq->getValue();
    ASSERT_NE (bolero, computations) << "the two presets must tell apart";

    clickRow (rowOf ("Bolero"));
    EXPECT_EQ (e().getTopBar().getPresetName(), "Bolero");

    edit();
    clickRow (rowOf ("Bolero"));
    EXPECT_EQ (freq->getValue(), bolero) << "the marked row loads again";

    browser().getTable().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (e().getTopBar().getPresetName(), "Computations");
    edit();
    clickRow (rowOf ("Computations"));
    EXPECT_EQ (freq->getValue(), computations) << "the row the keys marked loads again";
    EXPECT_EQ (markedName(), "Computations");
}

TEST_F (PresetPanels, CloseHidesTheBrowserAndTheSavePanelWithItsCurtain)
{
    open();
    browser().setVisible (true);
    e().openSavePanel();
    synthetic::click (browser().getCloseButton(), { 5.0f, 5.0f });
    EXPECT_FALSE (browser().isVisible());
    EXPECT_FALSE (panel().isVisible());
    EXPECT_FALSE (e().getSavePanelCurtain().isVisible());
}

TEST_F (PresetPanels, TheSavePanelIsLaidOutInWholePixelsOfItsHeight)
{
    open();
    ASSERT_EQ (panel().getBounds(), juce::Rectangle<int> (360, 72, 432, 320));
    // H 320: margin 12, strip 44, rows 48, padding 6
    struct Case
    {
        const char* what;
        juce::Component& part;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "name", panel().getNameEditor(), { 18, 18, 396, 36 } },
        { "author", panel().getAuthorEditor(), { 18, 66, 396, 36 } },
        { "category", panel().getCategoryDropdown(), { 18, 114, 396, 36 } },
        { "comment", panel().getCommentEditor(), { 18, 162, 396, 96 } },
        { "cancel", panel().getCancelButton(), { 18, 270, 192, 32 } },
        { "save", panel().getSaveButton(), { 222, 270, 192, 32 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.part.getBounds(), c.expected) << c.what;

    EXPECT_EQ (panel().getCategoryDropdown().getShownText(), "Category: None");
    EXPECT_EQ (panel().getCategoryDropdown().getNumItems(), 7);
    panel().getCategoryDropdown().setSelectedId (600, juce::dontSendNotification);
    panel().getCategoryDropdown().selectNext();
    EXPECT_EQ (panel().getCategoryDropdown().getShownText(), "Category: None");
    EXPECT_TRUE (panel().getSaveButton().getToggleState());
    EXPECT_TRUE (panel().getCancelButton().getToggleState());
}

TEST_F (PresetPanels, SaveStaysDimmedWhileTheNameOrTheAuthorIsMissing)
{
    open ("");
    auto& save = panel().getSaveButton();
    EXPECT_TRUE (panel().getAuthorEditor().isEmpty());
    EXPECT_TRUE (save.isDimmed());

    type (panel().getNameEditor(), "Bass");
    EXPECT_TRUE (save.isDimmed());
    type (panel().getAuthorEditor(), "Me");
    EXPECT_FALSE (save.isDimmed());
    type (panel().getNameEditor(), "");
    EXPECT_TRUE (save.isDimmed());

    // Return with a field missing does nothing
    e().openSavePanel();
    press (panel().getCommentEditor(), juce::KeyPress::returnKey);
    EXPECT_TRUE (panel().isVisible());
    EXPECT_FALSE (AppDataFolder::getPresetsFolder().exists());

    // the stored author fills the field of a newly opened panel
    editor.reset();
    open ("Me");
    EXPECT_EQ (panel().getAuthorEditor().getText(), "Me");
    type (panel().getNameEditor(), "Bass");
    EXPECT_FALSE (panel().getSaveButton().isDimmed());
}

TEST_F (PresetPanels, SavingWritesTheFileAndTheRowAndTheTopBarShowsTheName)
{
    open ("");
    browser().setVisible (true);
    e().openSavePanel();
    fill ("Bass", "Me");
    type (panel().getCommentEditor(), "round and warm");
    panel().getCategoryDropdown().setSelectedId (100, juce::dontSendNotification);

    panel().getSaveButton().triggerClick();
    drainMessages();

    ASSERT_TRUE (presetFile ("Bass").existsAsFile());
    const auto s = strings (presetFile ("Bass"));
    EXPECT_EQ (s.at ("preset_name"), "Bass");
    EXPECT_EQ (s.at ("preset_author"), "Me");
    EXPECT_EQ (s.at ("preset_comment"), "round and warm");
    EXPECT_EQ (s.at ("preset_category"), "Sync to Track");
    EXPECT_EQ (MainConfig::getInstance().getPresetAuthor(), "Me");

    EXPECT_EQ (e().getTopBar().getPresetName(), "Bass");
    EXPECT_EQ (browser().getNameDisplay().getText(), "Bass");
    EXPECT_NE (std::find (browserNames().begin(), browserNames().end(), juce::String ("Bass")), browserNames().end());
    EXPECT_FALSE (panel().isVisible());
    EXPECT_FALSE (e().getSavePanelCurtain().isVisible());
    EXPECT_TRUE (browser().isVisible());
    // the texts stay for the next save
    EXPECT_EQ (panel().getNameEditor().getText(), "Bass");
    EXPECT_TRUE (dialogs.snapshot().empty());
}

TEST_F (PresetPanels, AnExistingNameAsksBeforeItIsOverwritten)
{
    open();
    fill ("Bass");
    type (panel().getCommentEditor(), "first");
    panel().savePreset();
    ASSERT_TRUE (presetFile ("Bass").existsAsFile());

    for (bool ok : { false, true })
    {
        e().openSavePanel();
        type (panel().getCommentEditor(), ok ? "third" : "second");
        // Return in the multi-line comment saves rather than starting a line
        press (panel().getCommentEditor(), juce::KeyPress::returnKey);
        const auto boxes = dialogs.taken();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "File already exists!");
        EXPECT_EQ (boxes[0].text, "Are you sure you want to overwrite it?");
        EXPECT_EQ (boxes[0].yes, "OK");
        EXPECT_EQ (boxes[0].no, "Cancel");
        EXPECT_TRUE (panel().isVisible()); // until the answer
        boxes[0].onAnswer (ok);
        EXPECT_EQ (strings (presetFile ("Bass")).at ("preset_comment"), ok ? "third" : "first");
        EXPECT_FALSE (panel().isVisible()) << ok;
    }
}

TEST_F (PresetPanels, AnAnswerAfterTheEditorClosedStillWritesAndTouchesNothingElse)
{
    open();
    fill ("Bass");
    panel().savePreset();
    e().openSavePanel();
    panel().savePreset();
    ASSERT_EQ (dialogs.count(), 1u);
    editor.reset();
    dialogs.answer (0, true);
    EXPECT_TRUE (presetFile ("Bass").existsAsFile());
}

// A presets folder that cannot be written to: the save is no save, so the
// panel stays open with everything typed and a box says what happened; the
// top bar keeps the old name. Once the folder can be written, Save works.
TEST_F (PresetPanels, ANewPresetThatCannotBeWrittenKeepsThePanelOpenAndSaysSo)
{
    open();
    createUserPresetFolder();
    const auto oldName = e().getTopBar().getPresetName();
    e().openSavePanel();
    fill ("Bass");
    type (panel().getCommentEditor(), "round and warm");
    {
        ReadOnlyFolder readOnly (AppDataFolder::getPresetsFolder());
        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "this process can write into any folder";

        panel().savePreset();
        drainMessages();
        EXPECT_FALSE (presetFile ("Bass").existsAsFile());
        const auto boxes = dialogs.taken();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_FALSE (boxes[0].question);
        EXPECT_EQ (boxes[0].title, "Preset Not Saved!");
        EXPECT_EQ (boxes[0].text, "The preset Bass could not be written to " + AppDataFolder::getPresetsFolder().getFullPathName()
                                      + ". Check that the folder exists and can be written to, then save again.");
        EXPECT_TRUE (panel().isVisible());
        EXPECT_TRUE (e().getSavePanelCurtain().isVisible());
        EXPECT_EQ (panel().getNameEditor().getText(), "Bass");
        EXPECT_EQ (panel().getCommentEditor().getText(), "round and warm");
        EXPECT_EQ (e().getTopBar().getPresetName(), oldName);
    }

    panel().savePreset();
    drainMessages();
    ASSERT_TRUE (presetFile ("Bass").existsAsFile());
    EXPECT_EQ (strings (presetFile ("Bass")).at ("preset_comment"), "round and warm");
    EXPECT_FALSE (panel().isVisible());
    EXPECT_EQ (e().getTopBar().getPresetName(), "Bass");
    EXPECT_TRUE (dialogs.snapshot().empty());
}

// The same folder with the preset already in it: OK to the overwrite question
// cannot write either, and must not pass for a save (closing the panel, the
// new name in the top bar and in the sound) any more than a new preset may.
TEST_F (PresetPanels, AnOverwriteThatCannotBeWrittenKeepsThePanelOpenAndTheOldPreset)
{
    open();
    fill ("Bass");
    type (panel().getCommentEditor(), "first");
    panel().savePreset();
    ASSERT_TRUE (presetFile ("Bass").existsAsFile());
    const auto before = presetFile ("Bass").loadFileAsString();

    processor.setPresetInfo ("Lead", "Someone", "bright", "Lead");
    e().refreshFromState();
    drainMessages();
    e().openSavePanel();
    type (panel().getCommentEditor(), "second");
    {
        ReadOnlyFolder readOnly (AppDataFolder::getPresetsFolder());
        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "this process can write into any folder";

        panel().savePreset();
        auto boxes = dialogs.taken();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "File already exists!");
        boxes[0].onAnswer (true);
        drainMessages();

        EXPECT_EQ (presetFile ("Bass").loadFileAsString(), before);
        boxes = dialogs.taken();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_FALSE (boxes[0].question);
        EXPECT_EQ (boxes[0].title, "Preset Not Saved!");
        EXPECT_TRUE (panel().isVisible());
        EXPECT_TRUE (e().getSavePanelCurtain().isVisible());
        EXPECT_EQ (panel().getCommentEditor().getText(), "second");
        EXPECT_EQ (e().getTopBar().getPresetName(), "Lead");
        // the sound keeps the name it had: nothing was saved under "Bass"
        EXPECT_EQ (processor.stringTree["preset_name"].toString(), "Lead");
        EXPECT_EQ (processor.stringTree["preset_comment"].toString(), "bright");
    }
}

// A factory preset's name would index nothing (the factory row keeps the
// name): the preset could never be found again, so it is not saved at all.
TEST_F (PresetPanels, AFactoryPresetsNameSavesNothingAndSaysWhy)
{
    open();
    e().openSavePanel();
    fill ("Bolero");
    panel().savePreset();
    drainMessages();
    EXPECT_FALSE (presetFile ("Bolero").existsAsFile());
    const auto boxes = dialogs.taken();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Preset Not Saved!");
    EXPECT_EQ (boxes[0].text, "Bolero is the name of a factory preset. Choose another name, then save again.");
    EXPECT_TRUE (panel().isVisible());
    EXPECT_NE (e().getTopBar().getPresetName(), "Bolero");

    // the same letters in another case name another preset
    fill ("bolero");
    panel().savePreset();
    drainMessages();
    EXPECT_TRUE (presetFile ("bolero").existsAsFile());
    EXPECT_EQ (browserNames().size(), 28u);
}

TEST_F (PresetPanels, HostileNamesSaveNothing)
{
    open();
    const auto base = AppDataFolder::getBase();
    for (const juce::String name : { "../escaped", "a/b", "..", ".", "a\\b", "c:d", "line\nbreak", "tab\tname", "what?" })
    {
        e().openSavePanel();
        fill (name);
        EXPECT_TRUE (panel().getSaveButton().isDimmed()) << name;
        press (panel().getNameEditor(), juce::KeyPress::returnKey);
        panel().savePreset();
        EXPECT_TRUE (panel().isVisible()) << name;
        EXPECT_EQ (base.findChildFiles (juce::File::findFiles, true, "*.json").size(), 0) << name;
    }
    EXPECT_TRUE (dialogs.snapshot().empty());
}

TEST_F (PresetPanels, EscapeAndCancelCloseThePanelButLeaveTheBrowserOpen)
{
    open();
    browser().setVisible (true);
    for (auto* field : { &panel().getNameEditor(), &panel().getAuthorEditor(), &panel().getCommentEditor() })
    {
        e().openSavePanel();
        press (*field, juce::KeyPress::escapeKey);
        EXPECT_FALSE (panel().isVisible());
        EXPECT_FALSE (e().getSavePanelCurtain().isVisible());
        EXPECT_TRUE (browser().isVisible());
    }
    e().openSavePanel();
    panel().getCancelButton().triggerClick();
    drainMessages();
    EXPECT_FALSE (panel().isVisible());
    EXPECT_TRUE (browser().isVisible());
    EXPECT_FALSE (AppDataFolder::getPresetsFolder().exists());
}

// The browser and the save panel as the editor shows them, at 100 % and
// 200 %, for a person to look at (previews/*.png beside the test program).
// Every colour they paint with is in the theme: no box asks to create one.
TEST_F (PresetPanels, PreviewsOfTheBrowserAndTheSavePanel)
{
    for (int step : { 4, 8 })
    {
        zoom.set (step);
        editor.reset();
        open();
        e().getGuidedTour().setVisible (false);
        fill ("Dusty Tape " + juce::String (step * 25));
        browser().setVisible (true);
        e().getPresetDatabase().setFavourite ("Computations", true);
        panel().savePreset();
        browser().getTable().selectRow (3);

        auto image = uitest::snapshot (e());
        EXPECT_EQ (image.getWidth(), 144 * step);
        uitest::savePreview (image, "preset_browser_" + juce::String (step * 25));

        e().openSavePanel();
        type (panel().getCommentEditor(), "Worn cassette wobble on both filters.");
        panel().getCategoryDropdown().setSelectedId (200, juce::dontSendNotification);
        uitest::savePreview (uitest::snapshot (e()), "save_panel_" + juce::String (step * 25));
    }
    EXPECT_TRUE (dialogs.snapshot().empty());
}

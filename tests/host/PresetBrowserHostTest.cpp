#include "EditorHostFixture.h"
#include "TopLevelWindows.h"
#include "support/ReadOnlyFolder.h"

using namespace brlg::host;
using json = nlohmann::json;

namespace
{
// The built bundle's editor in a real X window at a zoom step, the stored
// author "Me", the guided tour taken; the preset browser and the save panel
// driven with real clicks and keys.
class PresetBrowserHostTest : public EditorHostFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        loadWithSettings ("<gui_size data=\"" + juce::String (GetParam())
                          + "\"/><tour_taken data=\"1\"/><preset_author data=\"Me\"/>");
    }

    void look (EditorWindow& window, const juce::String& what)
    {
        keep (window.settledScreenshot(), what + "_" + juce::String (GetParam() * 25) + ".png");
    }
};
} // namespace

// The preset name in the top bar opens the browser; typing into its search
// field leaves the one preset; a click on its row loads it, so that the host
// then keeps that preset's name and sound.
TEST_P (PresetBrowserHostTest, SearchAndAClickLoadThePresetIntoTheHostsChunk)
{
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_NE (presetName(), "Haunted Mansion");

    const auto list = window.layoutBounds ("PresetList");
    const auto before = window.settledScreenshot();
    window.click (window.layoutCentre ("PatchSelector"));
    EXPECT_TRUE (window.pumpUntil ([&] { return pixels::shareDiffering (window.screenshot(), before, list, 8) > 0.3; }, 3000))
        << "the browser did not come up";

    window.click (window.layoutCentre ("PresetSearch"));
    window.typeText ("haunted");
    window.pump (100);
    look (window, "preset_browser_search");

    window.click (presetRowCentre (window, 0));
    ASSERT_TRUE (window.pumpUntil ([this] { return presetName() == "Haunted Mansion"; }, 3000)) << presetName();

    const auto expected = factoryPreset ("Haunted Mansion");
    const auto chunk = chunkOf (*plugin);
    for (const auto& [id, value] : expected.at ("audio_params").items())
        EXPECT_NEAR (chunk.at ("audio_params").at (id).get<double>(), value.get<double>(), 1.0e-4) << id;
    EXPECT_EQ (chunk.at ("non_audio").at ("filter"), expected.at ("non_audio").at ("filter"));
    EXPECT_EQ (chunk.at ("non_audio").at ("misc"), expected.at ("non_audio").at ("misc"));
    EXPECT_EQ (chunk.at ("modulation"), expected.at ("modulation"));
    EXPECT_EQ (chunk.at ("non_audio").at ("string").at ("preset_author"),
               expected.at ("non_audio").at ("string").at ("preset_author"));
    look (window, "preset_browser_loaded");
}

// The save button opens the panel with the keys in the name field: a name
// typed at once and Return write the preset, which the host's chunk names.
TEST_P (PresetBrowserHostTest, TheSavePanelTakesANameAndReturnSavesIt)
{
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());

    window.click (window.layoutCentre ("PatchSelector"));
    window.click (window.layoutCentre ("button_save_off_1"));
    window.typeText ("Bass");
    window.pump (100);
    look (window, "save_panel");

    window.key ("Return");
    const auto file = home.folder().getChildFile ("presets").getChildFile ("Bass.json");
    ASSERT_TRUE (window.pumpUntil ([&] { return file.existsAsFile(); }, 3000));
    const auto saved = json::parse (file.loadFileAsString().toStdString()).at ("non_audio").at ("string");
    EXPECT_EQ (saved.at ("preset_name"), "Bass");
    EXPECT_EQ (saved.at ("preset_author"), "Me");
    EXPECT_EQ (saved.at ("preset_category"), "None");
    EXPECT_EQ (presetName(), "Bass");
    look (window, "preset_browser_saved");
}

INSTANTIATE_TEST_SUITE_P (Zoom, PresetBrowserHostTest, ::testing::Values (4, 8),
                          [] (const auto& info) { return "Step" + std::to_string (info.param); });

namespace
{
// Damaged or unwritable user preset files with the editor open: the browser
// and the save panel stay usable and no file or sound is lost.
class DamagedPresetFilesHostTest : public EditorHostFixture
{
protected:
    juce::File presets() const { return home.folder().getChildFile ("presets"); }

    // the init patch under another name, as a user preset file
    void writePreset (const juce::String& name, const std::function<void (json&)>& change = {})
    {
        auto doc = json::parse (juce::File (QM_SOURCE_DIR "/resources/init_patch.json").loadFileAsString().toStdString());
        doc["non_audio"]["string"]["preset_name"] = name.toStdString();
        if (change)
            change (doc);
        presets().getChildFile (name + ".json").replaceWithText (doc.dump());
    }

    void searchAndClickFirstRow (EditorWindow& window, const juce::String& text)
    {
        window.click (window.layoutCentre ("PresetSearch"));
        for (int i = 0; i < 10; ++i)
            window.key ("BackSpace");
        window.typeText (text);
        window.pump (100);
        keep (window.screenshot(), "damaged_presets_" + text + ".png");
        window.click (presetRowCentre (window, 0));
        window.pump (200);
    }
};

// A preset file that is not JSON is listed nowhere and left as it is; one
// that is JSON but holds a broken curve is listed, and a click on it changes
// nothing; a good preset beside them loads.
TEST_F (DamagedPresetFilesHostTest, BrokenPresetFilesLoadNothingAndAreKeptAsTheyAre)
{
    home.writeSettings (4);
    presets().createDirectory();
    const juce::String notJson = "{\"version\": this is not JSON";
    presets().getChildFile ("Garbled.json").replaceWithText (notJson);
    writePreset ("Bent Curve", [] (json& d) { d["mseg_data"][0]["points"] = json::parse (R"([{"x":0.0,"y":0.0}])"); });
    writePreset ("Good Sweep", [] (json& d) { d["audio_params"]["dry_wet"] = 0.5; });
    const auto bent = presets().getChildFile ("Bent Curve.json").loadFileAsString();

    plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    const auto before = chunkOf (*plugin);
    window.click (window.layoutCentre ("PatchSelector"));

    for (const auto* name : { "garbled", "bent" })
    {
        searchAndClickFirstRow (window, name);
        auto now = chunkOf (*plugin);
        now["non_audio"]["string"]["preset_date"] = before["non_audio"]["string"]["preset_date"];
        EXPECT_EQ (now, before) << name;
    }

    searchAndClickFirstRow (window, "good");
    EXPECT_TRUE (window.pumpUntil ([this] { return presetName() == "Good Sweep"; }, 3000)) << presetName();
    EXPECT_NEAR (chunkOf (*plugin)["audio_params"]["dry_wet"].get<double>(), 0.5, 1e-6);

    EXPECT_EQ (presets().getChildFile ("Garbled.json").loadFileAsString(), notJson);
    EXPECT_EQ (presets().getChildFile ("Bent Curve.json").loadFileAsString(), bent);
    EXPECT_FALSE (pixels::uniform (window.screenshot(), window.viewBounds().withZeroOrigin(), juce::Colours::black, 8));
}

// A read-only presets folder: Return in the save panel writes nothing, a
// box says so, and the panel keeps the name; once the folder can be written
// again, Return saves.
TEST_F (DamagedPresetFilesHostTest, AReadOnlyPresetsFolderKeepsThePanelOpenAndSaysSo)
{
    home.writeSettingsElements ("<gui_size data=\"4\"/><tour_taken data=\"1\"/><preset_author data=\"Me\"/>");
    presets().createDirectory();
    plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    TopLevelWindows desktop;
    ASSERT_TRUE (desktop.isOpen());
    const auto file = presets().getChildFile ("Bass.json");
    {
        ReadOnlyFolder readOnly (presets());
        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "this process can write into any folder";

        window.click (window.layoutCentre ("PatchSelector"));
        window.click (window.layoutCentre ("button_save_off_1"));
        window.typeText ("Bass");
        window.key ("Return");
        window.pump (300);
        const auto box = desktop.waitForWindow ("Preset Not Saved!", 5000);
        ASSERT_NE (box, 0ul);
        EXPECT_FALSE (file.existsAsFile());
        // the box belongs to the editor's thread, which is ours: it closes while we pump
        desktop.closeAndWait (box, 0);
        EXPECT_TRUE (window.pumpUntil ([&] { return desktop.countWindows ("Preset Not Saved!") == 0; }, 5000));
    }

    // the panel kept the name: its Save button (the right half of its
    // bottom strip) saves it now
    window.pump (100);
    const auto panel = window.layoutBounds ("SavePreset");
    const int h = panel.getHeight();
    const auto inner = panel.reduced ((int) ((float) h * 0.04f));
    window.click ({ inner.getX() + inner.getWidth() * 3 / 4, inner.getBottom() - (int) ((float) h * 0.07f) });
    ASSERT_TRUE (window.pumpUntil ([&] { return file.existsAsFile(); }, 3000));
    EXPECT_EQ (json::parse (file.loadFileAsString().toStdString()).at ("non_audio").at ("string").at ("preset_name"), "Bass");
    EXPECT_EQ (presetName(), "Bass");
}
} // namespace

namespace
{
// The browser at zoom step 8 with the factory presets sorted by name
// ("Bolero" first, "Computations" second), its mark read off the screen:
// a marked row is tinted, so it differs from the same row unmarked.
class PresetBrowserMarkHostTest : public EditorHostFixture
{
protected:
    void SetUp() override
    {
        loadWithSettings ("<gui_size data=\"8\"/><tour_taken data=\"1\"/><preset_author data=\"Me\"/>");
        ASSERT_NE (plugin, nullptr);
        window = std::make_unique<EditorWindow> (*plugin);
        ASSERT_TRUE (window->isOpen());
    }

    // Opens the browser while the init patch, which it does not list, is in
    // force: every row shows unmarked in the picture it keeps.
    void openBrowserUnmarked()
    {
        ASSERT_EQ (presetName(), "INIT PATCH");
        const auto list = window->layoutBounds ("PresetList");
        const auto closed = window->settledScreenshot();
        window->click (window->layoutCentre ("PatchSelector"));
        ASSERT_TRUE (window->pumpUntil ([&] { return pixels::shareDiffering (window->screenshot(), closed, list, 8) > 0.3; }, 3000))
            << "the browser did not come up";
        unmarked = window->settledScreenshot();
    }

    // the table shows: its area differs from the unmarked picture at most by one marked row
    bool browserShown (const juce::Image& shot) const
    {
        return pixels::shareDiffering (shot, unmarked, window->layoutBounds ("PresetList"), 8) < 0.15;
    }

    void openBrowser()
    {
        window->click (window->layoutCentre ("PatchSelector"));
        ASSERT_TRUE (window->pumpUntil ([this] { return browserShown (window->screenshot()); }, 3000))
            << "the browser did not come up";
    }

    void closeBrowser()
    {
        window->click (window->layoutCentre ("button_close_on_1"));
        ASSERT_TRUE (window->pumpUntil ([this]
        {
            return pixels::shareDiffering (window->screenshot(), unmarked, window->layoutBounds ("PresetList"), 8) > 0.3;
        }, 3000)) << "the browser did not go";
    }

    // a row of the table in editor pixels, its edges left out
    juce::Rectangle<int> rowArea (int row) const
    {
        const auto centre = presetRowCentre (*window, row);
        const auto table = window->layoutBounds ("PresetList");
        const int rowHeight = (int) ((float) table.getHeight() * 0.065f);
        return { table.getX() + 2, centre.y - rowHeight / 2 + 2, table.getWidth() - 4, rowHeight - 4 };
    }

    // the rows among the first ten that show marked
    std::vector<int> markedRows (const juce::Image& shot) const
    {
        std::vector<int> rows;
        for (int row = 0; row < 10; ++row)
            if (pixels::shareDiffering (shot, unmarked, rowArea (row), 8) > 0.3)
                rows.push_back (row);
        return rows;
    }

    // waits until the screen marks these rows (none for an empty list)
    bool showsMarked (const std::vector<int>& rows)
    {
        return window->pumpUntil ([&] { return markedRows (window->screenshot()) == rows; }, 3000);
    }

    void clickRow (int row, const juce::String& expected)
    {
        window->click (presetRowCentre (*window, row));
        ASSERT_TRUE (window->pumpUntil ([&] { return presetName() == expected; }, 3000)) << presetName();
    }

    // the top bar's right arrow: the square at the selector's right end
    void pressRightArrow()
    {
        const auto selector = window->layoutBounds ("PatchSelector");
        window->click ({ selector.getRight() - selector.getHeight() / 2, selector.getCentreY() });
    }

    // Menu, Init Preset, with the menu's own keys: the first Down lights
    // Zoom, the second Init Preset (the separator is skipped), Return takes it.
    void chooseInitPresetFromTheMenu()
    {
        const auto menu = clickForMenu (*window, window->layoutCentre ("button_menu_off_1"));
        ASSERT_GT (menu.getHeight(), 40) << "no menu came up";
        window->key ("Down");
        window->key ("Down");
        window->key ("Return");
    }

    std::unique_ptr<EditorWindow> window;
    juce::Image unmarked;
};
} // namespace

// The reproduction: a click on "Bolero", the browser closed, the right arrow
// loads "Computations"; the browser opens again with "Computations" marked,
// not "Bolero", and a click on "Bolero" loads it. A click on the marked row
// loads it too, taking back an edit made meanwhile.
TEST_F (PresetBrowserMarkHostTest, AnArrowMovesTheMarkAndAClickOnTheOldRowLoadsIt)
{
    openBrowserUnmarked();
    EXPECT_TRUE (showsMarked ({}));
    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));
    closeBrowser();

    pressRightArrow();
    ASSERT_TRUE (window->pumpUntil ([this] { return presetName() == "Computations"; }, 3000)) << presetName();
    openBrowser();
    EXPECT_TRUE (showsMarked ({ 1 }));
    keep (window->screenshot(), "preset_browser_marked_after_arrow.png");

    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));

    const float bolero = parameterValue ("Filter1 Frequency");
    ASSERT_TRUE (plugin->setNormalised ("Filter1 Frequency", bolero < 0.5f ? 0.9f : 0.1f));
    window->pump (100);
    window->click (presetRowCentre (*window, 0));
    EXPECT_TRUE (window->pumpUntil ([&] { return std::abs (parameterValue ("Filter1 Frequency") - bolero) < 1.0e-4f; }, 3000))
        << "the marked row did not load again";
}

// Menu, Init Preset with the browser open: the init patch is not listed, so
// no row stays marked, and a click on the row marked before loads it.
TEST_F (PresetBrowserMarkHostTest, InitPresetFromTheMenuClearsTheMarkAndTheRowLoadsAgain)
{
    openBrowserUnmarked();
    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));

    chooseInitPresetFromTheMenu();
    ASSERT_TRUE (window->pumpUntil ([this] { return presetName() == "INIT PATCH"; }, 3000)) << presetName();
    EXPECT_TRUE (showsMarked ({}));

    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));
}

// A host restoring a project with the browser open: the mark moves to the
// restored preset's row, or goes when the restored state names no listed
// preset; a click on the row marked before loads it.
TEST_F (PresetBrowserMarkHostTest, AHostRestoreWithTheBrowserOpenMovesTheMark)
{
    const auto initState = plugin->getComponentState();
    openBrowserUnmarked();
    clickRow (1, "Computations");
    const auto computationsState = plugin->getComponentState();
    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));

    ASSERT_TRUE (plugin->setComponentState (computationsState));
    EXPECT_EQ (presetName(), "Computations");
    EXPECT_TRUE (showsMarked ({ 1 }));
    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));

    ASSERT_TRUE (plugin->setComponentState (initState));
    EXPECT_EQ (presetName(), "INIT PATCH");
    EXPECT_TRUE (showsMarked ({}));
    clickRow (0, "Bolero");
    EXPECT_TRUE (showsMarked ({ 0 }));
}

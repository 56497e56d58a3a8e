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

#include "EditorHostFixture.h"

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
    const auto opened = window.settledScreenshot();
    EXPECT_GT (pixels::shareDiffering (opened, before, list, 8), 0.3) << "the browser did not come up";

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

#include "EditorHostFixture.h"
#include "engine/ParameterIds.h"
#include "host/BackgroundAudio.h"

using namespace brlg::host;
using json = nlohmann::json;

namespace
{
// Damaged input reaching an open editor while the host plays: the plug-in
// refuses what it cannot use, keeps every bit of the sound it had, and the
// editor goes on drawing and taking the user's edits.
class DamagedInputsHostTest : public EditorHostFixture
{
protected:
    // the chunk without the date, which the writer stamps on every save
    json soundOf() const
    {
        auto chunk = chunkOf (*plugin);
        chunk["non_audio"]["string"].erase ("preset_date");
        return chunk;
    }
};

TEST_F (DamagedInputsHostTest, DamagedCurvesInAHostChunkChangeNothingAndTheEditorStaysUsable)
{
    auto window = openAt (4);
    ASSERT_NE (window, nullptr);
    BackgroundAudio audio (*plugin);

    // a state of the user's own: curve 1 a rise over three points
    auto mine = chunkOf (*plugin);
    mine["mseg_data"][0] = json::parse (R"({"curves":[{"curve":0.0},{"curve":0.0}],"phase_left":0.0,"phase_right":0.0,
                                           "points":[{"x":0.0,"y":0.0},{"x":0.5,"y":0.5},{"x":1.0,"y":1.0}]})");
    mine["audio_params"][brlg::ids::dryWet.toStdString()] = 0.75;
    ASSERT_TRUE (restoreStateDocument (*plugin, mine));
    window->pump (100);
    const auto before = soundOf();

    struct Case
    {
        const char* what;
        std::function<void (json&)> damage;
    };
    const Case cases[] = {
        { "a point's value at 1e30", [] (json& d) { d["mseg_data"][0]["points"][1]["y"] = 1e30; } },
        { "a point's position at 1e30", [] (json& d) { d["mseg_data"][1]["points"][1]["x"] = 1e30; } },
        { "a point at -1e30 in both", [] (json& d) { d["mseg_data"][3]["points"][0] = { { "x", -1e30 }, { "y", -1e30 } }; } },
        { "a curve of one point", [] (json& d) { d["mseg_data"][2]["points"] = json::parse (R"([{"x":0.0,"y":0.0}])"); } },
        { "a curve of no points", [] (json& d) { d["mseg_data"][0]["points"] = json::array(); } },
    };
    for (const auto& c : cases)
    {
        auto doc = mine;
        // something valid beside the damage, which must not get in either
        doc["audio_params"][brlg::ids::dryWet.toStdString()] = 0.25;
        c.damage (doc);
        setChunkBytes (*plugin, json::to_bson (doc));
        window->pump (60);
        EXPECT_EQ (soundOf(), before) << c.what;
        EXPECT_FALSE (pixels::uniform (window->screenshot(), window->viewBounds().withZeroOrigin(), juce::Colours::black, 8)) << c.what;
    }

    // Out-of-range bends and phases are no damage: they are brought into
    // range, and the editor draws the steepest curve there is.
    auto steep = mine;
    steep["mseg_data"][0]["curves"] = json::parse (R"([{"curve":1e30},{"curve":-1e30}])");
    steep["mseg_data"][0]["phase_left"] = 1e30;
    ASSERT_TRUE (restoreStateDocument (*plugin, steep));
    window->pump (100);
    const auto curve = chunkOf (*plugin)["mseg_data"][0];
    EXPECT_EQ (curve["curves"][0]["curve"].get<double>(), 1.0);
    EXPECT_EQ (curve["curves"][1]["curve"].get<double>(), -1.0);
    EXPECT_EQ (curve["phase_left"].get<double>(), 1.0);
    keep (window->settledScreenshot(), "damaged_steep_curve.png");

    // and the user's drag still moves curve 1's middle point
    const auto area = curveEditorArea (*window);
    window->drag (curvePixel (area, 0.5f, 0.5f), curvePixel (area, 0.5f, 0.1f), 6);
    ASSERT_TRUE (window->pumpUntil ([&] { return chunkOf (*plugin)["mseg_data"][0]["points"][1]["y"].get<double>() < 0.3; }, 3000))
        << chunkOf (*plugin)["mseg_data"][0].dump();

    audio.stop();
    EXPECT_GT (audio.blocksProcessed(), 0);
    EXPECT_EQ (audio.nonFiniteBlocks(), 0);
}
} // namespace

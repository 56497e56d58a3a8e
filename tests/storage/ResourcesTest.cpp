/*
 * Tests the resources built into the program, reached through getNamedResource and
 * resourceNameHash. The init patch and the curve shapes are compared byte for byte with documents
 * built here with nlohmann::json, whose object keys dump in sorted order. Name lookups are checked
 * for their sizes and their misses, and the embedded fonts must load as typefaces. A lookup
 * returns a pointer and sets the size, or returns null and sets the size to zero when the name's
 * hash matches no resource.
 */
#include "engine/BrushMode.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "storage/Resources.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
// The bytes are taken with their given size, with no terminator assumed; a missing resource gives
// an empty string.
std::string resourceText (const char* name)
{
    int size = 0;
    const char* data = brlg::getNamedResource (name, size);
    return data == nullptr ? std::string() : std::string (data, static_cast<size_t> (size));
}

// the init patch as "Init Preset" must load it
nlohmann::json expectedInitPatch()
{
    // These parameters have fixed values; the loops below add the entries for each filter and each
    // curve through the ids helpers.
    nlohmann::json params = { { "dry_wet", 1.0 }, { "enabled", 1.0 } };
    using namespace brlg;
    for (int n = 1; n <= 2; ++n)
        for (const char* suffix : { "_drive", "_formant", "_pan", "_res", "_vol" })
            params[ids::filter (n, suffix).toStdString()] = 0.0;
    params["fil1_enabled"] = 1.0;
    params["fil2_enabled"] = 1.0;
    params["fil1_freq"] = 20000.0;
    params["fil2_freq"] = 20.0;

    // misc holds the routing and, from the loop below, four entries per curve, each written as a
    // double like every other stored number.
    nlohmann::json misc = { { "mseg_selected", 1.0 }, { "routing", (double) RoutingMode::serial } };
    for (int n = 1; n <= 4; ++n)
    {
        const auto key = [n] (const char* suffix) { return ids::curve (n, suffix).toStdString(); };
        params[key ("_beat")] = 7.0;
        params[key ("_grid_x")] = 8.0;
        params[key ("_grid_y")] = 4.0;
        params[key ("_rand")] = 0.0;
        // the single-precision rate the parameter tree holds for 1 Hz
        params[key ("_rate")] = 0.9999995827674866;
        params[key ("_scale")] = 1.0;
        params[key ("_smooth")] = 0.0;
        misc[key ("_bi")] = (double) Polarity::unipolar;
        misc[key ("_brush")] = (double) BrushMode::free;
        misc[key ("_run")] = (double) RunMode::syncToTrack;
        misc[key ("_timemode")] = (double) TimeMode::beat;
    }

    // The default curve rises from (0,0) to (1,1) with a single curvature.
    const nlohmann::json rising = {
        { "curves", { { { "curve", 0.0 } } } },
        { "phase_left", 0.0 },
        { "phase_right", 0.0 },
        { "points", { { { "x", 0.0 }, { "y", 0.0 } }, { { "x", 1.0 }, { "y", 1.0 } } } }
    };

    // nlohmann::json objects keep their keys sorted, so the order written here does not change
    // what dump() returns.
    return {
        { "version", { { "major", 0 }, { "minor", 9 }, { "patch", 7 }, { "preset_version", 1 } } },
        { "audio_params", params },
        { "modulation", nlohmann::json::array() },
        { "mseg_data", { rising, rising, rising, rising } },
        { "non_audio",
          { { "filter", { { "fil1_type", (double) FilterType::lowPass24 }, { "fil2_type", (double) FilterType::highPass24 } } },
            { "misc", misc },
            { "string",
              { { "preset_author", "TheBrasslodge" },
                { "preset_category", "-" },
                { "preset_comment", "" },
                { "preset_date", "2022-07-07 14:51" },
                { "preset_name", "INIT PATCH" } } } } }
    };
}
} // namespace

TEST (Resources, InitPatchIsTheCompactDumpOfItsValues)
{
    const auto text = resourceText ("init_patch_json");
    // The size is checked first, so a mismatch shows up as a length before the long text
    // comparison.
    ASSERT_EQ (text.size(), 1913u);
    // byte for byte what the state writer would dump for these values
    EXPECT_EQ (text, expectedInitPatch().dump());
}

TEST (Resources, LookupByName)
{
    // A size of 0 marks a name that must not resolve.
    struct Case { const char* name; int size; };
    const Case cases[] = {
        { "init_patch_json", 1913 },
        { "GuiData_json", 11035 },
        { "triangle_lfo", 156 },
        { "square_lfo", 186 },
        { "ramp_up_lfo", 122 },
        { "ramp_down_lfo", 122 },
        { nullptr, 0 },
        { "", 0 },
        { "Dotted Madness_json", 0 },   // spaces are never part of a resource name
        { "init_patch.json", 0 },
        { "knob_stripe_big75_png", 0 }, // no such scale
        { "no_such_resource", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name == nullptr ? "(null)" : c.name);
        // size starts non-zero, so a miss has to reset it to 0 for the check below to pass.
        int size = 12345;
        const char* data = brlg::getNamedResource (c.name, size);

        if (c.size == 0)
        {
            EXPECT_EQ (data, nullptr);
            EXPECT_EQ (size, 0);
        }
        else
        {
            ASSERT_NE (data, nullptr);
            EXPECT_EQ (size, c.size);
        }
    }
}

TEST (Resources, LookupGoesByNameHashAlone)
{
    // 3105 is 97 * 31 + 98: the hash so far is multiplied by 31 before each byte is added, and the
    // empty name hashes to 0.
    EXPECT_EQ (brlg::resourceNameHash ("a"), 97u);
    EXPECT_EQ (brlg::resourceNameHash ("ab"), 3105u);
    EXPECT_EQ (brlg::resourceNameHash (""), 0u);
    // bytes above 127 count as negative
    EXPECT_EQ (brlg::resourceNameHash ("\xff"), 0xffffffffu);

    // "...spO" differs from "...son" by +1 and -31 in the last two bytes: the
    // same hash, so the same resource
    ASSERT_EQ (brlg::resourceNameHash ("init_patch_jspO"), brlg::resourceNameHash ("init_patch_json"));
    int size = 0;
    int collidingSize = 0;
    // The colliding name returns the same pointer and size, so the lookup never compares the
    // stored names themselves.
    EXPECT_EQ (brlg::getNamedResource ("init_patch_jspO", collidingSize),
               brlg::getNamedResource ("init_patch_json", size));
    EXPECT_EQ (collidingSize, size);
}

TEST (Resources, CurveShapesAreCurveObjectsWithOneCurvaturePerPoint)
{
    struct Case { const char* name; std::vector<std::pair<double, double>> points; const char* ending; };
    const Case cases[] = {
        { "triangle_lfo", { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } }, "\r\n" },
        { "square_lfo", { { 0.0, 1.0 }, { 0.5, 1.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }, "" },
        { "ramp_up_lfo", { { 0.0, 0.0 }, { 1.0, 1.0 } }, "" },
        { "ramp_down_lfo", { { 0.0, 1.0 }, { 1.0, 0.0 } }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        nlohmann::json expected = { { "phase_left", 0.0 }, { "phase_right", 0.0 },
                                    { "curves", nlohmann::json::array() }, { "points", nlohmann::json::array() } };
        // Each point adds one {"curve":0.0}, so the curves array grows in step with the points.
        for (const auto& [x, y] : c.points)
        {
            expected["points"].push_back ({ { "x", x }, { "y", y } });
            expected["curves"].push_back ({ { "curve", 0.0 } });
        }

        // Only the triangle shape ends with CR LF after the JSON; the others end at the closing
        // brace.
        EXPECT_EQ (resourceText (c.name), expected.dump() + c.ending);
    }
}

TEST (Resources, FontsLoadAsTypefaces)
{
    struct Case { const char* name; const char* family; };
    const Case cases[] = {
        { "roboto_regular_ttf", "Roboto" },
        { "cat_arena_ttf", "DejaVu Sans Mono" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int size = 0;
        const char* data = brlg::getNamedResource (c.name, size);
        ASSERT_NE (data, nullptr);

        // createSystemTypefaceFor reads the font from memory, and the family name shows which font
        // was embedded.
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), c.family);
        // a number display needs every digit
        juce::Font font (typeface);
        EXPECT_GT (font.getStringWidthFloat ("0123456789"), 0.0f);
    }
}

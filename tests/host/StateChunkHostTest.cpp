/*
 * Checks the plug-in's state chunk as a host sees it. The chunk is a JSON document encoded as
 * BSON, which the tests build with nlohmann::json, send with setChunkBytes and read back with
 * chunkOf from the HostedPluginTest fixture. restore does both steps, so each test sees the state
 * in force right after a restore. expectSameState compares two documents apart from the preset
 * date, with a small tolerance on parameter values. The tests cover a fresh instance's layout, a
 * round trip into a second instance, snapping and dropping of keys, older and newer formats, what
 * restoreStateDocument reports, and damaged bytes that must change nothing.
 */
#include "HostFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "TopLevelWindows.h"
#include <nlohmann/json.hpp>
#include <cmath>

namespace
{
using json = nlohmann::json;

class StateChunkHostTest : public HostedPluginTest
{
protected:
    // Restores a document as a host does: it is in force when the call returns.
    static json restore (brlg::host::HostedPlugin& p, const json& doc)
    {
        setChunkBytes (p, json::to_bson (doc));
        // Reading back at once is the check: if the plug-in only queued the restore, the chunk
        // read here would still show the previous state.
        return chunkOf (p);
    }

    static json withoutDate (json doc)
    {
        // The date is stamped at save time to the minute, so two saves of the same state can
        // differ only here.
        doc["non_audio"]["string"].erase ("preset_date");
        return doc;
    }

    // Equal apart from the date, parameters within 1e-5 relative: the host's
    // normalised values pass skewed ranges through float conversions.
    static void expectSameState (json a, json b, const std::string& what)
    {
        a = withoutDate (a);
        b = withoutDate (b);
        // Each of a's parameters must exist in b and lie within the tolerance; then b takes a's
        // value. The exact comparison below therefore checks every other field, and any parameter
        // that only b has. For fil1_freq at 1234.5 the tolerance is 0.012345; values near zero use
        // the 1e-3 floor, giving 1e-8.
        for (auto it = a["audio_params"].begin(); it != a["audio_params"].end(); ++it)
        {
            ASSERT_TRUE (b["audio_params"].contains (it.key())) << what << ": " << it.key();
            const auto x = it.value().get<double>(), y = b["audio_params"][it.key()].get<double>();
            EXPECT_NEAR (x, y, 1e-5 * std::max (std::abs (x), 1e-3)) << what << ": " << it.key();
            b["audio_params"][it.key()] = it.value();
        }
        EXPECT_EQ (a, b) << what;
    }

    // a state away from every default: curves, modulation and all three children
    static json distinctState (json doc)
    {
        doc["audio_params"]["dry_wet"] = 0.625;
        doc["audio_params"]["fil1_freq"] = 1234.5;
        doc["audio_params"]["mseg2_rate"] = 3.25;
        doc["audio_params"]["mseg3_smooth"] = 40.0;
        // Non-audio properties are stored as numbers, so enum values go in as doubles.
        doc["non_audio"]["misc"]["routing"] = (double) brlg::RoutingMode::parallel;
        doc["non_audio"]["misc"]["mseg3_run"] = (double) brlg::RunMode::keyGate;
        doc["non_audio"]["filter"]["fil2_type"] = (double) brlg::FilterType::combMinus;
        doc["non_audio"]["string"]["preset_name"] = "Round Trip";
        doc["non_audio"]["string"]["preset_comment"] = "with curves";
        // Curve 2 gets three points, two curve values and separate left and right phases, all
        // unlike the defaults.
        doc["mseg_data"][1] = json::parse (R"({"curves":[{"curve":0.5},{"curve":-0.25}],"phase_left":0.25,"phase_right":0.75,
                                               "points":[{"x":0.0,"y":1.0},{"x":0.5,"y":0.0},{"x":1.0,"y":1.0}]})");
        // Two modulation routes, one of them with a negative amount.
        doc["modulation"] = { { { "amount", 0.5 }, { "dst", brlg::ModDest::filter1Freq }, { "src", brlg::ModSource::curve2 } },
                              { { "amount", -0.25 }, { "dst", brlg::ModDest::filter1Pan }, { "src", brlg::ModSource::stereo } } };
        return doc;
    }
};

TEST_F (StateChunkHostTest, FreshInstanceChunkIsTheBsonStateDocument)
{
    ASSERT_NE (plugin, nullptr);
    // The raw component state, stripped of its private data, is the BSON in which the key order is
    // checked.
    const auto before = brlg::host::stripPrivateData (plugin->getComponentState());
    const auto doc = chunkOf (*plugin);
    // Taken after the chunk was made, so the saved date is this minute or, if a minute boundary
    // passed in between, the one before.
    const auto after = juce::Time::getCurrentTime();

    // top-level keys in byte order inside the BSON bytes
    const std::string raw (static_cast<const char*> (before.getData()), before.getSize());
    // BSON stores each element name as a NUL-terminated string, so searching for the name plus NUL
    // finds that key; strictly rising offsets mean the keys appear in this order.
    size_t last = 0;
    for (const char* key : { "audio_params", "modulation", "mseg_data", "non_audio", "version" })
    {
        const auto at = raw.find (std::string (key) + '\0');
        ASSERT_NE (at, std::string::npos) << key;
        EXPECT_GT (at, last) << key;
        last = at;
    }

    EXPECT_EQ (doc["version"].dump(), R"({"major":1,"minor":0,"patch":4,"preset_version":1})");
    // A fresh state has 44 parameters; filter 1 defaults to 20000 Hz and filter 2 to 20 Hz, and
    // filter types and routing are stored as doubles.
    EXPECT_EQ (doc["audio_params"].size(), 44u);
    EXPECT_EQ (doc["audio_params"]["fil1_freq"].dump(), "20000.0");
    EXPECT_EQ (doc["audio_params"]["fil2_freq"].dump(), "20.0");
    EXPECT_EQ (doc["non_audio"]["filter"].dump(), R"({"fil1_type":10.0,"fil2_type":90.0})");
    EXPECT_EQ (doc["non_audio"]["misc"]["routing"].dump(), "2.0");

    const auto& s = doc["non_audio"]["string"];
    EXPECT_EQ (s["preset_name"], "INIT PATCH");
    EXPECT_EQ (s["preset_author"], "TheBrasslodge");
    EXPECT_EQ (s["preset_category"], "-");
    EXPECT_EQ (s["preset_comment"], "");
    const auto date = s["preset_date"].get<std::string>();
    EXPECT_TRUE (date == after.formatted ("%Y-%m-%d %H:%M").toStdString()
                 || date == (after - juce::RelativeTime::minutes (1)).formatted ("%Y-%m-%d %H:%M").toStdString())
        << date;

    // No modulation routes, and four curves.
    EXPECT_EQ (doc["modulation"], json::array());
    EXPECT_EQ (doc["mseg_data"].size(), 4u);
}

TEST_F (StateChunkHostTest, ChunkRoundTripsIntoANewInstance)
{
    ASSERT_NE (plugin, nullptr);
    // original is the state as read back after the restore, so the second instance is compared
    // with what the plug-in actually holds, not with what was sent.
    const auto original = restore (*plugin, distinctState (chunkOf (*plugin)));
    EXPECT_EQ (original["non_audio"]["string"]["preset_name"], "Round Trip");
    EXPECT_EQ (original["modulation"].size(), 2u);
    EXPECT_EQ (original["mseg_data"][1]["points"].size(), 3u);

    // A second instance at 48 kHz with 512-sample blocks, the same block size used for processing
    // below.
    auto second = load (48000.0, 512);
    ASSERT_NE (second, nullptr);
    const auto copied = restore (*second, original);
    expectSameState (original, copied, "second instance");

    // the restored sound is the same sound
    auto a = noise (2048, 3), b = noise (2048, 3);
    // Both buffers come from the same noise arguments. Each 512-sample block is a view into them,
    // so processing writes back in place, and the two instances must produce the same output to
    // within 1e-4.
    for (int start = 0; start < 2048; start += 512)
    {
        juce::AudioBuffer<float> pa (a.getArrayOfWritePointers(), 2, start, 512);
        juce::AudioBuffer<float> pb (b.getArrayOfWritePointers(), 2, start, 512);
        plugin->process (pa);
        second->process (pb);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 1e-4f) << ch << " " << i;
}

TEST_F (StateChunkHostTest, ValuesAreSnappedAndUnknownKeysIgnored)
{
    ASSERT_NE (plugin, nullptr);
    auto doc = chunkOf (*plugin);
    // Values outside the range or off the step are snapped: 99999 Hz clamps to the 20000 Hz top
    // and 7.4 beats rounds to 7. Keys the plug-in does not know are dropped at every level rather
    // than kept.
    doc["audio_params"]["fil1_freq"] = 99999.0;
    doc["audio_params"]["mseg1_beat"] = 7.4;
    doc["audio_params"]["not_a_parameter"] = 3.0;
    doc["non_audio"]["misc"]["not_a_property"] = 1.0;
    doc["something_new"] = { { "a", 1 } };

    const auto now = restore (*plugin, doc);
    EXPECT_EQ (now["audio_params"]["fil1_freq"].get<double>(), 20000.0);
    EXPECT_EQ (now["audio_params"]["mseg1_beat"].get<double>(), 7.0);
    EXPECT_FALSE (now["audio_params"].contains ("not_a_parameter"));
    EXPECT_FALSE (now["non_audio"]["misc"].contains ("not_a_property"));
    EXPECT_FALSE (now.contains ("something_new"));
}

TEST_F (StateChunkHostTest, CurrentAndOlderFormatsLoad)
{
    ASSERT_NE (plugin, nullptr);
    const auto fresh = chunkOf (*plugin);
    // Each version gets its own dry_wet value, 0.375, 0.25 and 0.125 for versions 1, 0 and -1, so
    // a pass cannot come from the previous iteration's value.
    for (const int version : { 1, 0, -1 })
    {
        auto doc = fresh;
        doc["version"]["preset_version"] = version;
        doc["audio_params"]["dry_wet"] = 0.125 * (version + 2);
        EXPECT_EQ (restore (*plugin, doc)["audio_params"]["dry_wet"].get<double>(), 0.125 * (version + 2)) << version;
    }
}

TEST_F (StateChunkHostTest, NewerFormatChangesNothing)
{
    ASSERT_NE (plugin, nullptr);
    // Created before the restore so it can watch for the window the plug-in opens.
    TopLevelWindows windows;
    // before is the state after one plain restore, so the comparison below can differ only by what
    // the newer document might change.
    const auto before = restore (*plugin, chunkOf (*plugin));
    auto newer = distinctState (before);
    newer["version"] = { { "major", 2 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 2 } };
    // Sent without reading back through restore, since the state is compared with before right
    // after.
    setChunkBytes (*plugin, json::to_bson (newer));
    expectSameState (before, chunkOf (*plugin), "newer format");

    // The user is told in the version box, a window the plug-in opens on its
    // own message thread (its exact text is checked in-process). Without a
    // screen there is no box to see.
    if (windows.isOpen())
    {
        // Waits up to ten seconds; a handle of 0 means the box never appeared.
        const auto box = windows.waitForWindow ("Unsupported Version!", 10000);
        ASSERT_NE (box, 0ul) << "the version box never appeared";
        // Exactly one box, which is then closed and waited for so no window outlives the test.
        EXPECT_EQ (windows.countWindows ("Unsupported Version!"), 1);
        EXPECT_TRUE (windows.closeAndWait (box, 10000)) << "the version box did not close";
    }

    // not even later: a valid chunk sent afterwards lands on the unchanged state
    auto marker = before;
    // The marker changes one parameter; once that value is put back, the rest must equal before,
    // so nothing from the newer document was applied late.
    marker["audio_params"]["fil2_pan"] = 0.5;
    auto after = restore (*plugin, marker);
    after["audio_params"]["fil2_pan"] = before["audio_params"]["fil2_pan"];
    expectSameState (before, after, "after the newer format");
}

// The restore that the editor tests, the run command and the tour's slides
// rely on tells a document the plug-in took from one it refused, whatever
// either holds, and leaves the plug-in as one restore of the document would.
TEST_F (StateChunkHostTest, RestoreStateDocumentTellsATakenDocumentFromARefusedOne)
{
    ASSERT_NE (plugin, nullptr);
    TopLevelWindows windows;
    const auto start = restore (*plugin, distinctState (chunkOf (*plugin)));

    // Every variant also sets dry_wet to 0.25, so a taken document visibly differs from start, and
    // a refused one must leave start's value.
    auto changed = [&start] (const std::function<void (json&)>& change)
    {
        auto doc = start;
        doc["audio_params"]["dry_wet"] = 0.25;
        change (doc);
        return doc;
    };
    struct Case
    {
        const char* what;
        json document;
        bool taken;
    };
    const Case cases[] = {
        { "the state it has", start, true },
        { "another comment", changed ([] (json& d) { d["non_audio"]["string"]["preset_comment"] = "another"; }), true },
        { "no texts at all", changed ([] (json& d) { d["non_audio"].erase ("string"); }), true },
        { "a curve with one point", changed ([] (json& d) { d["mseg_data"][0]["points"] = json::parse (R"([{"x":0.0,"y":0.0}])"); }), false },
        { "a comment that is not a text", changed ([] (json& d) { d["non_audio"]["string"]["preset_comment"] = 7; }), false },
        { "a newer format", changed ([] (json& d) { d["version"]["preset_version"] = 2; }), false },
    };

    for (const auto& c : cases)
    {
        // Reset before each case, since a taken document from the previous case changed the state.
        restore (*plugin, start);
        EXPECT_EQ (brlg::host::restoreStateDocument (*plugin, c.document), c.taken) << c.what;

        // A fresh instance given start and then the case document by chunk shows what one plain
        // restore leaves; the plugin after restoreStateDocument must match it, whether the
        // document was taken or refused.
        auto once = load (48000.0, 512);
        restore (*once, start);
        expectSameState (restore (*once, c.document), chunkOf (*plugin), c.what);
        // A refused document must also leave start untouched.
        if (! c.taken)
            expectSameState (start, chunkOf (*plugin), c.what);
    }

    // the newer format's version boxes (one per instance that was given
    // it), closed as the user would: a box still open when the host releases
    // the plug-in is deleted by the framework's shutdown off its message thread
    if (windows.isOpen())
    {
        auto box = windows.waitForWindow ("Unsupported Version!", 10000);
        ASSERT_NE (box, 0ul) << "the version box never appeared";
        // At most four boxes are closed, waiting a second for each next one; box ends as 0 only
        // when no box is left.
        for (int closed = 0; box != 0 && closed < 4; ++closed, box = windows.waitForWindow ("Unsupported Version!", 1000))
            EXPECT_TRUE (windows.closeAndWait (box, 10000));
        EXPECT_EQ (box, 0ul) << "a version box stays open";
    }
}

TEST_F (StateChunkHostTest, DamagedChunksLeaveStateAndHostIntact)
{
    ASSERT_NE (plugin, nullptr);
    const auto before = restore (*plugin, distinctState (chunkOf (*plugin)));
    const auto good = json::to_bson (before);

    // Every damaged document also sets dry_wet to 0.0625, so a partial apply before the fault
    // would show in the comparison.
    auto damaged = [&before] (std::function<void (json&)> change)
    {
        auto doc = before;
        doc["audio_params"]["dry_wet"] = 0.0625;
        change (doc);
        return json::to_bson (doc);
    };

    // Random bytes from a fixed seed, so the case is the same on every run.
    std::vector<std::uint8_t> random (300);
    juce::Random r (11);
    for (auto& b : random)
        b = (std::uint8_t) r.nextInt (256);

    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // BSON begins with its total length, so the truncated and extended copies of a valid chunk no
    // longer agree with their own header. The last four cases are well-formed BSON with wrong
    // content: a NaN, a text where a number belongs, three curves instead of four, and a one-point
    // curve.
    const Case cases[] = {
        { "0 bytes", {} },
        { "truncated by one byte", { good.begin(), good.end() - 1 } },
        { "one extra byte", [&] { auto v = good; v.push_back (0x2a); return v; }() },
        { "random bytes", random },
        { "NaN value", damaged ([] (json& d) { d["audio_params"]["fil1_res"] = std::nan (""); }) },
        { "string where a number belongs", damaged ([] (json& d) { d["audio_params"]["fil2_vol"] = "loud"; }) },
        { "3 curves", damaged ([] (json& d) { d["mseg_data"].erase (2); }) },
        { "a curve with one point", damaged ([] (json& d) { d["mseg_data"][0]["points"] = json::parse (R"([{"x":0.0,"y":0.0}])"); }) },
    };

    for (const auto& c : cases)
    {
        // Each damaged chunk must leave the state exactly as before.
        setChunkBytes (*plugin, c.bytes);
        expectSameState (before, chunkOf (*plugin), c.what);
    }

    // Nothing was queued either: a valid chunk sent after them applies on
    // top of the unchanged state.
    auto marker = before;
    marker["audio_params"]["fil2_pan"] = -0.5;
    auto after = restore (*plugin, marker);
    // The marker's own value shows this valid chunk was applied.
    EXPECT_EQ (after["audio_params"]["fil2_pan"].get<double>(), -0.5);
    after["audio_params"]["fil2_pan"] = before["audio_params"]["fil2_pan"];
    expectSameState (before, after, "after the damaged chunks");

    // and the host keeps running
    auto block = noise (512, 5);
    // After the damaged chunks the plug-in must still process a block and give only finite
    // samples.
    plugin->process (block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (ch, i)));
}
} // namespace

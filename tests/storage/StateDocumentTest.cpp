/*
 * Tests the processor's state document. stateToJson writes it, loadStateFromJson reads it,
 * getStateInformation and setStateInformation carry it to and from the host as BSON, and
 * StateDocument::parseText reads preset text. A document is applied whole or not at all: damaged,
 * too deeply nested or newer-format input leaves the state unchanged, and only a newer format
 * raises an "Unsupported Version!" box through FakeDialogs. Comparisons drop preset_date, which
 * each write stamps anew. The last tests restore from a separate thread while this thread pumps
 * the message queue, and check that property changes happened under the message-manager lock.
 */
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/FakeDialogs.h"
#include "support/TestSignals.h"
#include "storage/Resources.h"
#include "storage/StateDocument.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace juce
{
// the framework's own message pump (Linux), used here to run queued calls
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using brlg::QuillmarrowAudioProcessor;
using namespace brlg;
using json = nlohmann::json;

namespace
{
// Dispatches until the system queue reports nothing pending, so calls posted to the message thread
// run here.
void runQueuedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// A processor with the dialogs replaced.
class StateDocumentTest : public ::testing::Test
{
protected:
    // Every box is answered false by default, so a box a test does not expect is dismissed rather
    // than left open.
    void SetUp() override { dialogs.answerAll = [] (const FakeDialogs::Box&) { return false; }; }
    void TearDown() override
    {
        // Runs calls that are still queued before the fixture and its dialogs are destroyed.
        runQueuedMessages();
    }

    // stateToJson fills the document it is given; returning it by value makes comparisons short.
    static json write (QuillmarrowAudioProcessor& p)
    {
        json doc;
        p.stateToJson (doc);
        return doc;
    }

    // the document without the one entry that always differs
    static json withoutDate (json doc)
    {
        doc["non_audio"]["string"].erase ("preset_date");
        return doc;
    }

    // Both helpers work in plain parameter units, not normalised values.
    static float plain (QuillmarrowAudioProcessor& p, const char* id) { return qmtest::getPlain (p.parameters, id); }
    static void setPlain (QuillmarrowAudioProcessor& p, const char* id, float value) { qmtest::setPlain (p.parameters, id, value); }

    // A processor moved away from every default: parameters, properties of
    // all three children, all four curves and two assignments.
    static void makeDistinct (QuillmarrowAudioProcessor& p)
    {
        setPlain (p, "dry_wet", 0.25f);
        setPlain (p, "fil1_freq", 523.25f);
        setPlain (p, "fil2_res", 0.7f);
        setPlain (p, "mseg3_beat", 12.0f);
        setPlain (p, "mseg4_rand", 1.0f);
        p.miscTree.setProperty ("routing", RoutingMode::parallel, nullptr);
        p.miscTree.setProperty ("mseg2_run", RunMode::keyTrig, nullptr);
        // The name holds a non-ASCII letter in UTF-8, so text encoding is part of the round trip.
        p.stringTree.setProperty ("preset_name", juce::String (juce::CharPointer_UTF8 ("Gl\xc3\xa4nzend")), nullptr);
        p.filterTree.setProperty ("fil1_type", FilterType::combPlus, nullptr);
        for (size_t i = 0; i < 4; ++i)
        {
            auto& model = p.curveModels[i];
            // Each curve gets a third point at x 0.5 at a different height, from 0.1 to 0.4, a
            // curvature of -0.5 on its first segment and a left phase of its own, from 0 to 0.375.
            model.insertPoint (0.5f, 0.1f * (float) (i + 1), 1);
            model.setCurve (0, -0.5f);
            model.setPhase (0, 0.125f * (float) i);
            model.setPhase (1, 0.75f);
        }
        // Two assignments make the modulation array non-empty, one with a negative amount.
        p.modulationManager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.5f);
        p.modulationManager.addModulation (ModSource::stereo, ModDest::filter1Pan, -0.3f);
    }

    FakeDialogs dialogs;
};

TEST_F (StateDocumentTest, FreshDocumentHasTheStoredLayoutAndNumberForms)
{
    QuillmarrowAudioProcessor p;
    const auto doc = write (p);

    // objects keep their keys in byte order, so the dump lists them sorted
    const auto text = doc.dump();
    EXPECT_LT (text.find ("\"audio_params\""), text.find ("\"modulation\""));
    EXPECT_LT (text.find ("\"modulation\""), text.find ("\"mseg_data\""));
    EXPECT_LT (text.find ("\"mseg_data\""), text.find ("\"non_audio\""));
    EXPECT_LT (text.find ("\"non_audio\""), text.find ("\"version\""));
    // The version numbers are written as integers, unlike every other number in the document.
    EXPECT_EQ (doc["version"].dump(), R"({"major":1,"minor":0,"patch":4,"preset_version":1})");

    const auto& params = doc["audio_params"];
    // There are 44 parameters, each written as a floating-point number even when its value is
    // whole.
    EXPECT_EQ (params.size(), 44u);
    for (auto it = params.begin(); it != params.end(); ++it)
        EXPECT_TRUE (it.value().is_number_float()) << it.key();
    EXPECT_EQ (params["fil1_freq"].get<double>(), 20000.0);
    EXPECT_EQ (params["fil2_freq"].get<double>(), 20.0);
    EXPECT_EQ (params["mseg1_beat"].get<double>(), 7.0);
    // written at double precision exactly as the tree holds the float
    EXPECT_EQ (params["mseg1_rate"].get<double>(), (double) plain (p, "mseg1_rate"));

    const auto& misc = doc["non_audio"]["misc"];
    EXPECT_EQ (misc.size(), 18u);
    EXPECT_TRUE (misc["routing"].is_number_float());
    // Enumerated codes in misc and filter are also stored as floats, which dump with ".0".
    EXPECT_EQ (misc["routing"].dump(), "2.0");
    EXPECT_EQ (doc["non_audio"]["filter"].dump(), R"({"fil1_type":10.0,"fil2_type":90.0})");

    const auto& strings = doc["non_audio"]["string"];
    EXPECT_EQ (strings["preset_name"], "INIT PATCH");
    EXPECT_EQ (strings["preset_author"], "TheBrasslodge");
    EXPECT_EQ (strings["preset_category"], "-");
    EXPECT_EQ (strings["preset_comment"], "");

    // A fresh processor has no assignments and four default rising curves.
    EXPECT_EQ (doc["modulation"], json::array());
    ASSERT_EQ (doc["mseg_data"].size(), 4u);
    EXPECT_EQ (doc["mseg_data"][0].dump(),
               R"({"curves":[{"curve":0.0}],"phase_left":0.0,"phase_right":0.0,"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})");
}

TEST_F (StateDocumentTest, DocumentCarriesTheTimeOfWritingAndLeavesTheTreeAlone)
{
    QuillmarrowAudioProcessor p;
    p.stringTree.setProperty ("preset_date", "2022-07-07 14:51", nullptr);

    // Reading the clock before and after the write allows for a minute that turns over during it.
    const auto before = brlg::getCurrentDateString().toStdString();
    const auto date = write (p)["non_audio"]["string"]["preset_date"].get<std::string>();
    const auto after = brlg::getCurrentDateString().toStdString();

    EXPECT_TRUE (date == before || date == after) << date;
    // Writing stamps only the document; the tree keeps its own date.
    EXPECT_EQ (p.stringTree["preset_date"].toString(), "2022-07-07 14:51");

    // reading takes the document's date into the tree
    auto doc = write (p);
    doc["non_audio"]["string"]["preset_date"] = "2021-01-02 03:04";
    p.loadStateFromJson (doc);
    EXPECT_EQ (p.stringTree["preset_date"].toString(), "2021-01-02 03:04");
}

TEST_F (StateDocumentTest, ParametersAreReadFromTheFlushedCopyNotTheLaggingTree)
{
    QuillmarrowAudioProcessor p;
    // no timer has run: the live tree still holds the old value
    setPlain (p, "fil2_drive", 0.4f);
    // The float is widened to double in the document, so narrowing it back must give the value
    // just set.
    EXPECT_FLOAT_EQ ((float) write (p)["audio_params"]["fil2_drive"].get<double>(), 0.4f);
}

TEST_F (StateDocumentTest, WriteThenReadRestoresTheWholeState)
{
    QuillmarrowAudioProcessor a;
    makeDistinct (a);
    // Reading into a second processor and writing again must give the same document, apart from
    // the date and the stray entry handled below.
    const auto written = write (a);

    QuillmarrowAudioProcessor b;
    b.loadStateFromJson (written);
    auto reread = withoutDate (write (b));

    // The filter child now holds floating-point codes, so it also passes as
    // a parameter child: the stray entry that factory presets have, keyed by
    // the first code as the tree writes it.
    ASSERT_TRUE (reread["audio_params"].contains ("220.0"));
    EXPECT_EQ (reread["audio_params"]["220.0"].dump(), "90.0");
    // The stray entry is removed so the rest can be compared whole.
    reread["audio_params"].erase ("220.0");

    EXPECT_EQ (reread, withoutDate (written));
    EXPECT_EQ (b.getRouting(), RoutingMode::parallel);
    EXPECT_EQ (b.getFilterType (0), FilterType::combPlus);
    EXPECT_EQ (b.stringTree["preset_name"].toString(), juce::String (juce::CharPointer_UTF8 ("Gl\xc3\xa4nzend")));
    EXPECT_FLOAT_EQ (b.curveModels[2].getPhase (0), 0.25f);
    // Curve phases, modulation amounts and engine state are applied, not only the values in the
    // trees.
    EXPECT_FLOAT_EQ (b.modulationManager.getAmount (ModSource::stereo, ModDest::filter1Pan), -0.3f);
    EXPECT_TRUE (b.curveEngines[0].isActive());
    // A document in the current format raises no box.
    EXPECT_TRUE (dialogs.taken().empty());

    // reading the stray entry back changes nothing
    QuillmarrowAudioProcessor c;
    c.loadStateFromJson (write (b));
    EXPECT_EQ (withoutDate (write (c)), withoutDate (write (b)));
}

TEST_F (StateDocumentTest, EmbeddedInitPatchLoadsAsTheFreshState)
{
    int size = 0;
    const auto* text = brlg::getNamedResource ("init_patch_json", size);
    ASSERT_NE (text, nullptr);
    // parseText returns an empty optional on failure, so has_value tells whether the document
    // parsed.
    const auto patch = brlg::StateDocument::parseText (text, (size_t) size);
    ASSERT_TRUE (patch.has_value());

    QuillmarrowAudioProcessor fresh, loaded;
    makeDistinct (loaded);
    // loaded starts from the distinct state, so the patch has to overwrite every changed value.
    loaded.loadStateFromJson (*patch);

    auto expected = withoutDate (write (fresh));
    auto actual = withoutDate (write (loaded));
    // the patch stores codes as floating-point numbers: the stray entry appears
    actual["audio_params"].erase ("10.0");
    for (auto it = expected["audio_params"].begin(); it != expected["audio_params"].end(); ++it)
    {
        // Each value must match within a relative tolerance of 1e-5; it is then copied over so the
        // final comparison checks everything else exactly.
        EXPECT_NEAR (actual["audio_params"][it.key()].get<double>(), it.value().get<double>(),
                     1e-5 * std::abs (it.value().get<double>()))
            << it.key();
        actual["audio_params"][it.key()] = it.value();
    }
    EXPECT_EQ (actual, expected);
}

TEST_F (StateDocumentTest, ValuesAreSnappedIntoRangeAndUnknownEntriesSkipped)
{
    QuillmarrowAudioProcessor p;
    auto doc = write (p);
    const auto fil2ResBefore = plain (p, "fil2_res");
    // A value beyond the range must be clamped to the 20000 maximum.
    doc["audio_params"]["fil1_freq"] = 99999.0;
    // 7.4 must come back as 7, so a beat value is snapped to its step.
    doc["audio_params"]["mseg1_beat"] = 7.4;
    doc["audio_params"]["mseg2_smooth"] = -3; // an integer number is a number too
    doc["audio_params"]["no_such_param"] = "ignored";
    // A missing parameter keeps its current value.
    doc["audio_params"].erase ("fil2_res");
    doc["non_audio"]["misc"]["no_such_property"] = "ignored";
    doc["non_audio"]["filter"]["fil1_type"] = (double) FilterType::highPass24;
    // Without the string child the preset name stays as it was.
    doc["non_audio"].erase ("string");
    // An unknown top-level key is ignored, not refused.
    doc["unknown_top_level"] = { 1, 2, 3 };

    p.loadStateFromJson (doc);

    EXPECT_EQ (plain (p, "fil1_freq"), 20000.0f);
    EXPECT_EQ (plain (p, "mseg1_beat"), 7.0f);
    EXPECT_EQ (plain (p, "mseg2_smooth"), 0.0f);
    EXPECT_EQ (plain (p, "fil2_res"), fil2ResBefore);
    EXPECT_FALSE (p.miscTree.hasProperty ("no_such_property"));
    // The filter type is kept in the tree as a double, and getFilterType reads the new code from
    // it.
    EXPECT_TRUE (p.filterTree["fil1_type"].isDouble());
    EXPECT_EQ ((double) p.filterTree["fil1_type"], (double) FilterType::highPass24);
    EXPECT_EQ (p.getFilterType (0), FilterType::highPass24);
    EXPECT_EQ (p.stringTree["preset_name"].toString(), "INIT PATCH");
}

TEST_F (StateDocumentTest, FormatVersionDecidesWhetherTheDocumentLoads)
{
    struct Case
    {
        json version;
        bool loads;
        const char* shownVersion;
    };
    const Case cases[] = {
        { { { "major", 1 }, { "minor", 0 }, { "patch", 4 }, { "preset_version", 1 } }, true, nullptr },
        { { { "major", 1 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 0 } }, true, nullptr },
        { { { "preset_version", -1 } }, true, nullptr },
        { { { "major", 2 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 2 } }, false, "2.0.0" },
        { { { "major", 1 }, { "minor", 3 }, { "patch", 12 }, { "preset_version", 7 } }, false, "1.3.12" },
        // a newer format is refused before anything else is looked at
        { { { "preset_version", 2 } }, false, "?.?.?" },
        // format numbers beyond an int: far newer, or far older
        { { { "major", 3 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 4294967297LL } }, false, "3.0.0" },
        { { { "major", 3 }, { "minor", 1 }, { "patch", 0 }, { "preset_version", 18446744073709551615ULL } }, false, "3.1.0" },
        { { { "major", 4 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 1.0e300 } }, false, "4.0.0" },
        { { { "preset_version", -4294967297LL } }, true, nullptr },
    };

    for (const auto& c : cases)
    {
        QuillmarrowAudioProcessor p;
        const auto before = withoutDate (write (p));
        auto doc = write (p);
        doc["version"] = c.version;
        doc["audio_params"]["dry_wet"] = 0.5;
        // Removing mseg_data also makes a refused document damaged; the box still appearing shows
        // that the version is checked first.
        if (! c.loads)
            doc.erase ("mseg_data");

        p.loadStateFromJson (doc);

        const auto boxes = dialogs.taken();
        if (c.loads)
        {
            // A loaded case applies dry_wet and raises no box.
            EXPECT_EQ (plain (p, "dry_wet"), 0.5f) << c.version.dump();
            EXPECT_TRUE (boxes.empty());
            continue;
        }

        // A refused case leaves the state as it was and raises one box with a single "Ok" button.
        EXPECT_EQ (withoutDate (write (p)), before) << c.version.dump();
        ASSERT_EQ (boxes.size(), 1u) << c.version.dump();
        EXPECT_EQ (boxes[0].title, "Unsupported Version!");
        EXPECT_EQ (boxes[0].yes, "Ok");
        // The text shows major.minor.patch from the document, or "?.?.?" when those fields are
        // absent.
        EXPECT_EQ (boxes[0].text, "The preset you're trying to load was created on Quillmarrow version "
                                      + juce::String (c.shownVersion)
                                      + ", but you're running version 1.0.4. Please download the latest version to load this preset.");
    }
}

TEST_F (StateDocumentTest, DamagedDocumentsChangeNothing)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void (json&)> damage;
    };
    // Each case breaks exactly one rule: a missing part, a wrong JSON type, a non-finite number, a
    // value beyond int, too few curves or points, a bad modulation entry, or excess depth.
    const Case cases[] = {
        { "not an object", [] (json& d) { d = json::array ({ 1, 2 }); } },
        { "no version", [] (json& d) { d.erase ("version"); } },
        { "no preset_version", [] (json& d) { d["version"].erase ("preset_version"); } },
        { "text format number", [] (json& d) { d["version"]["preset_version"] = "1"; } },
        { "no audio_params", [] (json& d) { d.erase ("audio_params"); } },
        { "no non_audio", [] (json& d) { d.erase ("non_audio"); } },
        { "no mseg_data", [] (json& d) { d.erase ("mseg_data"); } },
        { "no modulation", [] (json& d) { d.erase ("modulation"); } },
        { "audio_params an array", [] (json& d) { d["audio_params"] = json::array(); } },
        { "NaN parameter", [nan] (json& d) { d["audio_params"]["fil1_res"] = nan; } },
        { "infinite parameter", [] (json& d) { d["audio_params"]["fil1_res"] = HUGE_VAL; } },
        { "text parameter", [] (json& d) { d["audio_params"]["fil1_res"] = "0.5"; } },
        { "bool parameter", [] (json& d) { d["audio_params"]["fil1_enabled"] = false; } },
        { "misc a number", [] (json& d) { d["non_audio"]["misc"] = 3; } },
        { "routing beyond int", [] (json& d) { d["non_audio"]["misc"]["routing"] = 1e12; } },
        { "routing that wraps to -1 as a signed number", [] (json& d) { d["non_audio"]["misc"]["routing"] = 18446744073709551615ULL; } },
        { "NaN filter type", [nan] (json& d) { d["non_audio"]["filter"]["fil2_type"] = nan; } },
        { "text filter type", [] (json& d) { d["non_audio"]["filter"]["fil2_type"] = "220"; } },
        { "number as preset name", [] (json& d) { d["non_audio"]["string"]["preset_name"] = 5; } },
        { "three curves", [] (json& d) { d["mseg_data"].erase (3); } },
        { "curve with one point", [] (json& d) { d["mseg_data"][2]["points"] = json::parse (R"([{"x":0.0,"y":0.5}])"); } },
        { "curve without curvatures", [] (json& d) { d["mseg_data"][1]["curves"] = json::array(); } },
        { "curve point out of range", [] (json& d) { d["mseg_data"][0]["points"][1]["y"] = 1.5; } },
        { "modulation an object", [] (json& d) { d["modulation"] = json::object(); } },
        { "modulation without src", [] (json& d) { d["modulation"] = json::parse (R"([{"amount":0.5,"dst":2100}])"); } },
        { "modulation text amount", [] (json& d) { d["modulation"] = json::parse (R"([{"amount":"x","dst":2100,"src":100}])"); } },
        { "modulation NaN amount", [nan] (json& d) { d["modulation"] = json::array ({ { { "amount", nan }, { "dst", ModDest::filter1Freq }, { "src", ModSource::curve1 } } }); } },
        { "far too deep", [] (json& d) {
              // There are 100 nested arrays under an unknown key: even an entry that would
              // otherwise be skipped is refused for its depth.
              json deep = 1;
              for (int i = 0; i < 100; ++i)
                  deep = json::array ({ deep });
              d["unknown"] = deep;
          } },
    };

    QuillmarrowAudioProcessor p;
    makeDistinct (p);
    // The state is captured once, and every case must leave the processor at exactly this state.
    const auto before = withoutDate (write (p));

    for (const auto& c : cases)
    {
        auto doc = write (p);
        // every damaged document would also change these, were it applied
        doc["audio_params"]["dry_wet"] = 0.9;
        doc["non_audio"]["string"]["preset_name"] = "changed";
        doc["modulation"].push_back ({ { "amount", 0.1 }, { "dst", ModDest::filter2Freq }, { "src", ModSource::curve2 } });
        // The damage comes last, so each document differs from one that would load only by that
        // single fault.
        c.damage (doc);

        p.loadStateFromJson (doc);
        EXPECT_EQ (withoutDate (write (p)), before) << c.what;
    }
    // Damaged input is refused silently, unlike a newer format.
    EXPECT_TRUE (dialogs.taken().empty());
}

TEST_F (StateDocumentTest, HostChunkIsExactlyTheBsonOfTheDocument)
{
    QuillmarrowAudioProcessor p;
    makeDistinct (p);

    juce::MemoryBlock chunk;
    // The block starts with stale bytes; decoding the whole block below succeeds only if
    // getStateInformation replaced them, not appended to them.
    chunk.append ("stale", 5);
    p.getStateInformation (chunk);

    const auto* bytes = static_cast<const std::uint8_t*> (chunk.getData());
    const std::vector<std::uint8_t> data (bytes, bytes + chunk.getSize());
    const auto decoded = json::from_bson (data);
    EXPECT_EQ (withoutDate (decoded), withoutDate (write (p)));
    // Encoding the decoded document again gives identical bytes, so the chunk is plain BSON of the
    // document with nothing before or after it.
    EXPECT_EQ (json::to_bson (decoded), data);
    // the version fields are 32-bit integers (type 0x10) in the chunk
    const std::string raw (data.begin(), data.end());
    EXPECT_NE (raw.find (std::string ("\x10preset_version\0\x01\0\0\0", 20)), std::string::npos);

    QuillmarrowAudioProcessor fresh;
    // setStateInformation on a fresh processor restores the curves and the parameters from the
    // chunk.
    fresh.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (withoutDate (write (fresh)).at ("mseg_data"), withoutDate (decoded).at ("mseg_data"));
    EXPECT_EQ (plain (fresh, "fil2_res"), plain (p, "fil2_res"));
}

TEST_F (StateDocumentTest, DamagedChunksChangeNothing)
{
    QuillmarrowAudioProcessor p;
    makeDistinct (p);
    const auto before = withoutDate (write (p));

    // Builds a BSON chunk from the current state with dry_wet changed and one added fault, so a
    // partial apply would show up in dry_wet.
    auto docWith = [&p] (std::function<void (json&)> change)
    {
        json doc;
        p.stateToJson (doc);
        doc["audio_params"]["dry_wet"] = 0.9;
        change (doc);
        return json::to_bson (doc);
    };

    juce::MemoryBlock good;
    p.getStateInformation (good);
    const auto* g = static_cast<const std::uint8_t*> (good.getData());
    const std::vector<std::uint8_t> whole (g, g + good.getSize());

    std::vector<std::uint8_t> random (400);
    // The fixed seed gives the same random bytes on every run.
    juce::Random r (7);
    for (auto& b : random)
        b = (std::uint8_t) r.nextInt (256);

    // a BSON array nested 2000 deep: a few kilobytes, far deeper than any
    // state document, refused before the recursive decoder follows it
    std::vector<std::uint8_t> deep;
    {
        std::vector<std::uint8_t> inner { 5, 0, 0, 0, 0 };
        for (int i = 0; i < 2000; ++i)
        {
            // Each pass wraps the previous bytes in a new outer element and writes its total size,
            // in host byte order, into its first four bytes; after 2000 passes inner is the
            // outermost document.
            std::vector<std::uint8_t> outer { 0, 0, 0, 0, 4, '0', 0 };
            outer.insert (outer.end(), inner.begin(), inner.end());
            outer.push_back (0);
            const auto size = (std::uint32_t) outer.size();
            std::memcpy (outer.data(), &size, 4);
            inner.swap (outer);
        }
        deep = inner;
    }

    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        { "truncated by one byte", { whole.begin(), whole.end() - 1 } },
        { "one extra byte", [&] { auto v = whole; v.push_back (0); return v; }() },
        { "header only", { whole.begin(), whole.begin() + 4 } },
        { "random bytes", random },
        { "deeply nested", deep },
        { "NaN value", docWith ([] (json& d) { d["audio_params"]["fil1_res"] = std::nan (""); }) },
        { "string where a number belongs", docWith ([] (json& d) { d["non_audio"]["misc"]["routing"] = "2"; }) },
        { "three curves", docWith ([] (json& d) { d["mseg_data"].erase (0); }) },
        { "curve with one point", docWith ([] (json& d) { d["mseg_data"][3]["points"] = json::parse (R"([{"x":0.0,"y":0.5}])"); }) },
        { "not a state document", json::to_bson (json { { "hello", "world" } }) },
    };

    for (const auto& c : cases)
    {
        p.setStateInformation (c.bytes.data(), (int) c.bytes.size());
        EXPECT_EQ (withoutDate (write (p)), before) << c.what;
    }

    // nothing at all, and no data
    p.setStateInformation (whole.data(), 0);
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (withoutDate (write (p)), before);
}

// Records, for every property change of a tree, whether the thread that made
// it held the message thread off.
struct LockWitness : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        ++changes;
        const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        // A change counts as unlocked when there is no message manager or the current thread does
        // not hold its lock; on the message thread itself this reports the lock as held.
        if (mm == nullptr || ! mm->currentThreadHasLockedMessageManager())
            ++unlocked;
    }
    // The counters are atomic because the listener runs on the host thread while the test reads
    // them on this one.
    std::atomic<int> changes { 0 }, unlocked { 0 };
};

// Runs fn on a thread of its own, as a host's thread calls the chunk hooks,
// while this (message) thread keeps running its queue.
void onHostThread (const std::function<void()>& fn)
{
    std::atomic<bool> done { false };
    std::thread host ([&] { fn(); done = true; });
    // Messages are dispatched while waiting, because a host-thread call that needs the message
    // thread would deadlock against a blocked join; the loop sleeps a millisecond when the queue
    // is empty.
    while (! done.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // done is set only after fn returns, so join does not wait long.
    host.join();
}

TEST_F (StateDocumentTest, RestoreOffTheMessageThreadIsInForceWhenItReturns)
{
    QuillmarrowAudioProcessor p;
    json doc;
    p.stateToJson (doc);
    doc["audio_params"]["dry_wet"] = 0.375;
    doc["non_audio"]["misc"]["routing"] = (double) RoutingMode::parallel;
    const auto chunk = json::to_bson (doc);

    LockWitness witness;
    // miscTree reports the routing change, which the witness checks for the lock.
    p.miscTree.addListener (&witness);

    float dryWet = 0.0f;
    int routing = 0;
    json saved;
    onHostThread ([&]
    {
        p.setStateInformation (chunk.data(), (int) chunk.size());
        // The values are read on the host thread right after the call returns, so the restore must
        // already be in force, not just queued.
        dryWet = plain (p, "dry_wet");
        routing = p.getRouting();
        juce::MemoryBlock block;
        p.getStateInformation (block);
        const auto* s = static_cast<const std::uint8_t*> (block.getData());
        // Saving on the same thread must hand back the values just restored.
        saved = json::from_bson (s, s + block.getSize());
    });
    p.miscTree.removeListener (&witness);

    EXPECT_EQ (dryWet, 0.375f);
    EXPECT_EQ (routing, RoutingMode::parallel);
    EXPECT_EQ (saved["audio_params"]["dry_wet"], 0.375);
    EXPECT_EQ (saved["non_audio"]["misc"]["routing"], (double) RoutingMode::parallel);
    // the property listeners ran with the message thread held off
    EXPECT_GT (witness.changes.load(), 0);
    EXPECT_EQ (witness.unlocked.load(), 0);

    // a newer format from the host's thread: the box, and nothing changed
    doc["version"]["preset_version"] = 2;
    doc["audio_params"]["dry_wet"] = 0.125;
    const auto newer = json::to_bson (doc);
    onHostThread ([&] { p.setStateInformation (newer.data(), (int) newer.size()); });
    // The box may be posted to the message thread, so the queue is drained before counting.
    runQueuedMessages();
    EXPECT_EQ (plain (p, "dry_wet"), 0.375f);
    EXPECT_EQ (dialogs.taken().size(), 1u);
}

TEST_F (StateDocumentTest, PresetTextIsParsedOnlyWhenItIsWholeAndShallow)
{
    const std::string good = R"({"a":[1,2,{"b":null}]})";
    EXPECT_TRUE (brlg::StateDocument::parseText (good.data(), good.size()).has_value());

    // 100000 levels of nesting, far deeper than any state document.
    const std::string deep = std::string (100000, '[') + std::string (100000, ']');
    // Empty text, truncated text, a number too large for a double, trailing text after the object
    // and a comment are each refused.
    for (const auto& text : { std::string(), std::string ("{\"a\":"), std::string ("{\"a\":1e999}"),
                              std::string ("{\"a\":1} x"), std::string ("{/*c*/}"), deep })
        EXPECT_FALSE (brlg::StateDocument::parseText (text.data(), text.size()).has_value()) << text.substr (0, 20);
}
} // namespace

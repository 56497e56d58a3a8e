/*
 * Tests saving, overwriting, deleting and loading user preset files through savePreset,
 * deleteUserPresetFile and the processor's loaders, with a FakeDialogs instance standing in for
 * the message boxes. A save writes a compact JSON file into the presets folder, adds a row to the
 * shared PresetDatabase and writes the author into the main configuration. When a question is
 * needed, the outcome reaches the callback only after the test answers it through dialogs.answer.
 * The load tests check that bad, missing or newer-format files leave the processor state
 * untouched.
 */
#include "TempAppDataFolder.h"
#include "engine/EngineCodes.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/PresetDatabase.h"
#include "storage/PresetFiles.h"
#include "storage/PresetSaver.h"
#include "support/FakeDialogs.h"
#include <gtest/gtest.h>

using namespace brlg;
using json = nlohmann::json;

namespace
{
class PresetFilesTest : public ::testing::Test
{
protected:
    juce::File presets() const { return appData.getFolder().getChildFile ("presets"); }

    // json::parse throws on text that is not valid JSON, which fails the calling test.
    static json readDocument (const juce::File& f)
    {
        return json::parse (f.loadFileAsString().toStdString());
    }

    // Returns savePreset's immediate result, which is false when the fields are refused; the
    // optional flag is set only if the callback reports WriteOutcome::written.
    bool save (const PresetFields& fields, bool* written = nullptr)
    {
        return savePreset (processor, database, fields, [written] (WriteOutcome w)
                           { if (written != nullptr) *written = w == WriteOutcome::written; });
    }

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::shared_ptr<PresetDatabase> database = std::make_shared<PresetDatabase>();
};
}

TEST_F (PresetFilesTest, SavingWritesACompactFileAnIndexRowAndRemembersTheAuthor)
{
    bool written = false;
    ASSERT_TRUE (save ({ "Bass", "Me", "warm and round", "Bass" }, &written));
    EXPECT_TRUE (written);

    const auto file = presets().getChildFile ("Bass.json");
    ASSERT_TRUE (file.existsAsFile());
    // The file is read as raw bytes rather than text, so a byte-order mark or a trailing line end
    // stays visible to the checks below.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    EXPECT_EQ (text.front(), '{'); // no byte-order mark
    EXPECT_EQ (text.back(), '}');  // no line end
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // No newline and no ": " separator means the document was dumped without indentation.
    EXPECT_EQ (text.find (": "), std::string::npos);

    const auto strings = json::parse (text).at ("non_audio").at ("string");
    EXPECT_EQ (strings.at ("preset_name"), "Bass");
    EXPECT_EQ (strings.at ("preset_author"), "Me");
    EXPECT_EQ (strings.at ("preset_comment"), "warm and round");
    EXPECT_EQ (strings.at ("preset_category"), "Bass");
    // The saver stamps the date itself, so only its 16-character length is fixed here.
    EXPECT_EQ (strings.at ("preset_date").get<std::string>().size(), 16u);

    EXPECT_EQ (MainConfig::getInstance().getPresetAuthor(), "Me");
    // The author reaches configuration.conf straight away, not only the in-memory setting.
    EXPECT_TRUE (appData.getFolder().getChildFile ("configuration.conf").loadFileAsString().contains ("preset_author data=\"Me\""));
    // Saving also gives the processor's string tree the saved name.
    EXPECT_EQ (processor.stringTree["preset_name"].toString(), "Bass");

    std::vector<PresetRow> rows;
    database->queryPresets ("Bass", false, 2, true, rows);
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_FALSE (rows[0].factory);
    EXPECT_EQ (rows[0].author, "Me");
    EXPECT_EQ (rows[0].category, "Bass");
    // A first save under a new name raises no question.
    EXPECT_TRUE (dialogs.snapshot().empty());
}

TEST_F (PresetFilesTest, OverwriteAsksAndCancelKeepsTheOldBytes)
{
    // The long comment makes the first file longer, so a later, shorter write that left old bytes
    // behind would show in the file size.
    ASSERT_TRUE (save ({ "Bass", "Me", "a rather long comment that makes the first file longer", "Bass" }));
    const auto file = presets().getChildFile ("Bass.json");
    const auto before = file.loadFileAsString();

    // Cancel: the file stays as it was, the panel is still told to close
    auto outcome = WriteOutcome::written;
    bool finished = false;
    // With an existing name the call still returns true but only opens a question; the callback
    // waits for the answer.
    ASSERT_TRUE (savePreset (processor, database, { "Bass", "Me", "short", "Bass" }, [&] (WriteOutcome w) { outcome = w; finished = true; }));
    auto boxes = dialogs.snapshot();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "File already exists!");
    EXPECT_EQ (boxes[0].text, "Are you sure you want to overwrite it?");
    EXPECT_EQ (boxes[0].yes, "OK");
    EXPECT_EQ (boxes[0].no, "Cancel");
    EXPECT_FALSE (finished); // the question is still open
    // Answering false means Cancel: the callback gets declined and the file keeps its old bytes.
    dialogs.answer (0, false);
    EXPECT_TRUE (finished);
    EXPECT_EQ (outcome, WriteOutcome::declined);
    EXPECT_EQ (file.loadFileAsString(), before);

    // OK: the shorter document replaces the longer one completely
    ASSERT_TRUE (save ({ "Bass", "Me", "short", "Bass" }));
    // Only once the new question is answered OK is the file replaced.
    dialogs.answer (1, true);
    const auto after = readDocument (file);
    EXPECT_EQ (after.at ("non_audio").at ("string").at ("preset_comment"), "short");
    EXPECT_LT (file.getSize(), (juce::int64) before.length());
    // no temporary file is left behind
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetFilesTest, MissingOrHostileFieldsSaveNothing)
{
    struct Case { const char* name; const char* author; };
    // An empty name or author, path separators of either kind, '.' and '..', a '?' and a tab each
    // count as a missing field.
    for (auto c : { Case { "", "Me" }, Case { "Bass", "" }, Case { "../x", "Me" }, Case { "a/b", "Me" },
                    Case { "a\\b", "Me" }, Case { "..", "Me" }, Case { ".", "Me" }, Case { "what?", "Me" },
                    Case { "tab\there", "Me" } })
    {
        EXPECT_TRUE (hasMissingField ({ c.name, c.author, {}, {} })) << c.name;
        EXPECT_FALSE (save ({ c.name, c.author, "", "" })) << c.name;
    }
    // Neither the presets folder nor any folder a climbing name could reach gains a file.
    EXPECT_FALSE (presets().exists() && presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0);
    EXPECT_FALSE (appData.getFolder().getChildFile ("x.json").exists());
    EXPECT_FALSE (appData.getBase().getChildFile ("x.json").exists());
    // Quotes, an ampersand, parentheses and a dot inside a name are all allowed.
    EXPECT_FALSE (hasMissingField ({ "O'Brien & Sons (Vol. 2)", "Me", {}, {} }));
}

TEST_F (PresetFilesTest, DeleteAsksOnceWithTheExactTextAndOnlyForAFile)
{
    ASSERT_TRUE (save ({ "Bass", "Me", "", "Bass" }));
    // makeDeletePresetMessage carries no question mark; the text in the box adds one.
    EXPECT_EQ (makeDeletePresetMessage ("Bass"), "Are you sure you want to delete Preset Bass");

    // deleted starts true, so the test can see the Cancel answer set it to false.
    bool deleted = true;
    deleteUserPresetFile ("Bass", [&] (bool d) { deleted = d; });
    auto boxes = dialogs.snapshot();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Delete Preset");
    EXPECT_EQ (boxes[0].text, "Are you sure you want to delete Preset Bass?");
    dialogs.answer (0, false);
    EXPECT_FALSE (deleted);
    EXPECT_TRUE (presets().getChildFile ("Bass.json").existsAsFile());

    deleteUserPresetFile ("Bass", [&] (bool d) { deleted = d; });
    dialogs.answer (1, true);
    EXPECT_TRUE (deleted);
    EXPECT_FALSE (presets().getChildFile ("Bass.json").exists());

    // the row goes when the browser prunes; a second delete asks nothing
    database->removeMissingUserPresets();
    EXPECT_FALSE (database->presetExists ("Bass"));
    // Neither a name with no file nor a name that climbs out of the folder opens a box, so the
    // count stays at the two earlier questions.
    deleteUserPresetFile ("Bass");
    deleteUserPresetFile ("../configuration");
    EXPECT_EQ (dialogs.count(), 2u);
}

TEST_F (PresetFilesTest, LoadingASavedPresetRestoresItsSound)
{
    auto* freq = processor.parameters.getParameter ("fil1_freq");
    // setValueNotifyingHost takes a normalised value, and getValue below compares on that same
    // scale.
    freq->setValueNotifyingHost (0.25f);
    processor.filterTree.setProperty ("fil2_type", FilterType::combPlus, nullptr);
    ASSERT_TRUE (save ({ "Comb Thing", "Me", "", "FX" }));

    // The frequency, the filter type and the preset info are all moved away from the saved values,
    // so the load has to restore each of them.
    freq->setValueNotifyingHost (0.9f);
    processor.filterTree.setProperty ("fil2_type", FilterType::highPass24, nullptr);
    processor.setPresetInfo ("Other", "Else", "", "-");

    processor.loadPresetFile (presets().getChildFile ("Comb Thing.json").getFullPathName());
    EXPECT_NEAR (freq->getValue(), 0.25f, 1e-6f);
    EXPECT_EQ ((int) processor.filterTree["fil2_type"], FilterType::combPlus);
    EXPECT_EQ (processor.stringTree["preset_name"].toString(), "Comb Thing");
}

TEST_F (PresetFilesTest, LoadingSomethingThatIsNoPresetChangesNothing)
{
    presets().createDirectory();
    const auto garbage = presets().getChildFile ("Broken.json");
    garbage.replaceWithText ("{ \"version\": ");
    const auto wrongType = presets().getChildFile ("Odd.json");
    wrongType.replaceWithText ("[1, 2, 3]");

    auto* freq = processor.parameters.getParameter ("fil1_freq");
    freq->setValueNotifyingHost (0.3f);
    // An empty path, the folder itself, a missing file, truncated JSON, a JSON array and a
    // relative path each load nothing.
    for (const auto& path : { juce::String(), presets().getFullPathName(), presets().getChildFile ("Missing.json").getFullPathName(),
                              garbage.getFullPathName(), wrongType.getFullPathName(), juce::String ("relative/path.json") })
        processor.loadPresetFile (path);
    // A null pointer with a non-zero size and an empty object in memory are refused as well.
    processor.loadPresetFromMemory (nullptr, 10);
    processor.loadPresetFromMemory ("{}", 2);

    EXPECT_NEAR (freq->getValue(), 0.3f, 1e-6f);
    // The name is still the fresh processor's, so no partial load touched the string tree.
    EXPECT_EQ (processor.stringTree["preset_name"].toString(), "INIT PATCH");
}

// A preset saved by a newer version is listed like any other (the index reads
// only its metadata); loading it tells the user and changes nothing, also
// when its format number is too large for an int.
TEST_F (PresetFilesTest, ANewerFormatIsListedButLoadingItOnlyTellsTheUser)
{
    struct Case
    {
        const char* name;
        json version;
        const char* shown;
    };
    // The format numbers are 2, one beyond the range of an int, and a double of 1e30; shown is
    // what the box must print from major, minor and patch.
    const Case cases[] = {
        { "Future", { { "major", 2 }, { "minor", 1 }, { "patch", 0 }, { "preset_version", 2 } }, "2.1.0" },
        { "Far Future", { { "major", 9 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 3000000000LL } }, "9.0.0" },
        { "Farthest", { { "major", 10 }, { "minor", 0 }, { "patch", 0 }, { "preset_version", 1.0e30 } }, "10.0.0" },
    };

    // The fresh state is the base for each file, so only the version, the name and dry_wet differ
    // from it.
    json fresh;
    processor.stateToJson (fresh);
    createUserPresetFolder();
    for (const auto& c : cases)
    {
        auto doc = fresh;
        doc["version"] = c.version;
        doc["non_audio"]["string"]["preset_name"] = c.name;
        doc["audio_params"]["dry_wet"] = 0.5;
        presets().getChildFile (juce::String (c.name) + ".json").replaceWithText (doc.dump());
    }
    // A new database is opened after the files exist, so its scan lists them.
    database = std::make_shared<PresetDatabase>();

    // stateToJson stamps a new date on every write, so the date is removed before documents are
    // compared.
    auto withoutDate = [] (json d) { d["non_audio"]["string"].erase ("preset_date"); return d; };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (database->presetExists (c.name)) << c.name;

        processor.loadPresetFile (presets().getChildFile (juce::String (c.name) + ".json").getFullPathName());
        const auto boxes = dialogs.taken();
        // Each load must raise exactly one box.
        ASSERT_EQ (boxes.size(), 1u) << c.name;
        EXPECT_EQ (boxes[0].title, "Unsupported Version!");
        EXPECT_TRUE (boxes[0].text.contains ("created on Quillmarrow version " + juce::String (c.shown) + ", but"))
            << boxes[0].text;

        json now;
        processor.stateToJson (now);
        // Apart from the date, the state still equals the fresh one, so the file's dry_wet of 0.5
        // was never applied.
        EXPECT_EQ (withoutDate (now), withoutDate (fresh)) << c.name;
    }
}

// A crash between writing the temporary copy and renaming it leaves the copy
// beside the preset; the index must not take it for a second preset.
TEST_F (PresetFilesTest, ATemporaryCopyLeftByACrashIsNoPreset)
{
    ASSERT_TRUE (save ({ "Bass", "Me", "", "Bass" }));
    const auto file = presets().getChildFile ("Bass.json");
    // The temporary file lies in the presets folder itself, and each call gives a different file.
    const auto left = getTemporaryFileFor (file);
    EXPECT_EQ (left.getParentDirectory(), presets());
    EXPECT_NE (left, getTemporaryFileFor (file));

    auto doc = readDocument (file);
    // The copy is a full preset document under another name, so it would be listed as Bass Draft
    // if the scan took it for a preset.
    doc["non_audio"]["string"]["preset_name"] = "Bass Draft";
    ASSERT_TRUE (left.replaceWithText (doc.dump()));

    // A new database scans the folder while the copy is present.
    database = std::make_shared<PresetDatabase>();
    EXPECT_TRUE (database->presetExists ("Bass"));
    EXPECT_FALSE (database->presetExists ("Bass Draft"));
}

/*
 * Tests PresetDatabase, the index of factory and user presets kept in a presets.db file inside a
 * temporary app-data folder. Each test writes any user preset files into the presets folder first
 * and only then constructs the database, because construction is what creates the table and scans
 * the folder. Results are read back through queryPresets, which takes search text, a favourites
 * filter, a sort id and a direction, and are checked mostly by name order. A second, raw sqlite3
 * connection inspects or alters the same file beside the object under test.
 */
#include "TempAppDataFolder.h"
#include "storage/PresetDatabase.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace brlg;

namespace
{
// Fixture holding the temporary folder and the database under test; db stays null until a test
// builds it, so files written before that are picked up by the scan.
class PresetDatabaseTest : public ::testing::Test
{
protected:
    juce::File presets() const { return appData.getFolder().getChildFile ("presets"); }
    juce::File databaseFile() const { return appData.getFolder().getChildFile ("presets.db"); }

    // a user preset file as the save panel writes it
    void writeUserPreset (const juce::String& fileName, const juce::String& name, const juce::String& author = "Me",
                          const juce::String& comment = "", const juce::String& category = "Other")
    {
        // The document carries format number 1 and one fixed date, so searching for that date text
        // finds only user presets and never a factory row.
        nlohmann::json doc = { { "version", { { "major", 1 }, { "minor", 0 }, { "patch", 4 }, { "preset_version", 1 } } },
                               { "non_audio", { { "string", { { "preset_name", name.toStdString() },
                                                              { "preset_author", author.toStdString() },
                                                              { "preset_comment", comment.toStdString() },
                                                              { "preset_date", "2023-01-01 12:00" },
                                                              { "preset_category", category.toStdString() } } } } } };
        // Creating the folder first lets the write succeed even before the presets folder exists.
        presets().createDirectory();
        presets().getChildFile (fileName + ".json").replaceWithText (doc.dump());
    }

    // The defaults ask for every row with no favourites filter, sorted by sort id 2 ascending,
    // which the sort test shows is name order; queryPresets fills the vector it is given.
    std::vector<PresetRow> query (const juce::String& search, bool favourites = false, int sortId = 2, bool ascending = true)
    {
        std::vector<PresetRow> rows;
        db->queryPresets (search, favourites, sortId, ascending, rows);
        return rows;
    }

    static std::vector<juce::String> names (const std::vector<PresetRow>& rows)
    {
        std::vector<juce::String> result;
        for (auto& r : rows)
            result.push_back (r.name);
        return result;
    }

    // runs SQL on the file directly, beside the object under test
    void exec (const char* sql)
    {
        // A separate connection writes straight to the file, so the change bypasses the class and
        // shows how it reads rows it did not insert itself. An ASSERT failing here returns only
        // from this helper, not from the calling test.
        sqlite3* raw = nullptr;
        ASSERT_EQ (sqlite3_open (databaseFile().getFullPathName().toRawUTF8(), &raw), SQLITE_OK);
        EXPECT_EQ (sqlite3_exec (raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close (raw);
    }

    // Declared before db, so the folder outlives the database: members are destroyed in reverse
    // order of declaration.
    TempAppDataFolder appData;
    std::unique_ptr<PresetDatabase> db;
};
}

TEST_F (PresetDatabaseTest, FirstOpenCreatesTheTableAndIndexesTheFactoryPresets)
{
    // Construction alone must create presets.db and fill it with the factory rows.
    db = std::make_unique<PresetDatabase>();
    ASSERT_TRUE (databaseFile().existsAsFile());

    sqlite3* raw = nullptr;
    ASSERT_EQ (sqlite3_open (databaseFile().getFullPathName().toRawUTF8(), &raw), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // sqlite_master keeps the CREATE statement text as it was given, so this pins the exact column
    // layout and its constraints.
    sqlite3_prepare_v2 (raw, "SELECT sql FROM sqlite_master WHERE name = 'PRESETS'", -1, &s, nullptr);
    ASSERT_EQ (sqlite3_step (s), SQLITE_ROW);
    EXPECT_STREQ (reinterpret_cast<const char*> (sqlite3_column_text (s, 0)),
                  "CREATE TABLE PRESETS(NAME TEXT PRIMARY KEY NOT NULL,AUTHOR TEXT,COMMENT TEXT,DATE TEXT,"
                  "FAVOURITE INTEGER,FACTORY INTEGER NOT NULL,CATEGORY TEXT)");
    sqlite3_finalize (s);
    // All 27 factory rows start in one category and none is a favourite.
    sqlite3_prepare_v2 (raw, "SELECT COUNT(*) FROM PRESETS WHERE FACTORY = 1 AND FAVOURITE = 0 AND CATEGORY = 'Sync to Track'", -1, &s, nullptr);
    ASSERT_EQ (sqlite3_step (s), SQLITE_ROW);
    EXPECT_EQ (sqlite3_column_int (s, 0), 27);
    sqlite3_finalize (s);
    sqlite3_close (raw);

    // With no search and sorting by name ascending, the first and last names bound the factory
    // list.
    const auto all = query ({});
    ASSERT_EQ (all.size(), 27u);
    EXPECT_EQ (all.front().name, "Bolero");
    EXPECT_EQ (all.back().name, "Voice Chamber");
    for (auto& r : all)
    {
        EXPECT_TRUE (r.factory);
        EXPECT_FALSE (r.favourite);
        // Every factory date starts the same way, unlike the date writeUserPreset writes, and the
        // date search in the next test relies on that difference.
        EXPECT_TRUE (r.date.startsWith ("2022-0")) << r.name;
    }
}

TEST_F (PresetDatabaseTest, SearchesMatchEveryTextColumnAndKeepWildcards)
{
    // One user preset makes 28 rows in all: the 27 factory rows plus Bass.
    writeUserPreset ("Bass", "Bass", "Me", "", "Other");
    db = std::make_unique<PresetDatabase>();

    // Only one of the three has the search text in its name, so the other two match on another
    // text column; the match also ignores letter case.
    EXPECT_EQ (names (query ("noisy")), (std::vector<juce::String> { "Noisy Intentions", "Riser Bandpass", "Riser Comb" }));
    // '%' and '_' keep their wildcard meaning instead of being escaped, so each one matches all 28
    // rows.
    EXPECT_EQ (query ("%").size(), 28u);
    EXPECT_EQ (query ("_").size(), 28u);
    EXPECT_EQ (names (query ("Other")), std::vector<juce::String> { "Bass" }); // by category
    EXPECT_EQ (names (query ("2023-01")), std::vector<juce::String> { "Bass" }); // by date
    EXPECT_TRUE (query ("no preset has this").empty());

    // Factory and user rows can both be marked as favourites.
    db->setFavourite ("Pattern", true);
    db->setFavourite ("Bass", true);
    EXPECT_EQ (names (query ({}, true)), (std::vector<juce::String> { "Bass", "Pattern" }));
    // The favourites filter and the search text narrow the result together.
    EXPECT_EQ (names (query ("Patt", true)), std::vector<juce::String> { "Pattern" });
    const auto pattern = query ("Pattern");
    ASSERT_EQ (pattern.size(), 1u);
    EXPECT_TRUE (pattern[0].favourite);
}

TEST_F (PresetDatabaseTest, SortsByTheMappedColumnBothWays)
{
    // Aardvark sorts first by name and by category, but its author sorts last, so it must lead
    // both an ascending category sort and a descending author sort.
    writeUserPreset ("Aardvark", "Aardvark", "Zed", "", "Aaa");
    db = std::make_unique<PresetDatabase>();

    // Each case pairs a sort id with the field it must order by; id 42 maps to no column and is
    // expected to fall back to name order.
    struct Case { int id; std::function<juce::String (const PresetRow&)> key; };
    for (const auto& c : { Case { 2, [] (const PresetRow& r) { return r.name; } },
                           Case { 3, [] (const PresetRow& r) { return r.author; } },
                           Case { 5, [] (const PresetRow& r) { return r.date; } },
                           Case { 7, [] (const PresetRow& r) { return r.category; } },
                           Case { 42, [] (const PresetRow& r) { return r.name; } } })
    {
        for (bool ascending : { true, false })
        {
            const auto rows = query ({}, false, c.id, ascending);
            ASSERT_EQ (rows.size(), 28u);
            for (size_t i = 1; i < rows.size(); ++i)
            {
                const auto a = c.key (rows[i - 1]).toStdString(), b = c.key (rows[i]).toStdString();
                // Keys are compared as std::string, character by character. Neighbouring rows may
                // be equal but must never step backwards for the chosen direction.
                EXPECT_TRUE (ascending ? a <= b : a >= b) << "sort id " << c.id << " at " << i;
            }
        }
    }
    EXPECT_EQ (query ({}, false, 7, true).front().name, "Aardvark");
    EXPECT_EQ (query ({}, false, 3, false).front().name, "Aardvark");
}

TEST_F (PresetDatabaseTest, FavouritesSurviveReopening)
{
    db = std::make_unique<PresetDatabase>();
    db->setFavourite ("Phaser", true);
    // Resetting closes the first connection before the second opens, so the favourite must have
    // been written to the file and not just held in memory.
    db.reset();
    db = std::make_unique<PresetDatabase>();
    EXPECT_EQ (names (query ({}, true)), std::vector<juce::String> { "Phaser" });
    // Clearing the flag takes the row out of the favourites filter at once.
    db->setFavourite ("Phaser", false);
    EXPECT_TRUE (query ({}, true).empty());
}

TEST_F (PresetDatabaseTest, UserPresetsAreIndexedByTheirPresetName)
{
    // A user file named like a factory preset adds no second row: the factory row, with its own
    // author, is the one kept.
    writeUserPreset ("Pattern", "Pattern", "Someone Else"); // named like a factory preset
    writeUserPreset ("O'Brien", "O'Brien");
    // A name that holds SQL must be stored as plain text; if it were spliced into a statement, the
    // table would be dropped and every later lookup would fail.
    writeUserPreset ("Sneaky", "x'); DROP TABLE PRESETS; --");
    // Unparsable JSON is skipped rather than indexed.
    presets().getChildFile ("Broken.json").replaceWithText ("{ not json");
    // A document with no non_audio metadata has no name to index and adds no row.
    presets().getChildFile ("NoMeta.json").replaceWithText ("{\"version\":{\"preset_version\":1}}");
    presets().getChildFile ("Future.json").replaceWithText (
        "{\"version\":{\"preset_version\":2},\"non_audio\":{\"string\":{\"preset_name\":\"Future\",\"preset_author\":\"a\","
        "\"preset_comment\":\"\",\"preset_date\":\"\",\"preset_category\":\"\"}}}");
    db = std::make_unique<PresetDatabase>();

    const auto pattern = query ("Pattern");
    ASSERT_EQ (pattern.size(), 1u);
    EXPECT_TRUE (pattern[0].factory);
    EXPECT_EQ (pattern[0].author, "TheBrasslodge");

    // quotes and SQL in names are plain text everywhere
    ASSERT_TRUE (db->presetExists ("O'Brien"));
    db->setFavourite ("O'Brien", true);
    EXPECT_EQ (names (query ("O'Bri", true)), std::vector<juce::String> { "O'Brien" });
    EXPECT_TRUE (db->presetExists ("x'); DROP TABLE PRESETS; --"));
    // a newer format is listed too: loading it tells the user
    EXPECT_TRUE (db->presetExists ("Future"));
    // The count is 27 factory rows plus the quoted name, the SQL-like name and Future; Pattern
    // merges into its factory row and the two broken files add nothing.
    EXPECT_EQ (query ({}).size(), 27u + 3u);

    // deletePreset finds the row by its exact name, quote included.
    db->deletePreset ("O'Brien");
    EXPECT_FALSE (db->presetExists ("O'Brien"));
}

TEST_F (PresetDatabaseTest, RowsWithoutTheirFileArePrunedAndCraftedNamesTouchNothing)
{
    writeUserPreset ("Keep", "Keep");
    writeUserPreset ("Gone", "Gone");
    db = std::make_unique<PresetDatabase>();
    // The file is removed after the database has indexed it, so its row is now stale.
    presets().getChildFile ("Gone.json").deleteFile();

    // a row whose name points out of the folder, as a crafted file could make
    const auto outside = appData.getFolder().getChildFile ("configuration.conf");
    outside.replaceWithText ("settings");
    db->insertPreset ("../configuration", "x", "", "", "", false);
    db->insertPreset ("../../x", "x", "", "", "", false);

    // Pruning drops user rows whose file is gone, including rows whose names would resolve outside
    // the folder, and keeps the factory rows.
    db->removeMissingUserPresets();
    EXPECT_TRUE (db->presetExists ("Keep"));
    EXPECT_FALSE (db->presetExists ("Gone"));
    EXPECT_FALSE (db->presetExists ("../configuration"));
    EXPECT_FALSE (db->presetExists ("../../x"));
    // The file outside the folder still holds its text, so pruning neither deleted nor wrote
    // anything through the crafted names.
    EXPECT_EQ (outside.loadFileAsString(), "settings");
    // The 27 factory rows plus Keep remain.
    EXPECT_EQ (query ({}).size(), 28u);
}

TEST_F (PresetDatabaseTest, NullColumnsReadAsEmptyText)
{
    db = std::make_unique<PresetDatabase>();
    // Only NAME and FACTORY are given, so every other column is NULL in the file.
    exec ("INSERT INTO PRESETS (NAME, FACTORY) VALUES ('Sparse', 0)");
    const auto rows = query ("Sparse");
    ASSERT_EQ (rows.size(), 1u);
    // NULL text reads back as an empty string, and a NULL favourite reads back as false.
    EXPECT_EQ (rows[0].author, "");
    EXPECT_EQ (rows[0].category, "");
    EXPECT_FALSE (rows[0].favourite);
}

TEST_F (PresetDatabaseTest, AnExistingFileIsNotGivenANewTable)
{
    appData.getFolder().createDirectory();
    // An empty presets.db exists before construction; the class opens it as it is and does not
    // create the table in it.
    databaseFile().replaceWithText ("");
    db = std::make_unique<PresetDatabase>();
    // With no table every statement fails; the rows simply stay empty, and the failure shows only
    // as a non-zero getLastResult.
    EXPECT_TRUE (query ({}).empty()); // statements fail quietly
    EXPECT_NE (db->getLastResult(), 0);
}

/*
 * Keeps a SQLite index of presets in step with the embedded factory presets and the user's presets
 * folder. The constructor fixes the column list, gathers the factory presets, opens the database
 * file and then synchronises. Synchronising drops user rows whose files have gone, inserts the
 * factory presets, then inserts the user files, all in one transaction when BEGIN succeeds. Every
 * statement goes through the Statement wrapper, usually by way of execute, and its SQLite result
 * code is stored in lastResult. insertPreset never overwrites a name that already has a row, so
 * factory presets claim their names before any user file is read.
 */
#include "PresetDatabase.h"
#include "AppDataFolder.h"
#include "PresetFiles.h"
#include "StateDocument.h"
#include <sqlite3.h>

namespace brlg
{

namespace
{
// A prepared statement that finalises itself.
class Statement
{
public:
    // A failed prepare leaves statement null, and every member except text checks for that.
    // Without a connection the code reported is SQLITE_MISUSE.
    Statement (sqlite3* db, const std::string& sql, int& result)
    {
        if (db != nullptr)
            result = sqlite3_prepare_v2 (db, sql.c_str(), -1, &statement, nullptr);
        else
            result = SQLITE_MISUSE;
    }
    // sqlite3_finalize is a no-op on a null statement, so a failed prepare needs no special case
    // here.
    ~Statement() { sqlite3_finalize (statement); }

    bool ok() const { return statement != nullptr; }

    void bind (int index, const juce::String& text)
    {
        if (statement != nullptr)
            sqlite3_bind_text (statement, index, text.toRawUTF8(), -1, SQLITE_TRANSIENT);
    }
    void bind (int index, int value)
    {
        if (statement != nullptr)
            sqlite3_bind_int (statement, index, value);
    }

    // SQLITE_ROW while rows come, SQLITE_DONE at the end, or an error code
    int step() { return statement != nullptr ? sqlite3_step (statement) : SQLITE_MISUSE; }

    // a NULL column reads as empty text
    juce::String text (int column) const
    {
        const auto* t = sqlite3_column_text (statement, column);
        return t != nullptr ? juce::String::fromUTF8 (reinterpret_cast<const char*> (t)) : juce::String();
    }

private:
    sqlite3_stmt* statement = nullptr;
};

// runs a statement to its end, keeping the last result code
int run (Statement& s)
{
    int r;
    // Any rows returned are discarded. SQLITE_DONE is mapped to SQLITE_OK, so callers compare
    // against one success code.
    while ((r = s.step()) == SQLITE_ROW) {}
    return r == SQLITE_DONE ? SQLITE_OK : r;
}

// Runs one statement with its values bound in order (?1, ?2, ...).
template <typename... Values>
int execute (sqlite3* db, const char* sql, const Values&... values)
{
    int result = SQLITE_OK;
    Statement s (db, sql, result);
    if (! s.ok())
        return result;
    // The index is pre-incremented, so the first value binds to ?1. It is marked maybe_unused for
    // calls with no values, as in createTable.
    [[maybe_unused]] int index = 0;
    (s.bind (++index, values), ...);
    return run (s);
}

bool readText (const nlohmann::json& strings, const char* key, juce::String& out)
{
    const auto it = strings.find (key);
    // A missing key or a value that is not a string gives false, and importDocument then skips the
    // whole preset.
    if (it == strings.end() || ! it->is_string())
        return false;
    out = juce::String::fromUTF8 (it->get_ref<const std::string&>().c_str());
    return true;
}
}

PresetDatabase::PresetDatabase()
{
    // The column order must match the positions that queryPresets reads through SELECT *: 0 NAME,
    // 3 DATE, 4 FAVOURITE, 5 FACTORY, 6 CATEGORY.
    columns = { { "NAME", "TEXT PRIMARY KEY", false }, { "AUTHOR", "TEXT", true }, { "COMMENT", "TEXT", true },
                { "DATE", "TEXT", true }, { "FAVOURITE", "INTEGER", true }, { "FACTORY", "INTEGER", false },
                { "CATEGORY", "TEXT", true } };
    makeFactoryPresetList (factoryPresets);
    open();
    // synchronise runs even when open failed. Without a connection each statement fails with
    // SQLITE_MISUSE, which is stored in lastResult, and nothing is listed.
    synchronise();
}

PresetDatabase::~PresetDatabase()
{
    if (connection != nullptr)
        sqlite3_close (connection);
}

void PresetDatabase::open()
{
    const auto file = AppDataFolder::getDatabaseFile();
    if (file == juce::File())
    {
        // There is no usable folder, so no path is passed to SQLite at all.
        lastResult = SQLITE_CANTOPEN;
        return;
    }

    // This must be read before the open, because SQLITE_OPEN_CREATE creates the file and would
    // make every file look old.
    const bool existed = file.existsAsFile();
    // SQLite does not create missing parent folders. This result is not checked; a failure shows
    // up as the open's error code.
    file.getParentDirectory().createDirectory();
    lastResult = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &connection,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (lastResult != SQLITE_OK)
    {
        // sqlite3_open_v2 can hand back a connection object even when it fails, so it is closed
        // here before being dropped.
        sqlite3_close (connection);
        connection = nullptr;
        return;
    }
    // several editors may hold the file open at once
    sqlite3_busy_timeout (connection, 2000);

    if (! existed)
        createTable();
}

void PresetDatabase::createTable()
{
    std::string sql = "CREATE TABLE PRESETS(";
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // With the columns set in the constructor this builds "CREATE TABLE PRESETS(NAME TEXT
        // PRIMARY KEY NOT NULL,AUTHOR TEXT,...,FACTORY INTEGER NOT NULL,CATEGORY TEXT);".
        sql += columns[i].name + " " + columns[i].type + (columns[i].nullable ? "" : " NOT NULL");
        if (i + 1 < columns.size())
            sql += ",";
    }
    sql += ");";

    lastResult = execute (connection, sql.c_str());
}

void PresetDatabase::synchronise()
{
    // one transaction for the whole pass: one write to disk instead of one
    // per preset, while the editor opens
    const bool inTransaction = connection != nullptr
                               && sqlite3_exec (connection, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;

    // The order matters. Stale user rows go first. Factory presets go in before user files, so a
    // user file under a factory name gets no row.
    removeMissingUserPresets();
    importFactoryPresets();

    const auto folder = AppDataFolder::getPresetsFolder();
    if (folder != juce::File() && folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.json", juce::File::FollowSymlinks::no))
            importPresetFile (file);

    // COMMIT runs only after a successful BEGIN; otherwise each statement has already committed on
    // its own.
    if (inTransaction)
        sqlite3_exec (connection, "COMMIT;", nullptr, nullptr, nullptr);
}

void PresetDatabase::importDocument (const nlohmann::json& document, bool factory)
{
    // Only the metadata is read, so a preset of a newer format is listed like
    // any other; loading it then tells the user why it does not load.
    const auto nonAudio = document.find ("non_audio");
    // A preset is indexed only when it has non_audio.string as an object holding all five text
    // fields. A document missing any of them is skipped silently.
    if (nonAudio == document.end() || ! nonAudio->is_object())
        return;
    const auto strings = nonAudio->find ("string");
    if (strings == nonAudio->end() || ! strings->is_object())
        return;

    juce::String name, author, comment, date, category;
    if (readText (*strings, "preset_name", name) && readText (*strings, "preset_author", author)
        && readText (*strings, "preset_comment", comment) && readText (*strings, "preset_date", date)
        && readText (*strings, "preset_category", category))
        insertPreset (name, author, comment, date, category, factory);
}

void PresetDatabase::importFactoryPresets()
{
    // Entries left null or empty by a missing resource are skipped here, as is text that does not
    // parse.
    for (const auto& preset : factoryPresets)
        if (preset.data != nullptr && preset.size > 0)
            if (auto document = StateDocument::parseText (preset.data, (size_t) preset.size))
                importDocument (*document, true);
}

void PresetDatabase::importPresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return;

    // parseText yields nothing for bytes that are not a JSON document, and such a file gets no
    // row.
    if (auto document = StateDocument::parseText (static_cast<const char*> (bytes.getData()), bytes.getSize()))
        importDocument (*document, false);
}

void PresetDatabase::insertPreset (const juce::String& name, const juce::String& author, const juce::String& comment,
                                   const juce::String& date, const juce::String& category, bool factory)
{
    // the first row under a name wins; an existing row is never updated
    if (presetExists (name))
        return;

    // FAVOURITE always starts at 0. The binding order is ?5 for factory and ?6 for category, which
    // differs from the table's column order.
    lastResult = execute (connection,
                          "INSERT INTO PRESETS (NAME,AUTHOR,COMMENT,DATE,FAVOURITE,FACTORY,CATEGORY) VALUES (?1,?2,?3,?4,0,?5,?6);",
                          name, author, comment, date, factory ? 1 : 0, category);
}

bool PresetDatabase::hasRowFor (const char* sql, const juce::String& name)
{
    // The prepare result goes straight into lastResult, so a successful lookup also resets it to
    // SQLITE_OK.
    Statement s (connection, sql, lastResult);
    s.bind (1, name);
    const int r = s.step();
    // Only a real error is recorded; SQLITE_ROW means found and SQLITE_DONE means not found.
    if (r != SQLITE_ROW && r != SQLITE_DONE)
        lastResult = r;
    return r == SQLITE_ROW;
}

bool PresetDatabase::presetExists (const juce::String& name)
{
    return hasRowFor ("SELECT NAME FROM PRESETS WHERE NAME = ?1;", name);
}

bool PresetDatabase::isFactoryPreset (const juce::String& name)
{
    return hasRowFor ("SELECT NAME FROM PRESETS WHERE NAME = ?1 AND FACTORY = 1;", name);
}

void PresetDatabase::setFavourite (const juce::String& name, bool favourite)
{
    lastResult = execute (connection, "UPDATE PRESETS SET FAVOURITE = ?1 WHERE NAME = ?2;", favourite ? 1 : 0, name);
}

void PresetDatabase::deletePreset (const juce::String& name)
{
    lastResult = execute (connection, "DELETE FROM PRESETS WHERE NAME = ?1;", name);
}

void PresetDatabase::removeMissingUserPresets()
{
    // Names are collected first and deleted only after the SELECT statement is finalised at the
    // end of the inner block, so rows are not deleted while that query is still stepping.
    namesToDelete.clear();
    {
        Statement s (connection, "SELECT NAME FROM PRESETS WHERE FACTORY = 0;", lastResult);
        while (s.step() == SQLITE_ROW)
        {
            // a name that cannot name a file in the presets folder has no file
            const auto name = s.text (0);
            const auto file = getUserPresetFile (name);
            if (file == juce::File() || ! file.existsAsFile())
                namesToDelete.push_back (name);
        }
    }
    for (const auto& name : namesToDelete)
        deletePreset (name);
    namesToDelete.clear();
}

const char* PresetDatabase::sortColumnName (int sortColumnId)
{
    // The ids match the browser's column ids. Any other id, including 0, sorts by NAME.
    switch (sortColumnId)
    {
        case 3: return "AUTHOR";
        case 5: return "DATE";
        case 7: return "CATEGORY";
        default: return "NAME";
    }
}

void PresetDatabase::queryPresets (const juce::String& search, bool favouritesOnly, int sortColumnId, bool ascending,
                                   std::vector<PresetRow>& rows)
{
    rows.clear();

    std::string sql = "SELECT * FROM PRESETS";
    if (search.isNotEmpty() || favouritesOnly)
        sql += " WHERE ";
    if (search.isNotEmpty())
    {
        // One ?1 is used five times, so a single bind covers every column.
        sql += "(NAME LIKE ?1 OR AUTHOR LIKE ?1 OR COMMENT LIKE ?1 OR DATE LIKE ?1 OR CATEGORY LIKE ?1)";
        if (favouritesOnly)
            sql += " AND FAVOURITE = 1";
    }
    else if (favouritesOnly)
    {
        sql += "FAVOURITE = 1";
    }
    // the column comes from the fixed map above, never from outside text
    sql += std::string (" ORDER BY ") + sortColumnName (sortColumnId) + (ascending ? " ASC" : " DESC");

    Statement s (connection, sql, lastResult);
    if (search.isNotEmpty())
        s.bind (1, "%" + search + "%");

    int r;
    while ((r = s.step()) == SQLITE_ROW)
    {
        PresetRow row;
        row.name = s.text (0);
        row.author = s.text (1);
        // Column 2, COMMENT, is searched but not read, because PresetRow has no comment.
        row.date = s.text (3);
        // The integer is read as text, so 1 becomes "1". A NULL reads as empty and gives false.
        row.favourite = s.text (4).startsWith ("1");
        row.factory = s.text (5).startsWith ("1");
        row.category = s.text (6);
        rows.push_back (row);
    }
    // SQLITE_DONE is the normal end. On an error the rows read so far are kept and the code is
    // stored.
    if (r != SQLITE_DONE)
        lastResult = r;
}

} // namespace brlg

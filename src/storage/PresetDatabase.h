#pragma once

#include "FactoryPresets.h"
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct sqlite3;

namespace brlg
{

// One column of the PRESETS table.
struct DatabaseColumn
{
    std::string name;
    std::string type;
    bool nullable = true;
};

// One preset as the browser lists it.
struct PresetRow
{
    juce::String name, author, category, date;
    bool favourite = false;
    bool factory = false;
};

// The index behind the preset browser: "presets.db" in the application-data
// folder, one row per factory preset and per user preset file, with a
// favourite mark. Opened and synchronised with the presets folder when built,
// closed when destroyed. Message thread only. Every value reaches SQLite as a
// bound parameter, so names and search texts are never read as SQL.
class PresetDatabase
{
public:
    PresetDatabase();
    ~PresetDatabase();

    // Fills rows with the presets whose name, author, comment, date or
    // category contains the search text (% and _ stay wildcards), optionally
    // favourites only, ordered by the column of sortColumnId (3 author,
    // 5 date, 7 category, anything else name).
    void queryPresets (const juce::String& search, bool favouritesOnly, int sortColumnId, bool ascending,
                       std::vector<PresetRow>& rows);
    void setFavourite (const juce::String& name, bool favourite);
    // Drops the user rows whose preset file is gone.
    void removeMissingUserPresets();
    // Indexes a user preset file under its "preset_name" unless that name
    // has a row already. A file that does not parse, is no state document or
    // lacks its metadata is skipped.
    void importPresetFile (const juce::File& file);

    void synchronise();
    bool presetExists (const juce::String& name);
    // Whether a factory preset goes by that name (a user preset saved under
    // it would get no row, and so never show in the browser).
    bool isFactoryPreset (const juce::String& name);
    void deletePreset (const juce::String& name);
    void insertPreset (const juce::String& name, const juce::String& author, const juce::String& comment,
                       const juce::String& date, const juce::String& category, bool factory);

    int getLastResult() const { return lastResult; }
    bool isOpen() const { return connection != nullptr; }
    static const char* sortColumnName (int sortColumnId);

private:
    // whether the statement, its ?1 bound to name, returns a row
    bool hasRowFor (const char* sql, const juce::String& name);
    void open();
    void createTable();
    void importFactoryPresets();
    void importDocument (const nlohmann::json& document, bool factory);

    sqlite3* connection = nullptr;
    int lastResult = 0;
    std::vector<juce::String> namesToDelete;
    std::vector<DatabaseColumn> columns;
    std::vector<FactoryPreset> factoryPresets;

    JUCE_DECLARE_NON_COPYABLE (PresetDatabase)
};

} // namespace brlg

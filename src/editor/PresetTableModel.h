#pragma once

#include "storage/PresetDatabase.h"
#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <string>
#include <vector>

namespace brlg
{

class QuillmarrowAudioProcessor;

// The preset table's rows and what they do: the last answer of the preset
// database to the search text, the favourites switch and the sort order;
// the painting of rows and cells; the star and the delete cross of each row;
// loading the preset whose row the user selects or clicks, and finding the
// row of the preset in force, which the table marks. Every change of the search,
// the switch or the sort asks the database again; nothing is cached between
// queries. A component only for the colour interface and for safe pointers;
// it is never shown. Message thread only.
class PresetTableModel : public juce::Component,
                         public juce::TableListBoxModel,
                         public ColorThemeComponent
{
public:
    // The database and the processor must outlive the model. The rows are
    // filled at once, before the table first asks for them.
    PresetTableModel (PresetDatabase& database, QuillmarrowAudioProcessor& processor);

    // after every refresh (the owner updates the table's content and marks
    // the row of the preset in force)
    std::function<void()> onRefreshed = [] {};
    // before a delete and before a new search, switch or sort (the owner
    // deselects every row)
    std::function<void()> onClearSelection = [] {};

    // asks the database again with the current search, switch and sort
    void refresh();
    void setSearchText (const std::string& text);
    void setFavouritesOnly (bool onlyFavourites);
    // the database's sort id (3 author, 5 date, 7 category, anything else name)
    void setSortOrder (int sortColumnId, bool ascending);

    // column 2 name, 3 author, 4 category, 5 date; empty for any other
    // column and for a row that does not exist
    juce::String getCellText (int columnId, int row) const;
    const std::vector<PresetRow>& getRows() const { return rows; }
    // The row of the preset in force: the one named as the state's preset
    // (a name has one row at most, factory or user), -1 when none is (the
    // init patch, a host's state whose preset is not listed).
    int getLoadedRow() const;
    int getSortColumnId() const { return sortColumnId; }
    bool isAscending() const { return ascending; }
    bool isFavouritesOnly() const { return favouritesOnly; }
    juce::Colour getBrowserColour() const { return browserColour; }

    // Loads the preset of the row: a factory preset from the embedded
    // resources, a user preset from its file. A row that does not exist, a
    // missing resource or file and a file that does not parse load nothing.
    void loadRow (int row);
    // Clears the selection, asks before deleting the user preset file of the
    // row, then drops the rows of missing files and refreshes, whatever the
    // answer was.
    void deleteRow (int row);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    // a click on a row loads its preset, also when the row is marked already
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    // The selection moved by keys: no click follows that change, so the next
    // click on its row loads the row again.
    void selectionMovedByKeys() { rowLoadedBySelection = -1; }

    // browser colour := "Browser"/"Text"
    void updateColours() override;

    // the table's columns
    enum Column
    {
        favouriteColumn = 1,
        nameColumn = 2,
        authorColumn = 3,
        categoryColumn = 4,
        dateColumn = 5,
        deleteColumn = 6
    };

    // the database's sort id of the category column
    static constexpr int categorySortId = 7;

private:
    // clears the selection, then refreshes
    void requery();

    bool isRow (int row) const { return row >= 0 && (size_t) row < rows.size(); }

    std::vector<PresetRow> rows;
    // A press on a row that is not selected selects it (the selection's load)
    // and then reports the click; a press on the selected row reports only
    // the click. The row the selection loaded waits here for its click, so
    // that each press loads its row once.
    int rowLoadedBySelection = -1;
    PresetDatabase* database;
    QuillmarrowAudioProcessor* processor;
    juce::Colour browserColour;
    std::string searchText;
    bool favouritesOnly = false;
    int sortColumnId = nameColumn;
    bool ascending = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetTableModel)
};

} // namespace brlg

#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/lookandfeel/TableHeaderFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The preset browser's table: a star column, name, author, category and date
// (each sortable by a click on its header) and a delete column, stretched to
// the table's width. The rows come from the model its owner sets. A click
// on a header tells the owner the database's sort id. The selected row is
// the preset in force, which its owner marks. Message thread only.
class PresetTable : public juce::TableListBox
{
public:
    PresetTable();
    ~PresetTable() override;

    // (sort id, ascending) after every change of the header's sort column;
    // the id is 0 when no column is sorted, and the category column's 4
    // comes as the database's 7
    std::function<void (int sortColumnId, bool ascending)> onSortChanged;

    // Places the table (bounds in its parent's coordinates) and sizes rows,
    // columns and header for it: rows 6.5 % of the height, the icon columns
    // 3 % of the width (never below 30 px), the four text columns a quarter
    // of the rest each, the header the height of "PresetListHeader".
    void layOut (const GuiLayout& layout, juce::Rectangle<int> bounds);

    void tableSortOrderChanged (juce::TableHeaderComponent*) override;
    // cursor keys move the selection, which loads each row it lands on
    bool keyPressed (const juce::KeyPress&) override;

    // Selects the row, or none for -1, without telling the model: a mark of
    // what is loaded already loads nothing. Scrolls it into view if asked.
    void markRow (int row, bool scrollToIt = false);

    static constexpr int iconColumnWidth = 30, textColumnWidth = 150;

private:
    TableHeaderFeels headerFeels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetTable)
};

} // namespace brlg

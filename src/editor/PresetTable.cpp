/*
 * Sets up a table header with six columns, four of them sortable, and sizes rows, columns and
 * header from the given bounds and the layout. Header sort changes go to the owner through
 * onSortChanged, and key presses reach the model. Marking a row selects it without notifying
 * anyone, so the selection only shows the loaded preset.
 */
#include "PresetTable.h"
#include "PresetTableModel.h"

namespace brlg
{

PresetTable::PresetTable() : juce::TableListBox (juce::String(), nullptr)
{
    auto& h = getHeader();
    h.setLookAndFeel (&headerFeels);

    using Flags = juce::TableHeaderComponent::ColumnPropertyFlags;
    const int iconFlags = Flags::visible;
    const int textFlags = Flags::visible | Flags::sortable;
    // Minimum width 30 and no maximum; the icon columns can be neither sorted nor resized.
    h.addColumn ({}, PresetTableModel::favouriteColumn, iconColumnWidth, 30, -1, iconFlags);
    h.addColumn ("Name", PresetTableModel::nameColumn, textColumnWidth, 30, -1, textFlags);
    h.addColumn ("Author", PresetTableModel::authorColumn, textColumnWidth, 30, -1, textFlags);
    h.addColumn ("Category", PresetTableModel::categoryColumn, textColumnWidth, 30, -1, textFlags);
    h.addColumn ("Date", PresetTableModel::dateColumn, textColumnWidth, 30, -1, textFlags);
    h.addColumn ({}, PresetTableModel::deleteColumn, iconColumnWidth, 30, -1, iconFlags);
    h.setStretchToFitActive (true);
}

PresetTable::~PresetTable()
{
    // headerFeels is a member, so it is destroyed before the header that the base class owns.
    getHeader().setLookAndFeel (nullptr);
}

void PresetTable::layOut (const GuiLayout& layout, juce::Rectangle<int> bounds)
{
    setBounds (bounds);

    const int w = bounds.getWidth(), t = bounds.getHeight();
    setRowHeight (juce::jmax (1, (int) ((float) t * 0.065f)));

    auto& h = getHeader();
    // With w = 800 the icons get 24 and each text column (800 - 48) * 0.25 = 188. Fitting to 800
    // then keeps the icons at no less than their 30 px minimum.
    const int iconWidth = (int) ((float) w * 0.03f);
    const int textWidth = (int) ((float) (w - 2 * iconWidth) * 0.25f);
    for (int id = PresetTableModel::favouriteColumn; id <= PresetTableModel::deleteColumn; ++id)
        h.setColumnWidth (id, id == PresetTableModel::favouriteColumn || id == PresetTableModel::deleteColumn ? iconWidth : textWidth);
    h.resizeAllColumnsToFit (w);

    // the header's edges on whole pixels, wherever the fraction of a unit falls
    setHeaderHeight (layout.getBoundsFloat ("PresetListHeader").toNearestIntEdges().getHeight());
}

void PresetTable::tableSortOrderChanged (juce::TableHeaderComponent* changedHeader)
{
    juce::TableListBox::tableSortOrderChanged (changedHeader);

    auto& h = getHeader();
    int id = h.getSortColumnId();
    // With no sort column, the direction is reported as ascending.
    const bool forwards = id == 0 || h.isSortedForwards();
    if (id == PresetTableModel::categoryColumn)
        id = PresetTableModel::categorySortId;

    if (onSortChanged)
        onSortChanged (id, forwards);
}

bool PresetTable::keyPressed (const juce::KeyPress& key)
{
    const bool used = juce::TableListBox::keyPressed (key);
    // The model hears of every key after the list box has handled it, whether the key was used or
    // not.
    if (auto* model = dynamic_cast<PresetTableModel*> (getModel()))
        model->selectionMovedByKeys();
    return used;
}

void PresetTable::markRow (int row, bool scrollToIt)
{
    juce::SparseSet<int> rows;
    // A row outside the list leaves the set empty, which clears the selection.
    if (row >= 0 && row < getNumRows())
        rows.addRange ({ row, row + 1 });
    if (rows != getSelectedRows())
        setSelectedRows (rows, juce::dontSendNotification);
    if (scrollToIt && ! rows.isEmpty())
        scrollToEnsureRowIsOnscreen (row);
}

} // namespace brlg

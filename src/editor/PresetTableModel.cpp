#include "PresetTableModel.h"
#include "DeleteIcon.h"
#include "FavouriteIcon.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/FactoryPresets.h"
#include "storage/PresetFiles.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"
#include <utility>

namespace brlg
{

namespace
{
// row tints: the browser colour at 15 % on even rows, 5 % on odd ones, and
// five sixths as bright at half alpha under the selection
constexpr juce::uint8 evenRowAlpha = 38, oddRowAlpha = 13, selectedRowAlpha = 128;
constexpr float selectedRowBrightness = 0.8333333f;
}

PresetTableModel::PresetTableModel (PresetDatabase& db, QuillmarrowAudioProcessor& p)
    : database (&db), processor (&p)
{
    updateColours();
    refresh();
}

void PresetTableModel::refresh()
{
    database->queryPresets (juce::String::fromUTF8 (searchText.c_str()), favouritesOnly, sortColumnId, ascending, rows);
    // A preset saved, deleted or copied in since the last look moves the
    // others to other rows: the owner marks the row of the preset in force
    // again, so the selection never stays on a preset that is not loaded.
    if (onRefreshed)
        onRefreshed();
}

int PresetTableModel::getLoadedRow() const
{
    const auto name = processor->stringTree.getProperty (ids::presetName).toString();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return (int) i;
    return -1;
}

// A new query puts other presets at the rows' places: a selection kept by
// row would mark a preset that is not loaded. The selection goes with the
// old rows; the refresh marks the preset in force where it lands.
void PresetTableModel::requery()
{
    if (onClearSelection)
        onClearSelection();
    refresh();
}

void PresetTableModel::setSearchText (const std::string& text)
{
    searchText = text;
    requery();
}

void PresetTableModel::setFavouritesOnly (bool onlyFavourites)
{
    favouritesOnly = onlyFavourites;
    requery();
}

void PresetTableModel::setSortOrder (int columnId, bool forwards)
{
    sortColumnId = columnId;
    ascending = forwards;
    requery();
}

juce::String PresetTableModel::getCellText (int columnId, int row) const
{
    if (! isRow (row))
        return {};

    const auto& r = rows[(size_t) row];
    switch (columnId)
    {
        case nameColumn: return r.name;
        case authorColumn: return r.author;
        case categoryColumn: return r.category;
        case dateColumn: return r.date;
        default: return {};
    }
}

int PresetTableModel::getNumRows()
{
    return (int) rows.size();
}

void PresetTableModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
    {
        const auto darker = [] (juce::uint8 c) { return (juce::uint8) ((float) c * selectedRowBrightness); };
        g.fillAll (juce::Colour (darker (browserColour.getRed()), darker (browserColour.getGreen()),
                                 darker (browserColour.getBlue()), selectedRowAlpha));
    }
    else
    {
        g.fillAll (browserColour.withAlpha (row % 2 == 0 ? evenRowAlpha : oddRowAlpha));
    }
}

void PresetTableModel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    g.setFont (getCustomFont().withHeight ((float) height * 0.8f));
    g.setColour (browserColour);
    g.drawText (getCellText (columnId, row), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::Component* PresetTableModel::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    if (! isRow (row) || (columnId != favouriteColumn && columnId != deleteColumn))
    {
        delete existing;
        return nullptr;
    }

    const auto& r = rows[(size_t) row];

    if (columnId == favouriteColumn)
    {
        auto* icon = dynamic_cast<FavouriteIcon*> (existing);
        if (icon == nullptr)
        {
            delete existing;
            icon = new FavouriteIcon (browserColour);
        }
        icon->setFavourite (r.favourite);
        // no refresh: an un-starred row stays in a favourites-only list until the next query
        icon->onClick = [this, row, icon]
        {
            if (! isRow (row))
                return;
            database->setFavourite (rows[(size_t) row].name, icon->isFavourite());
            rows[(size_t) row].favourite = icon->isFavourite();
        };
        return icon;
    }

    if (r.factory)
    {
        delete existing;
        return nullptr;
    }

    auto* icon = dynamic_cast<DeleteIcon*> (existing);
    if (icon == nullptr)
    {
        delete existing;
        icon = new DeleteIcon (browserColour);
    }
    icon->onClick = [this, row] { deleteRow (row); };
    return icon;
}

void PresetTableModel::deleteRow (int row)
{
    if (! isRow (row))
        return;

    const auto name = rows[(size_t) row].name;
    if (onClearSelection)
        onClearSelection();

    // The answer may come after the editor (and this model) closed. It may
    // also come at once, from inside the click on this row's cross, and the
    // refresh may then delete that cross: its click runs a copy of this call.
    deleteUserPresetFile (name, [model = juce::Component::SafePointer<PresetTableModel> (this)] (bool)
    {
        if (model == nullptr)
            return;
        model->database->removeMissingUserPresets();
        model->refresh();
    });
}

void PresetTableModel::selectedRowsChanged (int lastRowSelected)
{
    rowLoadedBySelection = lastRowSelected;
    loadRow (lastRowSelected);
}

void PresetTableModel::cellClicked (int row, int, const juce::MouseEvent&)
{
    // the press that selected the row has loaded it already
    if (std::exchange (rowLoadedBySelection, -1) == row)
        return;
    loadRow (row);
}

void PresetTableModel::loadRow (int row)
{
    if (! isRow (row))
        return;

    // a copy: the load refreshes the editor, which must be free to query again
    const auto r = rows[(size_t) row];
    // a damaged file or resource must never take the editor or the host down
    try
    {
        if (r.factory)
        {
            const auto preset = findFactoryPreset (r.name.toStdString() + "_json");
            if (preset.data != nullptr && preset.size > 0)
                processor->loadPresetFromMemory (preset.data, preset.size);
        }
        else
        {
            const auto file = getUserPresetFile (r.name);
            if (file != juce::File())
                processor->loadPresetFile (file.getFullPathName());
        }
    }
    catch (const std::exception&)
    {
    }
}

void PresetTableModel::updateColours()
{
    browserColour = ColorThemeManager::getInstance().getColour ("Browser", "Text");
}

} // namespace brlg

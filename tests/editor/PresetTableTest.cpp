/*
 * Exercises the preset browser's table and its model on a real preset database kept in the
 * application-data folder. The Browser fixture wires them as the panel does: the model's refresh
 * and clear-selection callbacks drive the table, and sort changes from the table's header go back
 * to the model. writeUserPreset adds a user preset by setting a parameter, saving the processor
 * state as JSON in the presets folder and importing that file, while favouriteInDatabase reads the
 * stored flag through its own SQLite connection, so persistence is checked apart from the model.
 * The tests cover listing, searching and sorting, favourites, loading, deleting through a
 * confirmation box, row tints, zoom scaling and the icons' drawing.
 */
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "editor/DeleteIcon.h"
#include "editor/FavouriteIcon.h"
#include "editor/PresetTable.h"
#include "editor/PresetTableModel.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/FactoryPresets.h"
#include "storage/PresetDatabase.h"
#include "storage/StateDocument.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace brlg;
using json = nlohmann::json;

namespace
{
// The browser's table as the panel wires it, on a real database in a
// temporary application-data folder, sized as at zoom step 8.
struct Browser
{
    uitest::Zoom zoom { 8 };
    // Boxes the code opens are collected here and answered by the tests, either all at once
    // through answerAll or one at a time through answer.
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<PresetDatabase> database = std::make_unique<PresetDatabase>();
    std::unique_ptr<PresetTable> table;
    std::unique_ptr<PresetTableModel> model;

    Browser() { open(); }

    // a new database object, model and table, as a newly opened editor builds them
    void open()
    {
        // Torn down table first, then model, then database: the table holds a raw pointer to the
        // model and the model a reference to the database, so each goes before what it points at.
        table.reset();
        model.reset();
        database.reset();
        database = std::make_unique<PresetDatabase>();
        model = std::make_unique<PresetTableModel> (*database, processor);
        table = std::make_unique<PresetTable>();
        table->setVisible (true);
        // After every refresh the table reloads its rows and re-marks the row of the loaded
        // preset, whose index may have moved.
        model->onRefreshed = [this]
        {
            table->updateContent();
            table->markRow (model->getLoadedRow());
        };
        model->onClearSelection = [this] { table->deselectAllRows(); };
        // A header sort change arrives as a column id and a direction and becomes the model's sort
        // order.
        table->onSortChanged = [this] (int id, bool forwards) { model->setSortOrder (id, forwards); };
        table->setModel (model.get());
        table->layOut (zoom.getLayout(), zoom.getLayout().getBounds ("PresetList"));
        table->updateContent();
    }

    std::vector<juce::String> names() const
    {
        std::vector<juce::String> result;
        // Names in the model's current display order, after search, favourites filter and sort.
        for (const auto& r : model->getRows())
            result.push_back (r.name);
        return result;
    }

    int rowOf (const juce::String& name) const
    {
        const auto all = names();
        const auto found = std::find (all.begin(), all.end(), name);
        // -1 when the name is absent, otherwise the index of its first match.
        return found == all.end() ? -1 : (int) (found - all.begin());
    }

    // the cell component the table shows for a row, if the row is on screen
    template <typename Icon>
    Icon* iconAt (int row, int columnId) const
    {
        // nullptr when the row is off screen or its cell holds no Icon, as the delete cells of
        // factory rows do.
        return dynamic_cast<Icon*> (table->getCellComponent (columnId, row));
    }

    // a user preset file with the current sound under that name, indexed
    juce::File writeUserPreset (const juce::String& name, float fil1Freq = 1234.0f)
    {
        // The frequency in Hz is mapped to the parameter's 0 to 1 value before being set, so
        // fil1Freq later reads the same Hz back (777 Hz in the loading test).
        processor.parameters.getParameter (ids::filter (1, "_freq"))
            ->setValueNotifyingHost (processor.parameters.getParameterRange (ids::filter (1, "_freq")).convertTo0to1 (fil1Freq));
        // Author "Me" and category "Other" make this row's author and category keys sort apart
        // from the factory rows' in the sort test.
        processor.setPresetInfo (name, "Me", "", "Other");
        json document;
        processor.stateToJson (document);
        const auto folder = AppDataFolder::getPresetsFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".json");
        file.replaceWithText (document.dump());
        // The database indexes the file and the model re-queries, so the new row is visible at
        // once.
        database->importPresetFile (file);
        model->refresh();
        return file;
    }

    juce::String presetName() const
    {
        return processor.parameters.state.getChildWithName (ids::string).getProperty (ids::presetName).toString();
    }

    // The raw parameter value, in Hz rather than normalised.
    float fil1Freq() const { return processor.parameters.getRawParameterValue (ids::filter (1, "_freq"))->load(); }
};

int favouriteInDatabase (const juce::String& name)
{
    // A separate connection to the same database file; -1 means no preset of that name exists.
    sqlite3* raw = nullptr;
    sqlite3_open (AppDataFolder::getDatabaseFile().getFullPathName().toRawUTF8(), &raw);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2 (raw, "SELECT FAVOURITE FROM PRESETS WHERE NAME = ?1", -1, &s, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the name before the statement runs.
    sqlite3_bind_text (s, 1, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
    const int result = sqlite3_step (s) == SQLITE_ROW ? sqlite3_column_int (s, 0) : -1;
    sqlite3_finalize (s);
    sqlite3_close (raw);
    return result;
}
} // namespace

TEST (PresetTable, OpensOnTheFactoryPresetsByNameWithNoSortMarkAndSearchesAsYouType)
{
    Browser b;
    // 27 factory presets in name order, and no header column marked for sorting.
    ASSERT_EQ (b.table->getNumRows(), 27);
    EXPECT_EQ (b.names().front(), "Bolero");
    EXPECT_EQ (b.names().back(), "Voice Chamber");
    EXPECT_EQ (b.table->getHeader().getSortColumnId(), 0);

    const int haunted = b.rowOf ("Haunted Mansion");
    EXPECT_EQ (b.model->getCellText (PresetTableModel::nameColumn, haunted), "Haunted Mansion");
    EXPECT_EQ (b.model->getCellText (PresetTableModel::authorColumn, haunted), "Tomas Hult");
    EXPECT_EQ (b.model->getCellText (PresetTableModel::categoryColumn, haunted), "Sync to Track");
    EXPECT_EQ (b.model->getCellText (PresetTableModel::dateColumn, haunted), "2022-08-18 02:13");
    // The icon columns, row -1 and row 27 (one past the end) all yield empty text.
    for (auto [column, row] : { std::pair { PresetTableModel::favouriteColumn, 0 }, { PresetTableModel::deleteColumn, 0 },
                                { PresetTableModel::nameColumn, -1 }, { PresetTableModel::nameColumn, 27 } })
        EXPECT_TRUE (b.model->getCellText (column, row).isEmpty()) << column << " " << row;

    b.model->setSearchText ("noisy");
    // Riser Bandpass and Riser Comb don't contain the search text in their names, so the search
    // looks beyond the name column.
    EXPECT_EQ (b.names(), (std::vector<juce::String> { "Noisy Intentions", "Riser Bandpass", "Riser Comb" }));
    EXPECT_EQ (b.table->getNumRows(), 3);
    b.model->setSearchText ("");
    EXPECT_EQ (b.table->getNumRows(), 27);
}

TEST (PresetTable, ASearchThatDropsTheSelectedRowDeselectsItAndLoadsNothing)
{
    Browser b;
    b.table->selectRow (20);
    const auto loaded = b.presetName();
    ASSERT_EQ (loaded, b.names()[20]);

    // A sentinel name: any later load would overwrite it.
    b.processor.setPresetInfo ("edited", "", "", "");
    b.model->setSearchText ("nothing has this");
    EXPECT_EQ (b.table->getNumRows(), 0);
    EXPECT_EQ (b.table->getSelectedRow(), -1);
    // The selection was cleared without loading anything, so the sentinel remains.
    EXPECT_EQ (b.presetName(), "edited");
}

TEST (PresetTable, EachTextColumnSortsBothWaysThroughItsHeader)
{
    Browser b;
    b.writeUserPreset ("Aardvark"); // author "Me", category "Other", today's date

    struct Case
    {
        int columnId, sortId;
        juce::String (*key) (const PresetRow&);
    };
    // Header column ids map to different sort ids in the model: name 2, author 3, category 7, date
    // 5.
    const Case cases[] = {
        { PresetTableModel::nameColumn, 2, [] (const PresetRow& r) { return r.name; } },
        { PresetTableModel::authorColumn, 3, [] (const PresetRow& r) { return r.author; } },
        { PresetTableModel::categoryColumn, 7, [] (const PresetRow& r) { return r.category; } },
        { PresetTableModel::dateColumn, 5, [] (const PresetRow& r) { return r.date; } },
    };
    for (const auto& c : cases)
        for (bool forwards : { true, false })
        {
            // as a header click does: the header tells the table asynchronously
            b.table->getHeader().setSortColumnId (c.columnId, forwards);
            drainMessages();
            EXPECT_EQ (b.model->getSortColumnId(), c.sortId);
            EXPECT_EQ (b.model->isAscending(), forwards);

            const auto& rows = b.model->getRows();
            ASSERT_EQ (rows.size(), 28u);
            // First and last keys must differ, so a column whose values were all equal can't pass
            // the ordering check by accident.
            EXPECT_NE (c.key (rows.front()), c.key (rows.back())) << c.columnId;
            for (size_t i = 1; i < rows.size(); ++i)
            {
                // Compared as std::string, that is byte by byte.
                const auto x = c.key (rows[i - 1]).toStdString(), y = c.key (rows[i]).toStdString();
                EXPECT_TRUE (forwards ? x <= y : x >= y) << "column " << c.columnId << " row " << i;
            }
        }
}

TEST (PresetTable, AStarMarksAFavouriteThatSurvivesReopening)
{
    Browser b;
    const int row = b.rowOf ("Phaser");
    auto* star = b.iconAt<FavouriteIcon> (row, PresetTableModel::favouriteColumn);
    ASSERT_NE (star, nullptr);
    EXPECT_FALSE (star->isFavourite());

    // A click in the star's corner toggles it and stores 1 in the database.
    synthetic::click (*star, { 5.0f, 5.0f });
    EXPECT_TRUE (star->isFavourite());
    EXPECT_EQ (favouriteInDatabase ("Phaser"), 1);
    EXPECT_EQ (b.table->getSelectedRow(), -1); // the star takes the click, the row loads nothing

    // Rebuilding the database object, model and table shows the flag was read back from the
    // database file.
    b.open();
    const int again = b.rowOf ("Phaser");
    EXPECT_TRUE (b.model->getRows()[(size_t) again].favourite);
    auto* reopened = b.iconAt<FavouriteIcon> (again, PresetTableModel::favouriteColumn);
    ASSERT_NE (reopened, nullptr);
    EXPECT_TRUE (reopened->isFavourite());

    // favourites only; un-starring keeps the row until the next query
    b.model->setFavouritesOnly (true);
    ASSERT_EQ (b.names(), std::vector<juce::String> { "Phaser" });
    auto* only = b.iconAt<FavouriteIcon> (0, PresetTableModel::favouriteColumn);
    ASSERT_NE (only, nullptr);
    synthetic::click (*only, { 5.0f, 5.0f });
    EXPECT_EQ (favouriteInDatabase ("Phaser"), 0);
    EXPECT_EQ (b.table->getNumRows(), 1);
    // Only the re-query drops the un-starred row.
    b.model->refresh();
    EXPECT_EQ (b.table->getNumRows(), 0);
}

TEST (PresetTable, SelectingARowLoadsThatPresetFromTheResourcesOrItsFile)
{
    Browser b;
    b.writeUserPreset ("Mine", 777.0f);
    b.processor.setPresetInfo ("edited", "", "", "");

    // a factory preset named with spaces comes from "Haunted_Mansion_json"
    b.table->selectRow (b.rowOf ("Haunted Mansion"));
    EXPECT_EQ (b.presetName(), "Haunted Mansion");
    const auto preset = findFactoryPreset ("Haunted Mansion_json");
    const auto expected = StateDocument::parseText (preset.data, (size_t) preset.size);
    ASSERT_TRUE (expected.has_value());
    json now;
    b.processor.stateToJson (now);
    // Every audio parameter stored in the resource must be in force within 1e-4.
    for (const auto& [id, value] : expected->at ("audio_params").items())
        EXPECT_NEAR (now.at ("audio_params").at (id).get<double>(), value.get<double>(), 1.0e-4) << id;

    b.table->selectRow (b.rowOf ("Mine"));
    EXPECT_EQ (b.presetName(), "Mine");
    // Mine was saved with filter 1 at 777 Hz; the raw value is compared within half a hertz.
    EXPECT_NEAR (b.fil1Freq(), 777.0f, 0.5f);
}

TEST (PresetTable, ADamagedOrMissingPresetLoadsNothingAndThrowsNothing)
{
    Browser b;
    const auto damaged = b.writeUserPreset ("Damaged");
    const auto gone = b.writeUserPreset ("Gone");
    // Truncated JSON: the audio_params value is cut off.
    damaged.replaceWithText ("{\"version\": {\"preset_version\": 1}, \"audio_params\": ");
    gone.deleteFile();
    b.processor.setPresetInfo ("edited", "", "", "");

    for (const char* name : { "Damaged", "Gone" })
    {
        const int row = b.rowOf (name);
        ASSERT_GE (row, 0) << name;
        EXPECT_NO_THROW (b.table->selectRow (row)) << name;
        EXPECT_EQ (b.presetName(), "edited") << name;
    }
    // Row indices outside the table load nothing and throw nothing.
    EXPECT_NO_THROW (b.model->loadRow (-1));
    EXPECT_NO_THROW (b.model->loadRow (1000));
    EXPECT_EQ (b.presetName(), "edited");
}

TEST (PresetTable, DeleteAsksThenPrunesAndRefreshesWhateverTheAnswer)
{
    Browser b;
    const auto file = b.writeUserPreset ("Aardvark"); // first by name, so a factory row takes its place
    ASSERT_EQ (b.rowOf ("Aardvark"), 0);
    EXPECT_EQ (b.iconAt<DeleteIcon> (1, PresetTableModel::deleteColumn), nullptr); // factory rows have no cross
    // A factory preset is loaded before deleting, so the test can check its mark survives the
    // refresh.
    b.table->selectRow (3);
    const auto loaded = b.presetName();

    // Cancel: the file and the row stay, the mark stays on the preset in force
    b.dialogs.answerAll = [] (const FakeDialogs::Box&) { return false; };
    auto* cross = b.iconAt<DeleteIcon> (0, PresetTableModel::deleteColumn);
    ASSERT_NE (cross, nullptr);
    synthetic::click (*cross, { 5.0f, 5.0f });
    // Exactly one confirmation box, with these texts.
    auto boxes = b.dialogs.taken();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Delete Preset");
    EXPECT_EQ (boxes[0].text, "Are you sure you want to delete Preset Aardvark?");
    EXPECT_EQ (boxes[0].yes, "OK");
    EXPECT_EQ (boxes[0].no, "Cancel");
    // The selection still marks the row of the loaded preset, found again by its name.
    EXPECT_EQ (b.table->getSelectedRow(), b.rowOf (loaded));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (b.rowOf ("Aardvark"), 0);

    // OK: the refresh hands row 0 to a factory preset and deletes the cross
    // whose click is still running
    b.dialogs.answerAll = [] (const FakeDialogs::Box&) { return true; };
    cross = b.iconAt<DeleteIcon> (0, PresetTableModel::deleteColumn);
    ASSERT_NE (cross, nullptr);
    // Watches the cross so the test can see it destroyed during its own mouseDown.
    juce::Component::SafePointer<DeleteIcon> watch (cross);
    // the press alone: the framework sends no release to a component that died meanwhile
    cross->mouseDown (synthetic::mouseEvent (*cross, { 5.0f, 5.0f }, { 5.0f, 5.0f }, synthetic::leftButton));
    // The answer comes back inside mouseDown: the refresh has destroyed the cross before the call
    // returns.
    EXPECT_EQ (watch.getComponent(), nullptr);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (b.rowOf ("Aardvark"), -1);
    // Back to the 27 factory presets, with no cross at row 0.
    EXPECT_EQ (b.table->getNumRows(), 27);
    EXPECT_EQ (b.iconAt<DeleteIcon> (0, PresetTableModel::deleteColumn), nullptr);
}

TEST (PresetTable, AnAnswerAfterTheBrowserClosedTouchesNothing)
{
    Browser b;
    b.writeUserPreset ("Later");
    // Opens the confirmation box and leaves it unanswered for now.
    b.model->deleteRow (b.rowOf ("Later"));
    ASSERT_EQ (b.dialogs.count(), 1u);
    b.table.reset();
    b.model.reset();
    // The OK given after table and model are destroyed still removes the file.
    b.dialogs.answer (0, true);
    EXPECT_FALSE (AppDataFolder::getPresetsFolder().getChildFile ("Later.json").existsAsFile());
}

TEST (PresetTable, RowTintsFollowTheBrowserColour)
{
    Browser b;
    const auto c = b.model->getBrowserColour();
    struct Case
    {
        int row;
        bool selected;
        juce::Colour expected;
    };
    // Unselected rows 0 and 1 get the browser colour at alphas 38 and 13; a selected row gets each
    // channel scaled by 0.8333333 at alpha 128.
    const Case cases[] = {
        { 0, false, c.withAlpha ((juce::uint8) 38) },
        { 1, false, c.withAlpha ((juce::uint8) 13) },
        { 2, true, juce::Colour ((juce::uint8) (c.getRed() * 0.8333333f), (juce::uint8) (c.getGreen() * 0.8333333f),
                                 (juce::uint8) (c.getBlue() * 0.8333333f), (juce::uint8) 128) },
    };
    for (const auto& k : cases)
    {
        // Paints one 4 x 4 row background and samples an inner pixel.
        const auto image = uitest::render (4, 4, [&] (juce::Graphics& g) { b.model->paintRowBackground (g, k.row, 4, 4, k.selected); });
        const auto p = uitest::pixel (image, 1, 1);
        EXPECT_EQ (p.getAlpha(), k.expected.getAlpha()) << k.row;
        // the image holds premultiplied pixels: compare within rounding
        EXPECT_NEAR (p.getRed(), k.expected.getRed(), 8) << k.row;
        EXPECT_NEAR (p.getBlue(), k.expected.getBlue(), 8) << k.row;
    }
}

TEST (PresetTable, HeaderAndRowsScaleWithTheZoomAndIconColumnsKeepTheirMinimum)
{
    Browser b;
    struct Case
    {
        int step, headerHeight;
    };
    // Header height per zoom step, from 15 px at step 4 up to 46 px at step 12.
    for (const auto& c : { Case { 4, 15 }, Case { 6, 23 }, Case { 8, 30 }, Case { 10, 38 }, Case { 12, 46 } })
    {
        b.zoom.set (c.step);
        const auto bounds = b.zoom.getLayout().getBounds ("PresetList");
        b.table->layOut (b.zoom.getLayout(), bounds);
        EXPECT_EQ (b.table->getBounds(), bounds);
        EXPECT_EQ (b.table->getHeaderHeight(), c.headerHeight) << c.step;
        // Row height is 6.5 % of the list height, truncated to whole pixels.
        EXPECT_EQ (b.table->getRowHeight(), (int) ((float) bounds.getHeight() * 0.065f)) << c.step;

        auto& header = b.table->getHeader();
        EXPECT_GE (header.getColumnWidth (PresetTableModel::favouriteColumn), 30) << c.step;
        EXPECT_GE (header.getColumnWidth (PresetTableModel::deleteColumn), 30) << c.step;
        // the columns fill the width beside the scroll bar, to the framework's rounding
        EXPECT_LE (header.getTotalWidth(), b.table->getVisibleRowWidth()) << c.step;
        EXPECT_GE (header.getTotalWidth(), b.table->getVisibleRowWidth() - 4) << c.step;
        // The name and date columns get equal widths.
        EXPECT_EQ (header.getColumnWidth (PresetTableModel::nameColumn), header.getColumnWidth (PresetTableModel::dateColumn));
    }
    b.zoom.set (4);
    b.table->layOut (b.zoom.getLayout(), b.zoom.getLayout().getBounds ("PresetList"));
    // 3 % of 558 px is 16: held at 30
    EXPECT_EQ (b.table->getHeader().getColumnWidth (PresetTableModel::favouriteColumn), 30);
}

TEST (PresetTable, StarAndCrossAreDrawnFullyOnlyWhenMarkedOrHovered)
{
    const auto colour = juce::Colour (0xff0eceee);
    FavouriteIcon star (colour);
    star.setBounds (0, 0, 40, 40);
    // the centre lies inside the pentagon that non-zero winding fills
    EXPECT_EQ (uitest::pixel (uitest::snapshot (star), 20, 20).getAlpha(), 51);
    star.setFavourite (true);
    const auto full = uitest::snapshot (star);
    EXPECT_EQ (uitest::pixel (full, 20, 20), colour);
    // radius 16 round (20, 20): the top point at y 4, the lower points at y 33
    const auto ink = uitest::inkBounds (full);
    EXPECT_NEAR (ink.getY(), 4, 1);
    EXPECT_NEAR (ink.getBottom(), 33, 1);

    DeleteIcon cross (colour);
    cross.setBounds (0, 0, 60, 40); // a 40 px square in the middle: x 10 to 50
    const auto drawn = uitest::inkBounds (uitest::snapshot (cross));
    EXPECT_NEAR (drawn.getX(), 22 - 2, 2); // inset 12 px, half the 2.8 px stroke beyond
    EXPECT_NEAR (drawn.getRight(), 38 + 2, 2);
    EXPECT_GT (uitest::countColour (uitest::snapshot (cross), colour), 0);
    // Hovering swaps the icon colour for red entirely.
    cross.mouseEnter (synthetic::mouseEvent (cross, { 30, 20 }, { 30, 20 }, {}));
    EXPECT_TRUE (cross.isHovered());
    EXPECT_GT (uitest::countColour (uitest::snapshot (cross), juce::Colours::red), 0);
    EXPECT_EQ (uitest::countColour (uitest::snapshot (cross), colour), 0);
    bool clicked = false;
    cross.onClick = [&] { clicked = true; };
    // A click fires onClick and leaves the cross unhovered.
    synthetic::click (cross, { 30, 20 });
    EXPECT_TRUE (clicked);
    EXPECT_FALSE (cross.isHovered());
}

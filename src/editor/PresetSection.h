#pragma once

#include "CurtainComponent.h"
#include "PresetTable.h"
#include "PresetTableModel.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/TextDisplay.h"
#include "ui/controls/TextLabel.h"
#include "ui/lookandfeel/SearchEditorLAF.h"

namespace brlg
{

// The preset browser: a search field, a favourites-only switch, the table of
// factory and user presets, the name, author and comment of the preset in
// force and a close button. It covers the editor below the top bar and stays
// hidden until the preset name in the top bar is clicked; each time it is
// shown it asks the database again, so files saved or removed meanwhile
// appear. Selecting or clicking a row loads that preset at once. The table
// marks the row of the preset in force, however it was loaded (a row, the
// top bar's arrows, the main menu, a host's state, a save), and no row when
// it is not listed. Message thread only.
class PresetSection : public CurtainComponent
{
public:
    // built after the editor's preset database, whose rows it lists at once
    PresetSection (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~PresetSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void visibilityChanged() override;

    // the preset name, author and comment from the tree's "string" child,
    // and the mark on the preset's row
    void refreshFromState (const juce::ValueTree& state);

    // the parts, for the save panel (which refreshes the table) and for tests
    PresetTableModel& getModel() { return tableModel; }
    PresetTable& getTable() { return table; }
    juce::TextEditor& getSearchField() { return searchField; }
    juce::Button& getCloseButton() { return closeButton; }
    juce::Button& getFavouritesButton() { return favouritesButton; }
    const TextDisplay& getNameDisplay() const { return nameDisplay; }
    const TextDisplay& getAuthorDisplay() const { return authorDisplay; }
    const TextDisplay& getCommentDisplay() const { return commentDisplay; }

private:
    juce::Rectangle<int> fromEditor (juce::Rectangle<int> area);
    void close();
    // marks the row of the preset in force, or none
    void markLoadedPreset (bool scrollToIt);

    TextDisplay nameDisplay { "INIT PATCH" };
    TextDisplay authorDisplay { "TheBrasslodge" };
    TextDisplay commentDisplay { "This is the init preset..." };
    TextLabel titleLabel { "PRESET BROWSER" };
    TextLabel nameLabel { "PRESET NAME" }, authorLabel { "AUTHOR" }, commentLabel { "COMMENT" };
    juce::TextEditor searchField { juce::String() };
    ImgButton closeButton;
    ImgButton favouritesButton;
    PresetTable table;
    PresetTableModel tableModel;
    SearchEditorLAF searchLook;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSection)
};

} // namespace brlg

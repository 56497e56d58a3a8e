/*
 * Builds the preset browser's panel over the curtain: displays for the loaded preset, a search
 * field and a favourites switch that feed the table model, and the table that lists the model's
 * rows. The model's refresh callback reloads the table and marks the loaded row again. A state
 * refresh sets the three displays and marks and scrolls to that row, and showing the panel makes
 * the model refresh. Every area comes from the editor's layout in editor coordinates, and
 * fromEditor turns it into this panel's coordinates.
 */
#include "PresetSection.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

PresetSection::PresetSection (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : CurtainComponent (e, s),
      closeButton (e.getLayout(), "button_close_on_1", "button_close_on_1", "button_close_off_1", "button_close_on_1"),
      favouritesButton (e.getLayout(), "button_favorite_on_up", "button_favorite_on_down", "button_favorite_off_up",
                        "button_favorite_off_down"),
      tableModel (e.getPresetDatabase(), e.getProcessor())
{
    commentDisplay.setMultiLine();
    titleLabel.setTextHeightFactor (0.8333333f);
    for (auto* label : { &nameLabel, &authorLabel, &commentLabel })
        label->setTextHeightFactor (0.625f);

    searchField.setMultiLine (false);
    searchField.setJustification (juce::Justification::centredLeft);
    searchField.setLookAndFeel (&searchLook);

    closeButton.setHoverImage ("button_close_hover");
    favouritesButton.setHoverImage ("button_favorite_hover");
    favouritesButton.setClickingTogglesState (true);

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &nameDisplay, &authorDisplay, &commentDisplay,
                                                             &closeButton, &favouritesButton, &table, &searchField,
                                                             &nameLabel, &authorLabel, &commentLabel })
        addAndMakeVisible (c);

    // A refresh from a search, a sort or the favourites switch marks the loaded row again without
    // scrolling, so the list stays where the user left it.
    tableModel.onRefreshed = [this]
    {
        table.updateContent();
        markLoadedPreset (false);
    };
    tableModel.onClearSelection = [this] { table.deselectAllRows(); };
    table.setModel (&tableModel);
    table.onSortChanged = [this] (int id, bool forwards) { tableModel.setSortOrder (id, forwards); };

    searchField.onTextChange = [this] { tableModel.setSearchText (searchField.getText().toStdString()); };
    favouritesButton.onClick = [this] { tableModel.setFavouritesOnly (favouritesButton.getToggleState()); };
    closeButton.onClick = [this] { close(); };
}

PresetSection::~PresetSection()
{
    // searchLook is declared after the field, so it is destroyed before it, and the field must not
    // keep a pointer to it.
    searchField.setLookAndFeel (nullptr);
    // the model goes first; the table must not ask it anything meanwhile
    table.setModel (nullptr);
}

void PresetSection::close()
{
    editor.closeSavePanel();
    setVisible (false);
}

void PresetSection::visibilityChanged()
{
    // presets saved or deleted while the browser was hidden show up at once
    if (isVisible())
        tableModel.refresh();
}

void PresetSection::refreshFromState (const juce::ValueTree& tree)
{
    const auto strings = tree.getChildWithName (ids::string);
    nameDisplay.setText (strings.getProperty (ids::presetName).toString().toStdString());
    authorDisplay.setText (strings.getProperty (ids::presetAuthor).toString().toStdString());
    commentDisplay.setText (strings.getProperty (ids::presetComment).toString().toStdString());
    // A new state scrolls the table to the preset in force, unlike a plain refresh.
    markLoadedPreset (true);
}

void PresetSection::markLoadedPreset (bool scrollToIt)
{
    table.markRow (tableModel.getLoadedRow(), scrollToIt);
}

juce::Rectangle<int> PresetSection::fromEditor (juce::Rectangle<int> area)
{
    return getLocalArea (&editor, area);
}

void PresetSection::resized()
{
    curtain.setBounds (getLocalBounds());

    const auto& layout = editor.getLayout();
    const auto h = (float) getHeight();

    // The indents scale with the height: at 1000 px they are 14 and 4. They are set, and the field
    // is laid out and redrawn again, only when they change.
    const int left = (int) (h * 0.014f), top = (int) (h * 0.004f);
    if (searchField.getLeftIndent() != left || searchField.getTopIndent() != top)
    {
        searchField.setIndents (left, top);
        searchField.resized();
        searchField.repaint();
    }
    // The font is applied to all text already in the field, at 2.2 % of the height, which is 22 px
    // at 1000 px.
    searchField.applyFontToAllText (getCustomFont().withHeight (h * 0.022f));

    table.layOut (layout, fromEditor (layout.getBounds ("PresetList")));
    // paint draws the background unscaled at the origin, so it is taken already scaled from the
    // layout on each resize.
    background = layout.getScaledImage ("presets_list_background_1");

    closeButton.setBounds (fromEditor (layout.getBounds ("button_close_on_1")));
    favouritesButton.setBounds (fromEditor (layout.getBounds ("button_favorite_on_1")));

    // the fractional elements with their edges on whole pixels
    const auto place = [&] (juce::Component& c, const char* name)
    {
        c.setBounds (fromEditor (layout.getBoundsFloat (name).toNearestIntEdges()));
    };
    place (nameDisplay, "PresetName");
    place (searchField, "PresetSearch");
    place (commentDisplay, "PresetComment");
    place (authorDisplay, "PresetAuthor");
    place (titleLabel, "PresetTitle");

    nameLabel.setBounds (fromEditor (layout.getBounds ("PresetNameLabel")));
    authorLabel.setBounds (fromEditor (layout.getBounds ("PresetAuthorLabel")));
    commentLabel.setBounds (fromEditor (layout.getBounds ("PresetCommentLabel")));
}

void PresetSection::paint (juce::Graphics& g)
{
    // Nothing is drawn when the clip is empty or the layout gave no valid background image.
    if (background.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageAt (background, 0, 0);
}

void PresetSection::updateColours()
{
    CurtainComponent::updateColours();
    for (auto* c : std::initializer_list<ColorThemeComponent*> { &nameDisplay, &authorDisplay, &commentDisplay, &titleLabel,
                                                                 &nameLabel, &authorLabel, &commentLabel, &tableModel,
                                                                 &searchLook })
        c->updateColours();

    auto& theme = ColorThemeManager::getInstance();
    auto& header = table.getHeader();
    // A default juce::Colour is fully transparent, so the header and the list let the panel's
    // background image show through.
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour());
    header.setColour (juce::TableHeaderComponent::textColourId, theme.getColour ("Browser", "Text"));
    // white at 15 % under a hovered or pressed column title
    header.setColour (juce::TableHeaderComponent::highlightColourId, juce::Colour (0x26ffffff));
    table.setColour (juce::ListBox::backgroundColourId, juce::Colour());

    const auto text = theme.getColour ("Main", "Text");
    searchField.setColour (juce::TextEditor::textColourId, text);
    // setColour covers text typed later; applyColourToAllText recolours the text already in the
    // field.
    searchField.applyColourToAllText (text);
    repaint();
}

} // namespace brlg

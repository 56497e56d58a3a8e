#include "SavePresetComponent.h"
#include "QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/Dialogs.h"
#include "storage/MainConfig.h"
#include "storage/PresetFiles.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

namespace
{
// the categories a preset can be filed under; the ids serve the dropdown only
const std::pair<const char*, int> categories[] = {
    { "None", PresetDropdown::noneId }, { "Sync to Track", 100 }, { "Free Running", 200 }, { "Key Retrigger", 300 },
    { "Key Gate", 400 }, { "No Modulation", 500 }, { "Other", 600 },
};
}

SavePresetComponent::SavePresetComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState&, TopBar& bar)
    : editor (e), topBar (bar)
{
    for (auto* c : std::initializer_list<juce::Component*> { &nameEditor, &authorEditor, &commentEditor, &categoryDropdown,
                                                             &saveButton, &cancelButton })
        addAndMakeVisible (c);

    nameEditor.setJustification (juce::Justification::centredLeft);
    authorEditor.setJustification (juce::Justification::centredLeft);

    nameEditor.onTextChange = [this] { validateInputs(); };
    authorEditor.onTextChange = [this] { validateInputs(); };
    for (auto* field : { &nameEditor, &authorEditor, &commentEditor })
    {
        field->onReturnKey = [this] { savePreset(); };
        field->onEscapeKey = [this] { closePanel(); };
        field->setSelectAllWhenFocused (true);
    }
    saveButton.onClick = [this] { savePreset(); };
    cancelButton.onClick = [this] { closePanel(); };

    categoryDropdown.setWrapAround();
    for (const auto& [text, id] : categories)
        categoryDropdown.addItem (text, id);
    categoryDropdown.finishItems();
    categoryDropdown.setSelectedId (PresetDropdown::noneId, juce::dontSendNotification);
    categoryDropdown.setTextHeightFactor (0.45454544f);

    // Return saves rather than starting a new line
    commentEditor.setMultiLine (true, true);

    for (auto* button : { &saveButton, &cancelButton })
    {
        button->setClickingTogglesState (false);
        button->setToggleState (true, juce::dontSendNotification);
    }
    saveButton.setDimmed (true);

    // the last author saved with; its change message (posted, not sent at
    // once) validates the fields
    authorEditor.setText (MainConfig::getInstance().getPresetAuthor(), true);
}

SavePresetComponent::~SavePresetComponent() = default;

PresetFields SavePresetComponent::getFields() const
{
    return { nameEditor.getText(), authorEditor.getText(), commentEditor.getText(), categoryDropdown.getText() };
}

void SavePresetComponent::validateInputs()
{
    // the name rules of the preset files: a name that cannot name a file in
    // the presets folder counts as missing
    saveButton.setDimmed (hasMissingField (getFields()));
    saveButton.repaint();
}

void SavePresetComponent::savePreset()
{
    if (saveButton.isDimmed())
        return;

    const auto fields = getFields();
    // A user preset under a factory preset's name would be written but never
    // listed (the factory row keeps the name), so it could not be found again.
    if (editor.getPresetDatabase().isFactoryPreset (fields.name))
    {
        Dialogs::getInstance().showWarning (notSavedTitle, makeFactoryNameMessage (fields.name), "Ok");
        return;
    }
    const auto folder = getUserPresetFile (fields.name).getParentDirectory();
    // The overwrite question may be answered after the editor closed: the
    // panel and the database are reached through weak references then.
    brlg::savePreset (editor.getProcessor(), editor.getPresetDatabaseHandle(), fields,
                      [panel = juce::Component::SafePointer<SavePresetComponent> (this), name = fields.name,
                       folder] (WriteOutcome outcome)
                      {
                          if (panel == nullptr)
                              return;
                          auto& e = panel->editor;
                          e.getPresetBrowser().getModel().refresh();
                          // A file not written (a read-only presets folder, a full
                          // disk), asked about first or not, is no save: the panel
                          // stays open with what the user typed and says so, since
                          // closing it would look like a save.
                          if (outcome == WriteOutcome::failed)
                          {
                              Dialogs::getInstance().showWarning (notSavedTitle, makeNotSavedMessage (name, folder), "Ok");
                              return;
                          }
                          // the browser's name, author and comment follow the saved preset
                          e.getPresetBrowser().refreshFromState (e.getProcessor().parameters.state);
                          panel->topBar.getPresetSelector().setPresetName (name.toStdString());
                          panel->closePanel();
                      });
}

juce::String SavePresetComponent::makeNotSavedMessage (const juce::String& name, const juce::File& folder)
{
    return "The preset " + name + " could not be written to " + folder.getFullPathName()
           + ". Check that the folder exists and can be written to, then save again.";
}

juce::String SavePresetComponent::makeFactoryNameMessage (const juce::String& name)
{
    return name + " is the name of a factory preset. Choose another name, then save again.";
}

void SavePresetComponent::closePanel()
{
    editor.closeSavePanel();
}

void SavePresetComponent::focusNameEditor()
{
    nameEditor.grabKeyboardFocus();
}

void SavePresetComponent::resized()
{
    const int h = getHeight();
    const auto part = [h] (float f) { return (int) ((float) h * f); };

    auto inner = getLocalBounds().reduced (part (0.04f));
    const int innerWidth = inner.getWidth();
    auto strip = inner.removeFromBottom (part (0.14f));
    const int row = part (0.15f);
    auto name = inner.removeFromTop (row);
    auto author = inner.removeFromTop (row);
    auto category = inner.removeFromTop (row);
    auto comment = inner;
    auto save = strip.removeFromRight ((int) ((float) innerWidth * 0.5f));
    auto cancel = strip;

    const int pad = part (0.02f);
    nameEditor.setBounds (name.reduced (pad));
    authorEditor.setBounds (author.reduced (pad));
    categoryDropdown.setBounds (category.reduced (pad));
    commentEditor.setBounds (comment.reduced (pad));
    saveButton.setBounds (save.reduced (pad));
    cancelButton.setBounds (cancel.reduced (pad));

    const auto font = getCustomFont().withHeight ((float) h * 0.15f * 0.4f);
    for (auto* field : { &nameEditor, &authorEditor, &commentEditor })
        field->applyFontToAllText (font);
}

void SavePresetComponent::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    const auto box = getLocalBounds().toFloat().reduced (0.00075f * h);
    g.setColour (background.withAlpha ((juce::uint8) 0xd9));
    g.fillRoundedRectangle (box, 0.01f * h);
    g.setColour (border);
    g.drawRoundedRectangle (box, 0.01f * h, 0.0015f * h);
}

void SavePresetComponent::updateColours()
{
    saveButton.updateColours();
    cancelButton.updateColours();
    categoryDropdown.updateColours();

    auto& theme = ColorThemeManager::getInstance();
    background = theme.getColour ("Main", "Background");
    border = theme.getColour ("Main", "Borders");

    const auto text = theme.getColour ("Main", "Text");
    // a shade darker than the panel: each channel / 1.3
    const auto fieldBackground = background.darker (0.3f);
    const auto outline = theme.getColour ("DropDowns", "Borders");
    const auto empty = theme.getColour ("Text", "Empty");
    const std::pair<juce::TextEditor*, const char*> fields[] = {
        { &nameEditor, "Preset Name..." }, { &authorEditor, "Author..." }, { &commentEditor, "Comment..." } };
    for (const auto& [field, hint] : fields)
    {
        field->setColour (juce::TextEditor::textColourId, text);
        field->applyColourToAllText (text);
        field->setColour (juce::TextEditor::backgroundColourId, fieldBackground);
        field->setColour (juce::TextEditor::outlineColourId, outline);
        field->setColour (juce::TextEditor::focusedOutlineColourId, outline.brighter (0.01f));
        field->setTextToShowWhenEmpty (hint, empty);
    }
    repaint();
}

} // namespace brlg

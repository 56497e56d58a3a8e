#pragma once

#include "PresetDropdown.h"
#include "storage/PresetSaver.h"
#include "ui/controls/BigTextButton.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg
{

class QuillmarrowEditor;
class TopBar;

// The small dialog in which the user names, describes and saves the current
// sound as a user preset: name, author (the last one saved with), comment,
// category, Save and Cancel. It lies in front of the save-panel curtain,
// which dims the rest of the editor while the panel is open. Save stays
// dimmed, and does nothing, while the name or the author is missing or the
// name cannot name a preset file; Return in any field saves, Escape closes.
// The texts stay while the editor lives. The top bar is built after the
// panel, so the panel keeps a reference to it and reaches its preset
// selector only when saving. Message thread only.
class SavePresetComponent : public juce::Component, public ColorThemeComponent
{
public:
    SavePresetComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, TopBar& topBar);
    ~SavePresetComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // Writes the preset (asking before it replaces a file), indexes it,
    // refreshes the browser, shows the name in the top bar and closes the
    // panel. A preset whose file cannot be written (asked about first or
    // not), or whose name is a factory preset's, leaves the panel open with
    // its texts and brings up a warning instead. Does nothing while Save is
    // dimmed.
    void savePreset();
    // The box such a save brings up.
    static constexpr const char* notSavedTitle = "Preset Not Saved!";
    static juce::String makeNotSavedMessage (const juce::String& name, const juce::File& folder);
    static juce::String makeFactoryNameMessage (const juce::String& name);
    // dims Save while a required field is missing
    void validateInputs();
    // hides the panel, then the editor's save-panel curtain; an open browser stays open
    void closePanel();
    void focusNameEditor();

    // what the fields hold now, the category as the dropdown shows it
    PresetFields getFields() const;

    // the parts, for tests
    juce::TextEditor& getNameEditor() { return nameEditor; }
    juce::TextEditor& getAuthorEditor() { return authorEditor; }
    juce::TextEditor& getCommentEditor() { return commentEditor; }
    PresetDropdown& getCategoryDropdown() { return categoryDropdown; }
    BigTextButton& getSaveButton() { return saveButton; }
    BigTextButton& getCancelButton() { return cancelButton; }

private:
    QuillmarrowEditor& editor;
    TopBar& topBar;
    juce::TextEditor nameEditor { juce::String() }, authorEditor { juce::String() }, commentEditor { juce::String() };
    PresetDropdown categoryDropdown { "Category: " };
    BigTextButton saveButton { "Save" };
    BigTextButton cancelButton { "Cancel" };
    juce::Colour background, border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetComponent)
};

} // namespace brlg

#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg
{

class QuillmarrowEditor;
class TopBar;

// The small dialog in which the user names, describes and saves the current
// sound as a user preset. It lies in front of the save-panel curtain, which
// dims the rest of the editor while the panel is open.
// Stand-in: an opaque panel with a Cancel button; the editors, category and
// saving come later. The top bar is built after the panel, so the panel keeps
// a reference to it and reaches its preset selector only once both exist.
// Message thread only.
class SavePresetComponent : public juce::Component, public ColorThemeComponent
{
public:
    SavePresetComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, TopBar& topBar);
    ~SavePresetComponent() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // hides the panel, then the editor's save-panel curtain
    void closePanel();
    void focusNameEditor() {}

private:
    QuillmarrowEditor& editor;
    juce::AudioProcessorValueTreeState& state;
    TopBar& topBar;
    juce::TextButton cancelButton { "Cancel" };
    juce::Colour background, border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetComponent)
};

} // namespace brlg

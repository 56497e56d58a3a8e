#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <string>

namespace brlg
{

class QuillmarrowEditor;

// The preset selector in the top bar: the current preset's name, which opens
// the preset browser when pressed.
// Stand-in: the name and the press on it; the arrows either side, their
// hover marks and the glow come with the top bar. Message thread only.
class PatchSelector : public juce::Component, public ColorThemeComponent
{
public:
    PatchSelector (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);

    // any text, also the one shown already
    void setPresetName (const std::string& name);
    const std::string& getPresetName() const { return presetName; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // text colour := "Main"/"Text"
    void updateColours() override;

private:
    QuillmarrowEditor& editor;
    std::string presetName;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchSelector)
};

} // namespace brlg

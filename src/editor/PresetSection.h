#pragma once

#include "CurtainComponent.h"

namespace brlg
{

// The preset browser: search, favourites, the preset table and the current
// preset's name, author and comment. It covers the editor below the top bar
// and stays hidden until the preset name in the top bar is clicked.
// Stand-in: an opaque panel that keeps the preset texts from the state; the
// table and its controls come later. Message thread only.
class PresetSection : public CurtainComponent
{
public:
    PresetSection (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~PresetSection() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // the preset name, author and comment from the tree's "string" child
    void refreshFromState (const juce::ValueTree& state);

    const juce::String& getPresetName() const { return presetName; }

private:
    juce::String presetName { "INIT PATCH" }, presetAuthor { "TheBrasslodge" }, presetComment { "This is the init preset..." };
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSection)
};

} // namespace brlg

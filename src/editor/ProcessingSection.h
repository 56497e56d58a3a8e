#pragma once

#include "FilterComponent.h"
#include "ui/theme/ColorThemeComponent.h"

namespace brlg
{

// The two filter panels side by side. Message thread only.
class ProcessingSection : public juce::Component, public ColorThemeComponent
{
public:
    ProcessingSection (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~ProcessingSection() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    // index 0 (slot 1) or 1 (slot 2)
    FilterComponent& getFilterPanel (int index) { return index == 0 ? filterPanel1 : filterPanel2; }

private:
    QuillmarrowEditor& editor;
    juce::AudioProcessorValueTreeState& state;
    FilterComponent filterPanel1, filterPanel2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingSection)
};

} // namespace brlg

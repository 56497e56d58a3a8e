#pragma once

#include "CurtainComponent.h"
#include "curveeditor/ModulatableKnob.h"
#include <string>

namespace brlg
{

// The panel of one filter slot: type menu, frequency, resonance, formant,
// drive, gain and pan knobs and the slot's power switch.
// Stand-in: the eight modulatable knobs (bound to the slot's parameters,
// registered with the editor in member order and kept in front of the
// curtain, the set shown following the filter type) and a framework toggle
// for the power switch; the type menu, labels and images come later.
// Message thread only.
class FilterComponent : public CurtainComponent
{
public:
    FilterComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, bool firstSlot);
    ~FilterComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    void refreshFromState (juce::AudioProcessorValueTreeState& state);
    void setFilterType (int code);
    void setDimmed (bool dimmed);

    int getFilterType() const { return filterType; }
    bool isDimmed() const { return dimmed; }
    bool isPowerOn() const { return powerButton.getToggleState(); }

private:
    int filterType;
    bool firstSlot;
    std::string typeKey;
    std::string slotNumber;
    ModulatableKnob frequencyA, resonanceA, frequencyB, resonanceB, formantKnob, driveKnob, volumeKnob, panKnob;
    juce::ToggleButton powerButton;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};

} // namespace brlg

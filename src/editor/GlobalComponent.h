#pragma once

#include "CurtainComponent.h"
#include <functional>

namespace brlg
{

// The global section: the dry/wet knob ("MIX") and the global power switch.
// While the power is off its own curtain dims the knob and the editor's
// power-off curtain dims everything else; the switch stays reachable.
// Stand-in: framework slider and toggle button bound to "dry_wet" and
// "enabled"; the real knob, label and image button come later.
// Message thread only.
class GlobalComponent : public CurtainComponent
{
public:
    GlobalComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~GlobalComponent() override;

    // called after every change of the power button's state, by a click as by
    // the host or a preset (through the attachment)
    std::function<void (bool)> onPowerChanged;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    bool isPowerOn() const { return powerButton.getToggleState(); }
    void setPowerOffCurtainVisible (bool visible) { powerOffCurtain.setVisible (visible); }
    bool isPowerOffCurtainVisible() const { return powerOffCurtain.isVisible(); }

private:
    juce::Slider mixKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::ToggleButton powerButton;
    Curtain powerOffCurtain;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> mixAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalComponent)
};

} // namespace brlg

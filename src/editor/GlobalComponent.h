#pragma once

#include "CurtainComponent.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/Knob.h"
#include "ui/controls/TextLabel.h"

#include <functional>
#include <memory>

namespace brlg
{

// The global section: the dry/wet knob ("MIX") and the global power switch.
// While the power is off its own curtain dims the knob and its caption and
// the editor's power-off curtain dims everything else; the switch stays
// reachable in front of both. In modulation-edit mode the section's curtain
// covers all of it. Message thread only.
class GlobalComponent : public CurtainComponent
{
public:
    GlobalComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~GlobalComponent() override;

    // called after every change of the power button's state, by a click as by
    // the host or a preset (through the attachment); the editor installs it
    std::function<void (bool)> onPowerChanged;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    bool isPowerOn() const { return powerButton.getToggleState(); }
    void setPowerOffCurtainVisible (bool visible) { powerOffCurtain.setVisible (visible); }
    bool isPowerOffCurtainVisible() const { return powerOffCurtain.isVisible(); }

    // the controls, for the editor's tests
    Knob& getMixKnob() { return mixKnob; }
    TextLabel& getMixLabel() { return mixLabel; }
    ImgButton& getPowerButton() { return powerButton; }
    Curtain& getPowerOffCurtain() { return powerOffCurtain; }

private:
    Knob mixKnob;
    TextLabel mixLabel { "MIX" };
    ImgButton powerButton;
    Curtain powerOffCurtain;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> mixAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalComponent)
};

} // namespace brlg

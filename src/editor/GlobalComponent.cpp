#include "GlobalComponent.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"

namespace brlg
{

GlobalComponent::GlobalComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : CurtainComponent (e, s)
{
    addAndMakeVisible (mixKnob);
    addAndMakeVisible (powerButton);
    addChildComponent (powerOffCurtain);

    mixAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::dryWet, mixKnob);
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (s, ids::enabled, powerButton);

    // the attachment sets the toggle state with a click notification, so a
    // host or preset change of "enabled" lands here as a click does
    powerButton.setClickingTogglesState (true);
    powerButton.onClick = [this] { if (onPowerChanged) onPowerChanged (powerButton.getToggleState()); };
    // the own curtain only blocks clicks
    powerOffCurtain.onClick = [] {};

    // back to front: knob, own power-off curtain, power button, the base's curtain
    powerOffCurtain.toFront (false);
    powerButton.toFront (false);
    curtain.toFront (false);
}

GlobalComponent::~GlobalComponent() = default;

void GlobalComponent::resized()
{
    powerOffCurtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    powerButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_power_on_3")));
    mixKnob.setBounds (getLocalArea (&editor, layout.getBounds ("DryWet", true)));
    curtain.setBounds (getLocalBounds());
}

void GlobalComponent::updateColours()
{
    CurtainComponent::updateColours();
    powerOffCurtain.updateColours();
}

} // namespace brlg

#include "GlobalComponent.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"

namespace brlg
{

GlobalComponent::GlobalComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : CurtainComponent (e, s),
      mixKnob (e.getLayout(), false),
      // red while off: the whole plug-in passes its input through
      powerButton (e.getLayout(), "button_power_on_up_3", "button_power_on_down_3", "button_power_red_up_3",
                   "button_power_red_down_3")
{
    powerButton.setHoverImage ("button_power_hover_3");

    addAndMakeVisible (mixKnob);
    addAndMakeVisible (mixLabel);
    addAndMakeVisible (powerButton);
    addChildComponent (powerOffCurtain);

    mixAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::dryWet, mixKnob);
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (s, ids::enabled, powerButton);
    mixKnob.setPopupDisplay (&e, 2, "");

    // the attachment sets the toggle state with a click notification, so a
    // host or preset change of "enabled" lands here as a click does
    powerButton.setClickingTogglesState (true);
    powerButton.onClick = [this] { if (onPowerChanged) onPowerChanged (powerButton.getToggleState()); };
    // the own curtain only blocks clicks
    powerOffCurtain.onClick = [] {};

    // back to front: knob, caption, own power-off curtain, power button, the base's curtain
    powerOffCurtain.toFront (false);
    powerButton.toFront (false);
    curtain.toFront (false);
}

GlobalComponent::~GlobalComponent() = default;

void GlobalComponent::resized()
{
    powerOffCurtain.setBounds (getLocalBounds());
    mixKnob.loadStripImage();

    // the section's elements are in editor coordinates
    const auto& layout = editor.getLayout();
    powerButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_power_on_3")));
    mixKnob.setBounds (getLocalArea (&editor, layout.getBounds ("DryWet", true)));
    mixLabel.setBounds (getLocalArea (&editor, layout.getBounds ("DryWetLabel")));

    curtain.setBounds (getLocalBounds());
}

void GlobalComponent::updateColours()
{
    CurtainComponent::updateColours();
    mixKnob.updateColours();
    mixLabel.updateColours();
    powerOffCurtain.updateColours();
}

} // namespace brlg

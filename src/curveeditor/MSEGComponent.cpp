#include "MSEGComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ParameterIds.h"

namespace brlg
{

MSEGComponent::MSEGComponent (QuillmarrowAudioProcessor&, QuillmarrowEditor& e,
                              juce::AudioProcessorValueTreeState& s, std::string n, MSEGCurveModel&,
                              juce::OpenGLContext&, int scaleDestination, int rateDestination)
    : CurtainComponent (e, s),
      number (n),
      rateKnob (rateDestination, e, true),
      beatKnob (rateDestination, e, true),
      scaleKnob (scaleDestination, e, true)
{
    addAndMakeVisible (rateKnob);
    addChildComponent (beatKnob);
    addAndMakeVisible (scaleKnob);

    e.registerModulatableKnob (&scaleKnob);
    e.registerModulatableKnob (&rateKnob);
    e.registerModulatableKnob (&beatKnob);

    rateAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (number, "_rate"), rateKnob);
    beatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (number, "_beat"), beatKnob);
    scaleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (number, "_scale"), scaleKnob);

    // the side bar's knobs stay usable in front of the curtain
    curtain.toFront (false);
    rateKnob.toFront (false);
    beatKnob.toFront (false);
    scaleKnob.toFront (false);

    setCurtainText (hintText);
}

MSEGComponent::~MSEGComponent() = default;

void MSEGComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    const auto toPanel = [this] (juce::Rectangle<int> r) { return getLocalArea (&editor, r); };
    scaleKnob.setBounds (toPanel (layout.getRoundedBounds ("MsegScale", true)));
    rateKnob.setBounds (toPanel (layout.getRoundedBounds ("MsegRate", true)));
    beatKnob.setBounds (rateKnob.getBounds());
}

void MSEGComponent::showCurtain()
{
    CurtainComponent::showCurtain();
}

void MSEGComponent::hideCurtain()
{
    CurtainComponent::hideCurtain();
}

void MSEGComponent::updateColours()
{
    CurtainComponent::updateColours();
}

void MSEGComponent::updateFromState (juce::AudioProcessorValueTreeState&) {}

void MSEGComponent::showModulatable()
{
    rateKnob.updateModulated();
    beatKnob.updateModulated();
    scaleKnob.updateModulated();
    setVisible (true);
}

} // namespace brlg

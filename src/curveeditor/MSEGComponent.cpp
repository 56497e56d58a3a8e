#include "MSEGComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

MSEGComponent::MSEGComponent (QuillmarrowAudioProcessor& p, QuillmarrowEditor& e,
                              juce::AudioProcessorValueTreeState& s, std::string n, MSEGCurveModel& curve,
                              juce::OpenGLContext& context, int scaleDestination, int rateDestination)
    : CurtainComponent (e, s),
      number (n),
      curveEditor (p, e, s, curve, context, n),
      rateKnob (rateDestination, e, true),
      beatKnob (rateDestination, e, true),
      scaleKnob (scaleDestination, e, true)
{
    const int index = number.getIntValue() - 1;
    if (index >= 0 && index < (int) std::size (p.curveEngines))
        curveEditor.setRuntimeDisplay (&p.curveEngines[index]);

    addAndMakeVisible (rateKnob);
    addChildComponent (beatKnob);
    addAndMakeVisible (scaleKnob);
    addAndMakeVisible (curveEditor);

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
    for (auto* knob : { &scaleKnob, &rateKnob, &beatKnob })
        knob->loadStripImage();
    const auto& layout = editor.getLayout();
    const auto toPanel = [this] (juce::Rectangle<int> r) { return getLocalArea (&editor, r); };
    curveEditor.setBounds (toPanel (layout.getBoundsFloat ("MsegEditor").toNearestIntEdges()));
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
    curveEditor.updateColours();
}

void MSEGComponent::updateFromState (juce::AudioProcessorValueTreeState& s)
{
    // stand-in for the polarity choice, which will switch the view itself
    // (a missing or unknown code selects nothing there and changes nothing)
    const int polarity = s.state.getChildWithName (ids::misc).getProperty (juce::Identifier (ids::curve (number, "_bi")), 0);
    if (polarity == Polarity::bipolar || polarity == Polarity::unipolar)
        curveEditor.setBipolar (polarity == Polarity::bipolar);

    curveEditor.layoutPhaseMarkers();
    curveEditor.markDirty();
}

void MSEGComponent::showModulatable()
{
    rateKnob.updateModulated();
    beatKnob.updateModulated();
    scaleKnob.updateModulated();
    setVisible (true);
}

} // namespace brlg

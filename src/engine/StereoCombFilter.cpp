#include "StereoCombFilter.h"

namespace brlg
{

void StereoCombFilter::attach (juce::AudioProcessorValueTreeState&, juce::ValueTree&, const juce::String&) {}

void StereoCombFilter::setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance)
{
    frequencyModulation = frequency;
    resonanceModulation = resonance;
}

void StereoCombFilter::prepare (float) {}
void StereoCombFilter::reset() {}
void StereoCombFilter::process (juce::dsp::AudioBlock<float>&) {}

} // namespace brlg

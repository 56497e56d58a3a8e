#include "VAMultiModeFilter.h"

namespace brlg
{

void VAMultiModeFilter::attach (juce::AudioProcessorValueTreeState&, juce::ValueTree&, const juce::String&) {}

void VAMultiModeFilter::setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance)
{
    frequencyModulation = frequency;
    resonanceModulation = resonance;
}

void VAMultiModeFilter::prepare (float) {}
void VAMultiModeFilter::reset() {}
void VAMultiModeFilter::process (juce::dsp::AudioBlock<float>&) {}

} // namespace brlg

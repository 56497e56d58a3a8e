#include "FilterOutputStage.h"

namespace brlg
{

void FilterOutputStage::attach (juce::AudioProcessorValueTreeState&, const juce::String&) {}

void FilterOutputStage::setModulationBuffers (juce::AudioBuffer<float>* drive, juce::AudioBuffer<float>* volume, juce::AudioBuffer<float>* pan)
{
    driveModulation = drive;
    volumeModulation = volume;
    panModulation = pan;
}

void FilterOutputStage::process (juce::dsp::AudioBlock<float>&) {}

} // namespace brlg

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace brlg
{

// Drive, pan and volume at the end of a slot. Pass-through until it lands.
class FilterOutputStage
{
public:
    void attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number);
    void setModulationBuffers (juce::AudioBuffer<float>* drive, juce::AudioBuffer<float>* volume, juce::AudioBuffer<float>* pan);
    void process (juce::dsp::AudioBlock<float>& block);

private:
    juce::AudioBuffer<float>* driveModulation = nullptr;
    juce::AudioBuffer<float>* volumeModulation = nullptr;
    juce::AudioBuffer<float>* panModulation = nullptr;
};

} // namespace brlg

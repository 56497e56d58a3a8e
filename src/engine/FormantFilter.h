#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace brlg
{

// Vowel filter of a slot (type 200). Pass-through until it lands.
class FormantFilter
{
public:
    void attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number);
    void setModulationBuffer (juce::AudioBuffer<float>* buffer) { formantModulation = buffer; }
    void prepare (float sampleRate);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block);

private:
    juce::AudioBuffer<float>* formantModulation = nullptr;
};

} // namespace brlg

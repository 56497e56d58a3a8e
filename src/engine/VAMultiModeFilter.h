#pragma once

#include "TreeListenerNonParam.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace brlg
{

// 24 dB ladder filter of a slot (low pass, or high pass for type 90).
// Pass-through until the ladder lands.
class VAMultiModeFilter
{
public:
    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree, const juce::String& number);
    void setType (int code) { type = code; }
    void setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance);
    void prepare (float sampleRate);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block);

private:
    TreeListenerNonParam typeListener;
    std::atomic<int> type { 10 };
    juce::AudioBuffer<float>* frequencyModulation = nullptr;
    juce::AudioBuffer<float>* resonanceModulation = nullptr;
};

} // namespace brlg

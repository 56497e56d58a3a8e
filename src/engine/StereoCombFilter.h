#pragma once

#include "TreeListenerNonParam.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace brlg
{

// Feedback comb of a slot (types 220 and 230). Pass-through until it lands.
class StereoCombFilter
{
public:
    virtual ~StereoCombFilter() = default;

    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree, const juce::String& number);
    void setType (int code) { type = code; }
    void setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance);
    void prepare (float sampleRate);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block);

private:
    TreeListenerNonParam typeListener;
    std::atomic<int> type { 220 };
    juce::AudioBuffer<float>* frequencyModulation = nullptr;
    juce::AudioBuffer<float>* resonanceModulation = nullptr;
};

} // namespace brlg

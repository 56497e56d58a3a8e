#pragma once

#include "TreeListenerNonParam.h"
#include "MSEGCurveModel.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <string>

namespace brlg
{

// Runs one curve on the audio thread and writes its modulation signal.
// Until the runtime lands it only keeps its output cleared.
class MSEGEngine
{
public:
    MSEGEngine() = default;

    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& miscTree, std::string number);
    void prepare (float sampleRate, int blockSize);
    void process (juce::dsp::AudioBlock<float>& block, juce::AudioPlayHead* playHead);
    void syncStereoPhase() {}

    int getId() const { return id; }
    void setId (int newId) { id = newId; }
    bool isActive() const { return active.load (std::memory_order_relaxed); }
    void setActive (bool shouldBeActive) { active.store (shouldBeActive, std::memory_order_relaxed); }
    void setCurve (MSEGCurveModel* model) { curve = model; }
    juce::AudioBuffer<float>& getOutput() { return output; }
    void setModulationBuffers (juce::AudioBuffer<float>* scale, juce::AudioBuffer<float>* rate)
    {
        scaleModulation = scale;
        rateModulation = rate;
    }

    // the block's MIDI events, filled by the processor before every process
    juce::MidiBuffer midi;

private:
    int id = 0;
    std::atomic<bool> active { false };
    std::string number;
    MSEGCurveModel* curve = nullptr;
    juce::AudioBuffer<float> output { 2, 0 };
    juce::AudioBuffer<float>* scaleModulation = nullptr;
    juce::AudioBuffer<float>* rateModulation = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MSEGEngine)
};

} // namespace brlg

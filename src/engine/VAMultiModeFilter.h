#pragma once

#include "CutoffRamp.h"
#include "EngineCodes.h"
#include "TreeListenerNonParam.h"
#include "VAOnePoleFilter.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>

namespace brlg
{

// The 24 dB ladder of a filter slot: four trapezoidal one-pole stages per
// channel with global resonance feedback solved without a unit delay, and an
// output mix of the ladder's taps. Type 90 mixes a 24 dB high pass, every
// other type code the 24 dB low pass. The cutoff follows its parameter
// through a linear 10 ms ramp; cutoff and resonance take per-channel
// modulation; coefficients are recomputed once per 32 samples at most, and
// only when cutoff or resonance moved.
class VAMultiModeFilter
{
public:
    static constexpr int controlInterval = 32;

    VAMultiModeFilter() = default;
    ~VAMultiModeFilter();

    // Binds the module to slot number "1" or "2": the frequency, resonance
    // and enabled parameters, and the slot's type key in the "filter" tree.
    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree, const juce::String& number);
    void setType (int code);
    void setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance);
    void prepare (float sampleRate);
    // Clears the ladders' memories; ramp, cutoffs and coefficients stay.
    void reset();
    // One control step at sample index i of the current block.
    void updateControl (int i);
    // Filters channels 0 and 1 of the block in place.
    void process (juce::dsp::AudioBlock<float>& block);

    // Values in use, written by the audio thread for the slot's knobs.
    const std::atomic<float>& getDisplayCutoff (int channel) const { return displayCutoff[channel]; }
    const std::atomic<float>& getDisplayResonance (int channel) const { return displayResonance[channel]; }

    int getType() const { return type.load (std::memory_order_relaxed); }

    // Rational approximation of tan (t), accurate to a few parts in 1e9 up to
    // t = 0.48 pi; used for the bilinear prewarp of the cutoff.
    static double tanApprox (double t) noexcept;

private:
    void computeCoefficients (int channel) noexcept;
    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processChannel (int channel, float* samples, int numSamples) noexcept;

    TreeListenerNonParam typeListener;
    VAOnePoleFilter stages[8];
    std::atomic<int> type { FilterType::lowPass24 };
    std::atomic<float>* frequency = nullptr;
    std::atomic<float>* resonance = nullptr;
    std::atomic<float>* enabled = nullptr;
    CutoffRamp ramp { 20000.0f };
    juce::AudioBuffer<float>* frequencyModulation = nullptr;
    juce::AudioBuffer<float>* resonanceModulation = nullptr;
    float sampleRate = -1.0f;
    float inverseSampleRate = -1.0f;
    float cutoff[2] { 20000.0f, 20000.0f };
    float feedback[2] { 0.0f, 0.0f };
    // written by the type listener too, to force new coefficients
    std::atomic<float> lastCutoff[2] { { -1.0f }, { -1.0f } };
    float lastFeedback[2] { -1.0f, -1.0f };
    std::atomic<float> displayCutoff[2] { { 100000.0f }, { 100000.0f } };
    std::atomic<float> displayResonance[2] { { 0.0f }, { 0.0f } };
    double inputGain[2] { 1.0, 1.0 };
    float mix[5] { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    juce::Identifier typeKey;

    // The tree typeListener is registered with, so it can leave it again.
    juce::ValueTree listenedTree;
    // False until the first control step after prepare: the ramp then starts
    // at the parameter's value instead of sweeping in from a stale one.
    bool rampStarted = false;
    // The enabled switch as the latest control step read it; the samples up
    // to the next step follow the same reading as the coefficients.
    bool controlEnabled = false;

    JUCE_DECLARE_NON_COPYABLE (VAMultiModeFilter)
};

} // namespace brlg

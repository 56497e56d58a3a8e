#pragma once

#include "CutoffRamp.h"
#include "EngineCodes.h"
#include "TreeListenerNonParam.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <cstddef>
#include <vector>

namespace brlg
{

// Feedback comb of a slot: type 220 ("COMB +") recirculates with a positive
// gain, type 230 ("COMB -") with a negative one. Per channel a delay line one
// period of the cutoff long is read with linear interpolation, fed back with
// a gain set by the resonance, and averaged with the input. The cutoff
// follows its parameter through a linear 40 ms ramp; cutoff and resonance
// take per-channel modulation once per 32 samples.
class StereoCombFilter
{
public:
    static constexpr int controlInterval = 32;

    StereoCombFilter() = default;
    virtual ~StereoCombFilter();

    // Binds the module to slot number "1" or "2": the frequency, resonance
    // and enabled parameters, and the slot's type key in the "filter" tree.
    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree, const juce::String& number);
    void setType (int code) noexcept;
    void setModulationBuffers (juce::AudioBuffer<float>* frequency, juce::AudioBuffer<float>* resonance);
    // Allocates and zeroes the delay lines for the rate. Message thread, with
    // the audio stopped.
    void prepare (float sampleRate);
    // Empties the delay lines; audio thread at block start, or audio stopped.
    void reset();
    // Filters channels 0 and 1 of the block in place.
    void process (juce::dsp::AudioBlock<float>& block);

    // Resonance to recirculation gain: 0 gives none, 1 exactly unity, and
    // values beyond 1 (through modulation) fall off again.
    static float feedbackLaw (float r) noexcept { return 1.0f - (r - 1.0f) * (r - 1.0f); }

    // Values in use, written by the audio thread for the slot's knobs: the
    // cutoff that sets the delay, and resonance plus modulation.
    const std::atomic<float>& getDisplayCutoff (int channel) const { return displayCutoff[channel]; }
    const std::atomic<float>& getDisplayFeedback (int channel) const { return displayFeedback[channel]; }

    size_t getDelayLength() const noexcept { return delayLength; }
    int getRampLength() const noexcept { return ramp.getLength(); }
    int getWritePosition() const noexcept { return writePosition; }
    int getType() const noexcept { return type.load (std::memory_order_relaxed); }

private:
    void advanceWritePosition() noexcept;
    void updateControl (int channel, int i) noexcept;
    void clearLines() noexcept;

    TreeListenerNonParam typeListener;
    CutoffRamp ramp { 0.0f };
    juce::AudioBuffer<float>* frequencyModulation = nullptr;
    juce::AudioBuffer<float>* resonanceModulation = nullptr;
    std::atomic<float>* frequency = nullptr;
    std::atomic<float>* resonance = nullptr;
    std::atomic<float>* enabled = nullptr;
    std::atomic<float> displayCutoff[2] { { 0.0f }, { 0.0f } };
    std::atomic<float> displayFeedback[2] { { 0.0f }, { 0.0f } };
    std::vector<float> delayLines[2];
    size_t delayLength = 0;
    int writePosition = 0;
    std::atomic<int> sign { 1 };
    float sampleRate = -1.0f;
    juce::Identifier typeKey;
    std::atomic<int> type { FilterType::combPlus };

    // The tree typeListener is registered with, so it can leave it again.
    juce::ValueTree listenedTree;
    // Set by prepare: the first block after it starts the ramp at the
    // parameter's value instead of sweeping in from a stale one.
    bool rampNeedsStart = true;
    // Delay (samples, at least one) and recirculation gain per channel,
    // valid from the first control step of a block on.
    float delaySamples[2] { 1.0f, 1.0f };
    float feedbackGain[2] { 0.0f, 0.0f };

    JUCE_DECLARE_NON_COPYABLE (StereoCombFilter)
};

} // namespace brlg

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <limits>

namespace brlg
{

// The drive's saturation curve: a [7/6] rational fit of tanh in single
// precision. It follows tanh closely up to |x| = 3.5 (0.99818 there), passes
// 1 near |x| = 5 and then grows slowly (1.0012 at 7, 1.0092 at 10); it is
// deliberately not clamped.
inline float fastTanh (float x) noexcept
{
    const float x2 = x * x;
    const float x4 = x2 * x2;
    const float x6 = x4 * x2;
    return x * (x6 + 378.0f * x4 + 17325.0f * x2 + 135135.0f)
         / (28.0f * x6 + 3150.0f * x4 + 62370.0f * x2 + 135135.0f);
}

// The end of a filter slot: drive (soft saturation), cross-feed pan and
// volume, each with its own modulation destination. Publishes the values it
// uses so the slot's knobs can show their modulated positions.
class FilterOutputStage
{
public:
    static constexpr int controlInterval = 32;

    // Binds the stage to slot number "1" or "2".
    void attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number);
    void setModulationBuffers (juce::AudioBuffer<float>* drive, juce::AudioBuffer<float>* volume, juce::AudioBuffer<float>* pan);
    // Processes channels 0 and 1 of the block in place.
    void process (juce::dsp::AudioBlock<float>& block);

    // Values in use, written by the audio thread for the slot's knobs.
    const std::atomic<float>& getDisplayDrive (int channel) const { return displayDrive[channel]; }
    const std::atomic<float>& getDisplayVolumeDb (int channel) const { return displayVolumeDb[channel]; }
    const std::atomic<float>& getDisplayPan() const { return displayPan; }

private:
    std::atomic<float>* drive = nullptr;
    std::atomic<float>* volume = nullptr;
    std::atomic<float>* pan = nullptr;
    std::atomic<float>* enabled = nullptr;
    juce::AudioBuffer<float>* driveModulation = nullptr;
    juce::AudioBuffer<float>* volumeModulation = nullptr;
    juce::AudioBuffer<float>* panModulation = nullptr;
    // the largest finite float, so the first sample always computes its gain
    float lastVolumeDb[2] { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() };
    float gain[2] { 0.0f, 0.0f };
    std::atomic<float> displayDrive[2] { { 0.0f }, { 0.0f } };
    std::atomic<float> displayVolumeDb[2] { { 0.0f }, { 0.0f } };
    std::atomic<float> displayPan { 0.0f };
};

} // namespace brlg

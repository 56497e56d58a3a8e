#pragma once

#include "BiquadEQ.h"
#include "BiquadHighShelf.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>

namespace brlg
{

// Vowel filter of a slot (type 200). Three resonant peaks (formants) move
// along one control, the formant position, through five vowels (A, I, O, E,
// U). Per channel the peaks run as two banks in series, each bank the average
// of three parallel peaking sections, and a pair of high shelves takes the
// top end back down. Modulation moves the position per channel once per 32
// samples.
class FormantFilter
{
public:
    static constexpr int controlInterval = 32;
    static constexpr int numVowels = 5;
    static constexpr int numFormants = 3;

    FormantFilter();

    // Binds the module to slot number "1" or "2".
    void attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number);
    void setModulationBuffer (juce::AudioBuffer<float>* buffer) { formantModulation = buffer; }
    // Hands the sample rate to every section; memories are kept.
    void prepare (float sampleRate);
    // Clears the memories of all sixteen sections.
    void reset();

    // Frequencies (Hz) and gains (dB) of the three formants at a position
    // between 0 (A) and 1 (U); positions outside are held at the ends.
    void interpolateVowel (float position, float* frequencies, float* gains) const noexcept;

    // One control step at sample index i of the current block.
    void updateControl (int i) noexcept;
    // Filters channels 0 and 1 of the block in place.
    void process (juce::dsp::AudioBlock<float>& block);

    // The position in use per channel (parameter plus modulation, before it
    // is held to 0..1), written by the audio thread for the formant knob.
    const std::atomic<float>& getDisplayPosition (int channel) const { return displayPosition[channel]; }

private:
#if defined(__SSE2__)
    // Filters samples start to end of both channels with one control setting.
    void processPairs (float* left, float* right, int start, int end) noexcept;
#endif

    std::atomic<float>* formant = nullptr;
    std::atomic<float>* enabled = nullptr;
    std::atomic<float> displayPosition[2] { { 0.0f }, { 0.0f } };
    juce::AudioBuffer<float>* formantModulation = nullptr;
    // frequency (Hz) and gain (dB) of each formant per vowel
    float vowelTable[numVowels][numFormants][2];
    // [formant][channel][stage]: stage 0 is the first bank, stage 1 the second
    BiquadEQ peaks[numFormants][2][2];
    // [channel][stage]: channel 0's shelves compute and pass their design on
    // to channel 1's
    BiquadHighShelf shelves[2][2];

    JUCE_DECLARE_NON_COPYABLE (FormantFilter)
};

} // namespace brlg

/*
 * Sets up one filter slot's surroundings so a benchmark can time a filter plus the slot's output
 * stage on a fixed stereo noise block. The constructor clears the six modulation buffers and, when
 * modulated, fills frequency, resonance and formant with a sine. It then sets slot 1's cutoff,
 * resonance and formant, and wires the output stage to drive, volume and pan. A caller attaches
 * its own filter to parameters, filterTree and the modulation buffers, then calls run.
 */
#pragma once

// One filter slot's surroundings for the benchmarks: the real parameters, the
// "filter" tree, the slot's modulation buffers, its output stage and a block
// of noise, at 48 kHz with 512-sample blocks.
#include "support/ParameterHolder.h"
#include "support/TestSignals.h"
#include "engine/FilterOutputStage.h"
#include "engine/ParameterLayout.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

namespace slotbench
{
constexpr int blockSize = 512;
constexpr float sampleRate = 48000.0f;

// The parameters, the "filter" tree and the slot's modulation buffers.
struct SlotRig
{
    ParameterHolder holder;
    juce::AudioProcessorValueTreeState parameters { holder, nullptr, "Quillmarrow", brlg::createParameterLayout() };
    juce::ValueTree filterTree { "filter" };
    juce::AudioBuffer<float> frequency { 2, blockSize }, resonance { 2, blockSize }, formant { 2, blockSize },
                             drive { 2, blockSize }, volume { 2, blockSize }, pan { 2, blockSize };
    brlg::FilterOutputStage stage;
    juce::AudioBuffer<float> input { 2, blockSize }, buffer { 2, blockSize };

    explicit SlotRig (bool modulated)
    {
        for (auto* b : { &frequency, &resonance, &formant, &drive, &volume, &pan })
            b->clear();
        if (modulated)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    // The phase steps 0.01 rad per sample, and channel 1 is offset by 100 samples
                    // (1 rad), so the two channels differ.
                    const float s = std::sin (0.01f * (float) (i + 100 * ch));
                    frequency.setSample (ch, i, 0.05f * s);
                    resonance.setSample (ch, i, 0.2f * s);
                    formant.setSample (ch, i, 0.4f * s);
                }

        setPlain ("fil1_freq", 440.0f);
        setPlain ("fil1_res", 0.7f);
        setPlain ("fil1_formant", 0.4f);
        stage.attach (parameters, "1");
        stage.setModulationBuffers (&drive, &volume, &pan);

        input = qmtest::noise (blockSize, 42, 0.5f);
    }

    void setPlain (const char* id, float value) { qmtest::setPlain (parameters, id, value); }

    template <typename Filter>
    void run (benchmark::State& state, Filter& filter)
    {
        for (auto _ : state)
        {
            // Every iteration starts from the same noise, so only the filter's and stage's
            // internal state carries over between passes.
            buffer.makeCopyOf (input, true);
            juce::dsp::AudioBlock<float> block (buffer);
            filter.process (block);
            stage.process (block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        // Items count sample frames, so 1000 iterations report 512000.
        state.SetItemsProcessed (state.iterations() * blockSize);
    }
};
} // namespace slotbench

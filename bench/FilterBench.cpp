// One filter slot's ladder plus output stage against the framework's own
// 24 dB ladder, on the same 512-sample stereo block at 48 kHz. Items are
// sample frames, so the report reads in samples per second.
#include "support/ParameterHolder.h"
#include "engine/FilterOutputStage.h"
#include "engine/ParameterLayout.h"
#include "engine/VAMultiModeFilter.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> b (2, blockSize);
    juce::Random r (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            b.setSample (ch, i, 0.5f * (2.0f * r.nextFloat() - 1.0f));
    return b;
}

void setPlain (juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
{
    auto* p = parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Argument: drive in percent (0 leaves the saturation out, as the default
// patch does).
void LadderSlot (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    ParameterHolder holder;
    juce::AudioProcessorValueTreeState parameters (holder, nullptr, "Quillmarrow", brlg::createParameterLayout());
    juce::ValueTree filterTree ("filter");
    filterTree.setProperty ("fil1_type", 10, nullptr);
    setPlain (parameters, "fil1_freq", 1000.0f);
    setPlain (parameters, "fil1_res", 0.5f);
    setPlain (parameters, "fil1_drive", (float) state.range (0) / 100.0f);

    juce::AudioBuffer<float> modulation[5];
    for (auto& m : modulation)
    {
        m.setSize (2, blockSize);
        m.clear();
    }

    brlg::VAMultiModeFilter filter;
    brlg::FilterOutputStage stage;
    filter.attach (parameters, filterTree, "1");
    filter.setModulationBuffers (&modulation[0], &modulation[1]);
    filter.prepare ((float) sampleRate);
    stage.attach (parameters, "1");
    stage.setModulationBuffers (&modulation[2], &modulation[3], &modulation[4]);

    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        filter.process (block);
        stage.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (LadderSlot)->Arg (0)->Arg (50);

void StockLadderFilter (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::dsp::LadderFilter<float> ladder;
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
    ladder.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    ladder.setCutoffFrequencyHz (1000.0f);
    ladder.setResonance (0.5f);
    ladder.setDrive (1.0f);

    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (StockLadderFilter);
} // namespace

BENCHMARK_MAIN();

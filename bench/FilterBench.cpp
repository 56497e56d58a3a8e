// One filter slot's ladder plus output stage against the framework's own
// 24 dB ladder, on the same 512-sample stereo block at 48 kHz. Items are
// sample frames, so the report reads in samples per second.
#include "SlotRig.h"
#include "engine/EngineCodes.h"
#include "engine/VAMultiModeFilter.h"

namespace
{
using namespace slotbench;

// Argument: drive in percent (0 leaves the saturation out, as the default
// patch does).
void LadderSlot (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    SlotRig rig (false);
    rig.filterTree.setProperty ("fil1_type", brlg::FilterType::lowPass24, nullptr);
    rig.setPlain ("fil1_freq", 1000.0f);
    rig.setPlain ("fil1_res", 0.5f);
    rig.setPlain ("fil1_drive", (float) state.range (0) / 100.0f);

    brlg::VAMultiModeFilter filter;
    filter.attach (rig.parameters, rig.filterTree, "1");
    filter.setModulationBuffers (&rig.frequency, &rig.resonance);
    filter.prepare (sampleRate);
    rig.run (state, filter);
}
BENCHMARK (LadderSlot)->Arg (0)->Arg (50);

void StockLadderFilter (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::dsp::LadderFilter<float> ladder;
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
    ladder.prepare ({ (double) sampleRate, (juce::uint32) blockSize, 2 });
    ladder.setCutoffFrequencyHz (1000.0f);
    ladder.setResonance (0.5f);
    ladder.setDrive (1.0f);

    // the same noise block as the slot gets
    const SlotRig rig (false);
    const auto& input = rig.input;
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

// The whole processor at 48 kHz with 512-sample blocks, beside a baseline of
// the framework's own parts doing the least a two-slot filter must do: two
// 24 dB ladders, a gain and a pan on the same block, in the same run.
//
// Counters:
//   rt_factor  seconds of audio per second of CPU on one core (printed with
//              a "/s" suffix, as the library shows every rate)
//   per_sample CPU time per stereo sample frame (the "n" suffix is ns)
#include "support/PlayingHead.h"
#include "support/TestSignals.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <memory>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
namespace FilterType = brlg::FilterType;
namespace ModDest = brlg::ModDest;
namespace ModSource = brlg::ModSource;
namespace RoutingMode = brlg::RoutingMode;
namespace RunMode = brlg::RunMode;
namespace TimeMode = brlg::TimeMode;

void addRateCounters (benchmark::State& state, int blocksPerIteration = 1)
{
    const auto frames = static_cast<double> (state.iterations()) * blockSize * blocksPerIteration;
    state.counters["rt_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
    state.counters["per_sample"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (static_cast<int64_t> (frames));
}

juce::AudioBuffer<float> noiseBlock (float level, int seed = 42)
{
    return qmtest::noise (blockSize, seed, level);
}

// One processor with a playing transport, prepared for 48 kHz / 512.
struct Instance
{
    Instance()
    {
        processor->setPlayHead (&head);
        processor->prepareToPlay (sampleRate, blockSize);
        // both slots audible and doing something: a resonant low pass into a
        // gentler high pass, a little drive, pan and gain
        set ("fil1_freq", 1200.0f);
        set ("fil1_res", 0.5f);
        set ("fil2_freq", 150.0f);
        set ("fil2_res", 0.3f);
        set ("fil1_vol", -3.0f);
        set ("fil2_pan", 0.2f);
    }

    void set (const juce::String& id, float plain) { qmtest::setPlain (processor->parameters, id, plain); }

    void misc (const juce::String& key, int value) { processor->miscTree.setProperty (juce::Identifier (key), value, nullptr); }

    void types (int code1, int code2)
    {
        processor->filterTree.setProperty ("fil1_type", code1, nullptr);
        processor->filterTree.setProperty ("fil2_type", code2, nullptr);
    }

    // Every curve runs and each modulates several destinations, the stereo
    // source one more: filter, output stage, curve rate and scale, and the mix.
    void modulateEverything()
    {
        auto& m = processor->modulationManager;
        m.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.4f);
        m.addModulation (ModSource::curve1, ModDest::filter2Res, 0.2f);
        m.addModulation (ModSource::curve1, ModDest::curve2Rate, 0.1f);
        m.addModulation (ModSource::curve2, ModDest::filter2Freq, 0.3f);
        m.addModulation (ModSource::curve2, ModDest::filter1Res, 0.2f);
        m.addModulation (ModSource::curve2, ModDest::filter1Formant, 0.5f);
        m.addModulation (ModSource::curve3, ModDest::filter1Pan, 0.5f);
        m.addModulation (ModSource::curve3, ModDest::filter2Vol, -0.1f);
        m.addModulation (ModSource::curve3, ModDest::filter2Formant, 0.4f);
        m.addModulation (ModSource::curve4, ModDest::filter1Drive, 0.3f);
        m.addModulation (ModSource::curve4, ModDest::curve3Scale, 0.2f);
        m.addModulation (ModSource::curve4, ModDest::dryWet, -0.2f);
        m.addModulation (ModSource::stereo, ModDest::filter2Freq, 0.05f);
        for (int n = 1; n <= 4; ++n)
            set (brlg::ids::curve (n, "_beat"), static_cast<float> (9 + n));
    }

    std::unique_ptr<brlg::QuillmarrowAudioProcessor> processor = std::make_unique<brlg::QuillmarrowAudioProcessor>();
    PlayingHead head;
    juce::MidiBuffer midi;
};

// Bit-identity check for changes that must not move the sound: the output
// of the first blocks of a freshly set-up instance, folded into one hash that
// becomes the benchmark's label. Compare the labels before and after a change
// (e.g. --benchmark_min_time=0.01 --benchmark_filter=Processor_); set-ups
// whose curves redraw at random have none.
constexpr int hashedBlocks = 200;

// What a host does between blocks (automation), given the block's number.
using BetweenBlocks = std::function<void (Instance&, int)>;

void labelWithOutputHash (benchmark::State& state, Instance& instance, const juce::AudioBuffer<float>& input,
                          const juce::AudioBuffer<float>* first = nullptr, const BetweenBlocks& between = {})
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto hash = qmtest::hashStart;
    for (int b = 0; b < hashedBlocks; ++b)
    {
        if (between)
            between (instance, b);
        buffer.makeCopyOf (b == 0 && first != nullptr ? *first : input, true);
        instance.processor->processBlock (buffer, instance.midi);
        instance.head.advance (blockSize);
        hash = qmtest::hashSamples (buffer, hash);
    }
    state.SetLabel ("output " + juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16).toStdString());
}

// Runs one block per iteration on a fresh copy of the same noise, after the
// output hash (when the set-up is deterministic).
void runBlocks (benchmark::State& state, Instance& instance, bool deterministic = true, const BetweenBlocks& between = {})
{
    const auto input = noiseBlock (0.5f);
    if (deterministic)
        labelWithOutputHash (state, instance, input, nullptr, between);
    juce::AudioBuffer<float> buffer (2, blockSize);
    int block = 0;
    for (auto _ : state)
    {
        if (between)
            between (instance, block++);
        buffer.makeCopyOf (input, true);
        instance.processor->processBlock (buffer, instance.midi);
        instance.head.advance (blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    addRateCounters (state);
}

// Two stock 24 dB ladders in series, then a gain and a linear pan.
void Baseline (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 2 };
    juce::dsp::LadderFilter<float> ladders[2];
    for (auto& ladder : ladders)
    {
        ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
        ladder.prepare (spec);
        ladder.setCutoffFrequencyHz (1200.0f);
        ladder.setResonance (0.5f);
        ladder.setDrive (1.0f);
    }
    juce::dsp::Gain<float> gain;
    gain.prepare (spec);
    gain.setGainDecibels (-3.0f);
    juce::dsp::Panner<float> panner;
    panner.setRule (juce::dsp::PannerRule::linear);
    panner.prepare (spec);
    panner.setPan (0.2f);

    const auto input = noiseBlock (0.5f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        const juce::dsp::ProcessContextReplacing<float> context (block);
        ladders[0].process (context);
        ladders[1].process (context);
        gain.process (context);
        panner.process (context);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    addRateCounters (state);
}
BENCHMARK (Baseline);

// (a) both slots on (24 dB low pass into 24 dB high pass), no modulation.
void Processor_NoModulation (benchmark::State& state)
{
    Instance instance;
    runBlocks (state, instance);
}
BENCHMARK (Processor_NoModulation);

// (b) every curve running and modulating, both slots of the given type.
void Processor_Modulated (benchmark::State& state)
{
    Instance instance;
    const auto code = static_cast<int> (state.range (0));
    instance.types (code, code);
    instance.modulateEverything();
    runBlocks (state, instance);
}
// every code of the type menu, ten apart from the 24 dB low pass to the last all pass
BENCHMARK (Processor_Modulated)->ArgName ("type")->DenseRange (FilterType::lowPass24, FilterType::allPass1, 10)
    ->Arg (FilterType::formant)->Arg (FilterType::combPlus)->Arg (FilterType::combMinus);

// (b') the host automating both cutoffs, a new value every block: the
// cutoff ramps never rest and the coefficients follow them.
void Processor_Automated (benchmark::State& state)
{
    Instance instance;
    const auto code = static_cast<int> (state.range (0));
    instance.types (code, code);
    runBlocks (state, instance, true, [] (Instance& in, int block)
    {
        const float phase = static_cast<float> (block % 64) / 64.0f;
        in.set ("fil1_freq", 200.0f + 4000.0f * phase);
        in.set ("fil2_freq", 100.0f + 2000.0f * (1.0f - phase));
    });
}
BENCHMARK (Processor_Automated)->ArgName ("type")->Arg (FilterType::lowPass24)->Arg (FilterType::combPlus);

// (c) the heaviest set-up found: everything of (b) and, on top, parallel
// routing (both slots see the whole input), a ladder beside a comb, both
// saturating, every curve redrawn at random on each of its (fast) cycles,
// curve rates in hertz pushed to the top by modulation, the stereo source
// splitting every destination, and a MIDI note on and off in every block.
void Processor_WorstCase (benchmark::State& state)
{
    Instance instance;
    instance.types (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
    instance.modulateEverything();
    instance.misc ("routing", RoutingMode::parallel);
    instance.set ("fil1_drive", 0.6f);
    instance.set ("fil2_drive", 1.0f);
    instance.set ("dry_wet", 0.7f);
    auto& m = instance.processor->modulationManager;
    for (int n = 1; n <= 4; ++n)
    {
        instance.misc (brlg::ids::curve (n, "_timemode"), TimeMode::hertz);
        instance.misc (brlg::ids::curve (n, "_run"), RunMode::keyTrig);
        instance.set (brlg::ids::curve (n, "_rate"), 50.0f);
        instance.set (brlg::ids::curve (n, "_rand"), 1.0f);
        instance.set (brlg::ids::curve (n, "_grid_x"), 32.0f);
        instance.set (brlg::ids::curve (n, "_grid_y"), 24.0f);
        instance.set (brlg::ids::curve (n, "_smooth"), 10.0f);
    }
    m.addModulation (ModSource::curve1, ModDest::curve1Rate, 0.9f);
    m.addModulation (ModSource::curve2, ModDest::curve4Rate, 0.9f);
    m.addModulation (ModSource::curve3, ModDest::curve3Rate, 0.9f);
    m.addModulation (ModSource::curve4, ModDest::curve2Rate, 0.9f);
    for (const int destination : { ModDest::filter1Freq, ModDest::filter1Res, ModDest::filter1Drive, ModDest::filter1Vol,
                                   ModDest::filter1Pan, ModDest::filter1Formant, ModDest::filter2Res, ModDest::filter2Drive,
                                   ModDest::filter2Vol, ModDest::filter2Pan, ModDest::filter2Formant, ModDest::dryWet })
        m.addModulation (ModSource::stereo, destination, 0.05f);

    instance.midi.ensureSize (256);
    instance.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 7);
    instance.midi.addEvent (juce::MidiMessage::noteOff (1, 60), 300);
    // every curve redraws at random: no output hash
    runBlocks (state, instance, false);
}
BENCHMARK (Processor_WorstCase)->ArgNames ({ "type1", "type2" })
    ->Args ({ FilterType::lowPass24, FilterType::combPlus })->Args ({ FilterType::combPlus, FilterType::combMinus })
    ->Args ({ FilterType::formant, FilterType::lowPass24 })->Args ({ FilterType::formant, FilterType::combPlus })
    ->Args ({ FilterType::highPass24, FilterType::formant });

// Denormals: per-block cost of the tail after loud input must match the cost
// of steady noise. One iteration is a loud block and then a second of blocks:
// silence (range 1 = 0), in which resonant tails ring down through the
// subnormal range, or more noise (range 1 = 1). Both slots of the given type
// with high resonance, so the tails are as long as they get.
void Processor_AfterLoud (benchmark::State& state)
{
    Instance instance;
    const auto code = static_cast<int> (state.range (0));
    instance.types (code, code);
    instance.set ("fil1_res", 0.95f);
    instance.set ("fil2_res", 0.95f);
    instance.set ("fil2_freq", 400.0f);

    constexpr int blocksPerSecond = static_cast<int> (sampleRate) / blockSize;
    const auto loud = noiseBlock (1.0f, 7);
    const auto noise = noiseBlock (0.5f);
    const bool silence = state.range (1) == 0;
    auto quiet = noise;
    if (silence)
        quiet.clear();
    labelWithOutputHash (state, instance, quiet, &loud);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (loud, true);
        instance.processor->processBlock (buffer, instance.midi);
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            if (silence)
                buffer.clear();
            else
                buffer.makeCopyOf (noise, true);
            instance.processor->processBlock (buffer, instance.midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        benchmark::ClobberMemory();
    }
    addRateCounters (state, blocksPerSecond + 1);
}
BENCHMARK (Processor_AfterLoud)->ArgNames ({ "type", "noise" })
    ->ArgsProduct ({ { FilterType::lowPass24, FilterType::highPass24, FilterType::formant, FilterType::combPlus }, { 0, 1 } });
} // namespace

#include "support/ParameterHolder.h"
#include "support/TestSignals.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterLayout.h"
#include "engine/VAMultiModeFilter.h"
#include <gtest/gtest.h>
#include <cmath>

using brlg::VAMultiModeFilter;
namespace FilterType = brlg::FilterType;
using qmtest::bitIdentical;
using qmtest::noise;
using qmtest::rms;
using qmtest::sine;

namespace
{
// One slot's VA filter bound to the real parameters of slot 1 and to its
// own modulation buffers.
struct LadderFixture
{
    explicit LadderFixture (float sampleRate = 48000.0f, int blockSize = 512)
        : frequencyModulation (2, blockSize), resonanceModulation (2, blockSize)
    {
        frequencyModulation.clear();
        resonanceModulation.clear();
        filterTree.setProperty ("fil1_type", FilterType::lowPass24, nullptr);
        filter.attach (parameters, filterTree, "1");
        filter.setModulationBuffers (&frequencyModulation, &resonanceModulation);
        filter.prepare (sampleRate);
    }

    void set (const char* id, float plain) { qmtest::setPlain (parameters, id, plain); }

    void setType (int code) { filterTree.setProperty ("fil1_type", code, nullptr); }

    void process (juce::AudioBuffer<float>& buffer, int blockSize = 512)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::dsp::AudioBlock<float> block (buffer);
            auto sub = block.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start));
            filter.process (sub);
        }
    }

    ParameterHolder holder;
    juce::AudioProcessorValueTreeState parameters { holder, nullptr, "Quillmarrow", brlg::createParameterLayout() };
    juce::ValueTree filterTree { "filter" };
    juce::AudioBuffer<float> frequencyModulation, resonanceModulation;
    VAMultiModeFilter filter;
};

juce::AudioBuffer<float> constant (float value, int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, numSamples);
    return b;
}
} // namespace

// Steady-state gain of the ladder: at the cutoff every stage contributes
// 1/sqrt(2) (the prewarp puts the bilinear response exactly there), so the
// low pass sits at 1/4; resonance k = 2 lifts the cutoff to 1/2 and pulls
// DC down to 1 / (1 + k).
TEST (VAMultiModeFilter, SteadyStateGains)
{
    struct Case { int type; float cutoff; float resonance; float signalHz; double expected; double tolerance; };
    const Case cases[] {
        { FilterType::lowPass24, 1000.0f, 0.0f, 1000.0f, 0.25, 0.0025 },
        { FilterType::lowPass24, 1000.0f, 0.5f, 1000.0f, 0.5, 0.005 },
        { FilterType::lowPass24, 1000.0f, 0.0f, 0.0f, 1.0, 1.0e-4 },
        { FilterType::lowPass24, 1000.0f, 0.5f, 0.0f, 1.0 / 3.0, 1.0e-4 },
        { FilterType::highPass24, 1000.0f, 0.0f, 0.0f, 0.0, 1.0e-4 },
        { FilterType::highPass24, 1000.0f, 0.0f, 1000.0f, 0.25, 0.0025 },
        // a high pass at the bottom of the range leaves the audio band alone
        { FilterType::highPass24, 20.0f, 0.0f, 1000.0f, 1.0, 0.001 },
    };

    for (const auto& c : cases)
    {
        LadderFixture f;
        f.setType (c.type);
        f.set ("fil1_freq", c.cutoff);
        f.set ("fil1_res", c.resonance);

        const int n = 48000;
        auto buffer = c.signalHz > 0.0f ? sine (c.signalHz, 48000.0f, n) : constant (1.0f, n);
        const auto input = buffer;
        f.process (buffer);

        // the last 4800 samples: 100 whole periods of 1 kHz
        for (int ch = 0; ch < 2; ++ch)
        {
            const double ratio = rms (buffer, ch, n - 4800, 4800) / rms (input, ch, n - 4800, 4800);
            EXPECT_NEAR (ratio, c.expected, c.tolerance)
                << "type " << c.type << " cutoff " << c.cutoff << " res " << c.resonance << " at " << c.signalHz << " Hz";
        }
    }
}

// Only 90 has a mix of its own: every other code is the 24 dB low pass, bit
// for bit, and a type change arrives through the "filter" tree.
TEST (VAMultiModeFilter, OtherTypeCodesSoundLikeTheLowPass)
{
    auto run = [] (int type)
    {
        LadderFixture f;
        f.setType (type);
        f.set ("fil1_freq", 800.0f);
        f.set ("fil1_res", 0.7f);
        auto buffer = noise (4000, 3);
        f.process (buffer, 333);
        EXPECT_EQ (f.filter.getType(), type);
        return buffer;
    };

    const auto lowPass = run (FilterType::lowPass24);
    for (int type : { FilterType::lowPass18, FilterType::highPass12, FilterType::allPass4, FilterType::allPass1, 0 })
        EXPECT_TRUE (bitIdentical (run (type), lowPass)) << "type " << type;
    EXPECT_FALSE (bitIdentical (run (FilterType::highPass24), lowPass));
}

// At 44.1 kHz the ramp is 441 samples, advanced 32 samples per control
// step: a jump from 20000 to 20 Hz moves along the line for 13 steps and
// lands on 20 Hz at the 14th.
TEST (VAMultiModeFilter, CutoffRampsOverTenMilliseconds)
{
    LadderFixture f (44100.0f, 32);
    EXPECT_EQ (f.filter.getDisplayCutoff (0).load(), 100000.0f);
    EXPECT_EQ (f.filter.getDisplayCutoff (1).load(), 100000.0f);

    f.set ("fil1_freq", 20000.0f);
    auto block = constant (0.0f, 32);
    f.process (block);
    // the first block starts at the parameter's value, not somewhere below it
    EXPECT_EQ (f.filter.getDisplayCutoff (0).load(), 20000.0f);

    f.set ("fil1_freq", 20.0f);
    const double step = (20.0 - 20000.0) / 441.0;
    float previous = 20000.0f;
    for (int k = 1; k <= 16; ++k)
    {
        f.process (block);
        const float now = f.filter.getDisplayCutoff (0).load();
        EXPECT_EQ (f.filter.getDisplayCutoff (1).load(), now);
        if (k < 14)
        {
            EXPECT_NEAR (now, 20000.0 + 32.0 * k * step, 0.05) << "control step " << k;
            EXPECT_LT (now, previous);
            EXPECT_GT (now, 20.0f);
        }
        else
        {
            EXPECT_EQ (now, 20.0f) << "control step " << k;
        }
        previous = now;
    }
}

// A fresh prepare starts the ramp at whatever the parameter holds by the
// first block, so a restored or automated cutoff does not sweep in.
TEST (VAMultiModeFilter, FirstBlockAfterPrepareStartsAtTheParameter)
{
    LadderFixture f (48000.0f, 32);
    f.set ("fil1_freq", 20000.0f);
    auto block = constant (0.0f, 32);
    f.process (block);

    f.set ("fil1_freq", 300.0f);
    f.filter.prepare (96000.0f);
    f.process (block);
    EXPECT_NEAR (f.filter.getDisplayCutoff (0).load(), 300.0f, 0.01f);
}

// Modulation is per channel and read at the control step: 0.09375 is an
// octave, 1 unit runs into the 20 kHz limit, and resonance modulation is held
// between 0 and the self-oscillation limit.
TEST (VAMultiModeFilter, PerChannelModulation)
{
    struct Case { float cutoff; float resonance; float frequencyMod; float resonanceMod; float expectedCutoff; float expectedResonance; };
    const Case cases[] {
        { 1000.0f, 0.5f, 0.09375f, 0.0f, 2000.0f, 0.5f },
        { 1000.0f, 0.5f, -0.09375f, 0.25f, 500.0f, 0.75f },
        { 1000.0f, 0.5f, 1.0f, 1.0f, 20000.0f, 1.0f },
        { 1000.0f, 0.5f, -1.0f, -1.0f, 20.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        LadderFixture f (48000.0f, 64);
        f.set ("fil1_freq", c.cutoff);
        f.set ("fil1_res", c.resonance);
        // only the right channel is modulated
        f.frequencyModulation.setSample (1, 0, c.frequencyMod);
        f.resonanceModulation.setSample (1, 0, c.resonanceMod);

        auto block = noise (32, 1);
        f.process (block, 32);

        const float plainCutoff = f.parameters.getRawParameterValue ("fil1_freq")->load();
        EXPECT_EQ (f.filter.getDisplayCutoff (0).load(), plainCutoff);
        EXPECT_NEAR (f.filter.getDisplayResonance (0).load(), c.resonance, 1.0e-6f);
        EXPECT_NEAR (f.filter.getDisplayCutoff (1).load(), c.expectedCutoff, c.expectedCutoff * 1.0e-4f)
            << "modulation " << c.frequencyMod;
        EXPECT_NEAR (f.filter.getDisplayResonance (1).load(), c.expectedResonance, 1.0e-6f)
            << "modulation " << c.resonanceMod;
    }
}

// A switched-off slot leaves the samples alone but keeps its display values
// following the parameters.
TEST (VAMultiModeFilter, SwitchedOffSlotPassesAudioAndKeepsDisplaying)
{
    LadderFixture f;
    f.set ("fil1_enabled", 0.0f);
    f.set ("fil1_freq", 500.0f);
    auto buffer = noise (2048, 9);
    const auto input = buffer;
    f.process (buffer);
    EXPECT_TRUE (bitIdentical (buffer, input));
    EXPECT_NEAR (f.filter.getDisplayCutoff (0).load(), 500.0f, 0.01f);

    // switched back on, it filters with coefficients for the cutoff it now
    // has, exactly like a slot that was on all along
    f.set ("fil1_enabled", 1.0f);
    auto next = noise (2048, 10);
    f.process (next);

    LadderFixture reference;
    reference.set ("fil1_freq", 500.0f);
    auto expected = noise (2048, 10);
    reference.process (expected);
    EXPECT_TRUE (bitIdentical (next, expected));
}

// reset empties the ladders: after it, silence in gives silence out at once.
TEST (VAMultiModeFilter, ResetSilencesTheRinging)
{
    LadderFixture f;
    f.set ("fil1_freq", 400.0f);
    f.set ("fil1_res", 0.95f);
    auto buffer = noise (4096, 5);
    f.process (buffer);

    auto silence = constant (0.0f, 512);
    f.process (silence);
    EXPECT_GT (std::abs (silence.getSample (0, 511)), 1.0e-6f) << "the resonance should still ring";

    f.filter.reset();
    silence.clear();
    f.process (silence);
    EXPECT_EQ (silence.getMagnitude (0, 512), 0.0f);
    // the cutoff is kept
    EXPECT_NEAR (f.filter.getDisplayCutoff (0).load(), 400.0f, 0.01f);
}

// The ladder stays finite at every sample rate, at both ends of the range
// and up to self-oscillation, including rates where 20 kHz lies above half
// the sample rate.
TEST (VAMultiModeFilter, StableAtEverySampleRate)
{
    for (float rate : { 22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f })
        for (float cutoff : { 20.0f, 20000.0f })
            for (float resonance : { 0.0f, 1.0f })
                for (int type : { FilterType::lowPass24, FilterType::highPass24 })
                {
                    LadderFixture f (rate);
                    f.setType (type);
                    f.set ("fil1_freq", cutoff);
                    f.set ("fil1_res", resonance);
                    auto buffer = noise ((int) rate * 2, 11);
                    f.process (buffer);
                    float peak = 0.0f;
                    bool finite = true;
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                        {
                            finite = finite && std::isfinite (buffer.getSample (ch, i));
                            peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
                        }
                    EXPECT_TRUE (finite) << rate << " Hz, cutoff " << cutoff << ", res " << resonance << ", type " << type;
                    EXPECT_LT (peak, 1000.0f) << rate << " Hz, cutoff " << cutoff << ", res " << resonance << ", type " << type;
                }
}

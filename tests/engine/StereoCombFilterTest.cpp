#include "engine/EngineCodes.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "engine/StereoCombFilter.h"
#include "support/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using brlg::QuillmarrowAudioProcessor;
using brlg::StereoCombFilter;
using qmtest::setPlain;
namespace FilterType = brlg::FilterType;

namespace
{
// A comb bound to slot 1 of a processor's parameters, with modulation
// buffers of its own that a test can fill.
struct CombRig
{
    static constexpr int blockSize = 64;

    QuillmarrowAudioProcessor p;
    StereoCombFilter comb;
    juce::AudioBuffer<float> frequencyModulation { 2, blockSize };
    juce::AudioBuffer<float> resonanceModulation { 2, blockSize };

    explicit CombRig (float sampleRate = 48000.0f, float hz = 1000.0f, float res = 0.5f)
    {
        comb.attach (p.parameters, p.filterTree, "1");
        frequencyModulation.clear();
        resonanceModulation.clear();
        comb.setModulationBuffers (&frequencyModulation, &resonanceModulation);
        setPlain (p.parameters, "fil1_freq", hz);
        setPlain (p.parameters, "fil1_res", res);
        comb.prepare (sampleRate);
    }

    void setModulation (juce::AudioBuffer<float>& buffer, int channel, float value)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, blockSize);
    }

    // Runs the two channels through the comb in blocks of blockSize.
    void run (std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t start = 0; start < left.size(); start += blockSize)
        {
            const auto n = std::min<size_t> (blockSize, left.size() - start);
            float* channels[] { left.data() + start, right.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, n);
            comb.process (block);
        }
    }

    std::vector<float> impulse (size_t length, int channel = 0)
    {
        std::vector<float> left (length, 0.0f), right (length, 0.0f);
        left[0] = right[0] = 1.0f;
        run (left, right);
        return channel == 0 ? left : right;
    }
};

void expectEchoes (const std::vector<float>& out, int period, std::vector<float> expected, const std::string& label)
{
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR (out[k * (size_t) period], expected[k], 1.0e-4f) << label << " echo " << k;
    // nothing between the echoes (the interpolation may leak a hair)
    for (size_t i = 1; i < expected.size() * (size_t) period; ++i)
    {
        if (i % (size_t) period != 0)
        {
            ASSERT_NEAR (out[i], 0.0f, 1.0e-4f) << label << " sample " << i;
        }
    }
}
// Sixteen blocks of white noise through the processor, to fill the comb's lines.
void playNoise (QuillmarrowAudioProcessor& p, juce::AudioBuffer<float>& buffer, int seed)
{
    juce::MidiBuffer midi;
    juce::Random random (seed);
    for (int block = 0; block < 16; ++block)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        p.processBlock (buffer, midi);
    }
}

} // namespace

// One period of 1000 Hz at 48 kHz is 48 samples: an impulse comes back every
// 48 samples, scaled by the recirculation gain 1 - (r - 1)^2 held to -1..1,
// negated each round for the minus comb; the output averages echo and input.
TEST (StereoCombFilter, ImpulseEchoesFollowTypeAndResonance)
{
    struct Case { int type; float res; float resModulation; std::vector<float> echoes; };
    const Case cases[] {
        { FilterType::combPlus, 0.5f, 0.0f, { 0.5f, 0.5f, 0.375f, 0.28125f } },
        { FilterType::combMinus, 0.5f, 0.0f, { 0.5f, 0.5f, -0.375f, 0.28125f } },
        { FilterType::combPlus, 0.0f, 0.0f, { 0.5f, 0.5f, 0.0f, 0.0f } },
        { FilterType::combPlus, 1.0f, 0.0f, { 0.5f, 0.5f, 0.5f, 0.5f } },
        // modulation past the top of the law: 1 - (3 - 1)^2 = -3, held at -1
        { FilterType::combPlus, 0.5f, 2.5f, { 0.5f, 0.5f, -0.5f, 0.5f } },
        { FilterType::combMinus, 0.5f, 2.5f, { 0.5f, 0.5f, 0.5f, 0.5f } },
        // and below it: 1 - (-1 - 1)^2 = -3 as well
        { FilterType::combPlus, 0.0f, -1.0f, { 0.5f, 0.5f, -0.5f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        CombRig rig (48000.0f, 1000.0f, c.res);
        rig.p.filterTree.setProperty ("fil1_type", c.type, nullptr);
        rig.setModulation (rig.resonanceModulation, 0, c.resModulation);
        rig.setModulation (rig.resonanceModulation, 1, c.resModulation);

        const auto label = "type " + std::to_string (c.type) + " res " + std::to_string (c.res + c.resModulation);
        expectEchoes (rig.impulse (48 * 5), 48, c.echoes, label);
        EXPECT_FLOAT_EQ (rig.comb.getDisplayFeedback (0).load(), c.res + c.resModulation) << label;
        EXPECT_NEAR (rig.comb.getDisplayCutoff (1).load(), 1000.0f, 0.01f) << label;
    }
}

// Frequency modulation moves the delay per channel: one unit is 128
// semitones, so 0.09375 is an octave; the delay-defining cutoff is held to
// the audible band.
TEST (StereoCombFilter, FrequencyModulationRetunesEachChannel)
{
    struct Case { float modulation; float cutoff; int period; };
    const Case cases[] {
        { 0.09375f, 2000.0f, 24 },
        { -0.09375f, 500.0f, 96 },
        { 0.375f, 16000.0f, 3 },
        { 1.0f, 20000.0f, 0 },
        { -1.0f, 20.0f, 2400 },
    };

    for (const auto& c : cases)
    {
        CombRig rig (48000.0f, 1000.0f, 0.0f);
        rig.setModulation (rig.frequencyModulation, 1, c.modulation);
        std::vector<float> left (2600, 0.0f), right (2600, 0.0f);
        left[0] = right[0] = 1.0f;
        rig.run (left, right);

        EXPECT_NEAR (rig.comb.getDisplayCutoff (1).load(), c.cutoff, c.cutoff * 1.0e-4f) << c.modulation;
        EXPECT_NEAR (rig.comb.getDisplayCutoff (0).load(), 1000.0f, 0.01f) << c.modulation;
        EXPECT_NEAR (left[48], 0.5f, 1.0e-4f) << "unmodulated channel keeps its period";
        if (c.period > 0)
        {
            EXPECT_NEAR (right[(size_t) c.period], 0.5f, 1.0e-3f) << c.modulation;
        }
    }
}

TEST (StereoCombFilter, LineAndRampLengthsFollowTheSampleRate)
{
    struct Case { float rate; size_t line; int ramp; };
    for (auto c : { Case { 22050.0f, 1113, 881 }, Case { 44100.0f, 2227, 1763 },
                    Case { 48000.0f, 2424, 1919 }, Case { 96000.0f, 4848, 3839 } })
    {
        CombRig rig (c.rate, 20.0f, 1.0f);
        EXPECT_EQ (rig.comb.getDelayLength(), c.line) << c.rate;
        EXPECT_EQ (rig.comb.getRampLength(), c.ramp) << c.rate;
        // the lowest cutoff reads a full period back inside the line (at
        // 22050 Hz the period is fractional and each echo spread over neighbours)
        const auto period = (size_t) (c.rate / 20.0f);
        const auto out = rig.impulse (period * 2 + 4);
        const auto echo = [&out] (size_t at) { return out[at - 1] + out[at] + out[at + 1] + out[at + 2]; };
        EXPECT_NEAR (echo (period), 0.5f, 1.0e-3f) << c.rate;
        EXPECT_NEAR (echo (period * 2), 0.5f, 1.0e-3f) << c.rate;
    }
}

// The cutoff glides to a new value over 40 ms in equal steps per sample; the
// first block after prepare starts at the parameter's value.
TEST (StereoCombFilter, CutoffGlidesOverFortyMilliseconds)
{
    CombRig rig (48000.0f, 1000.0f, 0.0f);
    std::vector<float> left (64, 0.0f), right (64, 0.0f);
    rig.run (left, right);
    EXPECT_NEAR (rig.comb.getDisplayCutoff (0).load(), 1000.0f, 0.01f);

    setPlain (rig.p.parameters, "fil1_freq", 2000.0f);
    const float target = rig.p.parameters.getRawParameterValue ("fil1_freq")->load();
    std::vector<float> seen;
    for (int block = 0; block < 64; ++block)
    {
        std::vector<float> l (32, 0.0f), r (32, 0.0f);
        rig.run (l, r);
        seen.push_back (rig.comb.getDisplayCutoff (0).load());
    }
    // control step k sees the ramp after 32 k + 1 of its 1919 steps
    const float step = (target - 1000.0f) / 1919.0f;
    for (int k : { 0, 10, 30, 59 })
        EXPECT_NEAR (seen[(size_t) k], 1000.0f + step * (float) (32 * k + 1), 0.2f) << k;
    EXPECT_FLOAT_EQ (seen[60], target);
    EXPECT_FLOAT_EQ (seen[63], target);
}

TEST (StereoCombFilter, SwitchedOffSlotIsUntouchedAndHoldsItsPlace)
{
    CombRig rig (48000.0f, 1000.0f, 0.0f);
    std::vector<float> left (10, 0.0f), right (10, 0.0f);
    left[0] = right[0] = 1.0f;
    rig.run (left, right);
    const int position = rig.comb.getWritePosition();

    setPlain (rig.p.parameters, "fil1_enabled", 0.0f);
    std::vector<float> offLeft (200), offRight (200);
    for (size_t i = 0; i < offLeft.size(); ++i)
        offLeft[i] = offRight[i] = std::sin (0.1f * (float) i);
    const auto inLeft = offLeft;
    rig.run (offLeft, offRight);
    EXPECT_EQ (offLeft, inLeft);
    EXPECT_EQ (rig.comb.getWritePosition(), position);

    // switched back on, the impulse's echo arrives 48 processed samples on
    setPlain (rig.p.parameters, "fil1_enabled", 1.0f);
    std::vector<float> onLeft (60, 0.0f), onRight (60, 0.0f);
    rig.run (onLeft, onRight);
    EXPECT_NEAR (onLeft[38], 0.5f, 1.0e-4f);
    EXPECT_NEAR (onRight[38], 0.5f, 1.0e-4f);
}

TEST (StereoCombFilter, SurvivesMissingLinesShrinkingLinesAndBadInput)
{
    // before any prepare the block passes unchanged
    {
        QuillmarrowAudioProcessor p;
        StereoCombFilter comb;
        comb.attach (p.parameters, p.filterTree, "1");
        std::vector<float> left { 0.25f, -0.5f, 1.0f }, right { 0.1f, 0.2f, 0.3f };
        const auto copy = left;
        float* channels[] { left.data(), right.data() };
        juce::dsp::AudioBlock<float> block (channels, 2, left.size());
        comb.process (block);
        EXPECT_EQ (left, copy);
    }

    // a prepare to shorter lines keeps the write position inside them
    {
        CombRig rig (96000.0f, 1000.0f, 0.5f);
        auto noise = qmtest::noiseSamples (4000, 7), other = noise;
        rig.run (noise, other);
        ASSERT_GT (rig.comb.getWritePosition(), 2424);

        rig.comb.prepare (48000.0f);
        EXPECT_LT (rig.comb.getWritePosition(), 2424);
        expectEchoes (rig.impulse (200), 48, { 0.5f, 0.5f, 0.375f, 0.28125f }, "after shrink");
    }

    // a non-finite input sample clears the lines instead of recirculating
    {
        CombRig rig (48000.0f, 1000.0f, 1.0f);
        std::vector<float> left (300, 0.0f), right (300, 0.0f);
        left[0] = right[0] = 1.0f;
        left[10] = std::numeric_limits<float>::quiet_NaN();
        right[10] = std::numeric_limits<float>::infinity();
        rig.run (left, right);
        EXPECT_FLOAT_EQ (left[0], 0.5f);
        for (size_t i = 11; i < left.size(); ++i)
        {
            ASSERT_EQ (left[i], 0.0f) << i;
            ASSERT_EQ (right[i], 0.0f) << i;
        }
    }
}

// Resonance pushed far past its range, and the cutoff thrown between the
// ends of its range every control step, on a loud input at any common rate.
TEST (StereoCombFilter, ExtremeModulationStaysFinite)
{
    for (int type : { FilterType::combPlus, FilterType::combMinus })
        for (float rate : { 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f })
        {
            CombRig rig (rate, 200.0f, 1.0f);
            rig.p.filterTree.setProperty ("fil1_type", type, nullptr);
            rig.setModulation (rig.resonanceModulation, 0, 2.0f);
            rig.setModulation (rig.resonanceModulation, 1, 2.0f);
            juce::Random random (type + (int) rate);

            for (int block = 0; block < (int) rate / CombRig::blockSize; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < CombRig::blockSize; ++i)
                        rig.frequencyModulation.setSample (c, i, (i / 32 + block + c) % 2 == 0 ? 1.0f : -1.0f);

                std::vector<float> left (CombRig::blockSize), right (CombRig::blockSize);
                for (size_t i = 0; i < left.size(); ++i)
                {
                    left[i] = random.nextFloat() * 2.0f - 1.0f;
                    right[i] = (i / 8) % 2 == 0 ? 1.0f : -1.0f;
                }
                rig.run (left, right);
                for (size_t i = 0; i < left.size(); ++i)
                    ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]))
                        << "type " << type << " rate " << rate << " block " << block;
            }
        }
}

// Through the processor: slot 1 as a comb, slot 2 switched off, a reset
// between warm-up and the impulse.
TEST (StereoCombFilter, SlotRunsTheCombChosenInTheFilterTree)
{
    struct Case { int type; float res; std::vector<float> echoes; };
    const Case cases[] {
        { FilterType::combPlus, 0.5f, { 0.5f, 0.5f, 0.375f, 0.28125f } },
        { FilterType::combMinus, 0.5f, { 0.5f, 0.5f, -0.375f, 0.28125f } },
        { FilterType::combPlus, 0.0f, { 0.5f, 0.5f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        QuillmarrowAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        p.filterTree.setProperty ("fil1_type", c.type, nullptr);
        setPlain (p.parameters, "fil2_enabled", 0.0f);
        setPlain (p.parameters, "fil1_freq", 1000.0f);
        setPlain (p.parameters, "fil1_res", c.res);

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 256);
        playNoise (p, buffer, 3);

        p.reset();
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        p.processBlock (buffer, midi);

        std::vector<float> out (buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
        expectEchoes (out, 48, c.echoes, "slot type " + std::to_string (c.type));
        EXPECT_NEAR (buffer.getSample (1, 96), c.echoes[2], 1.0e-4f);
    }
}

// A slot that leaves the comb for another type and comes back to it (from
// the editor, or a host loading state, with no reset asked for) starts the
// comb from silence: its delay line must not play the audio it held before.
TEST (StereoCombFilter, ACombTakenUpAgainStartsFromSilence)
{
    QuillmarrowAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.filterTree.setProperty ("fil1_type", FilterType::combPlus, nullptr);
    setPlain (p.parameters, "fil2_enabled", 0.0f);
    setPlain (p.parameters, "fil1_freq", 100.0f);
    setPlain (p.parameters, "fil1_res", 0.9f);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 256);
    playNoise (p, buffer, 5);

    for (int type : { FilterType::lowPass24, FilterType::combPlus })
    {
        p.filterTree.setProperty ("fil1_type", type, nullptr);
        buffer.clear();
        p.processBlock (buffer, midi);
        EXPECT_LT (buffer.getMagnitude (0, 256), 1.0e-6f) << "slot type " << type;
    }
}

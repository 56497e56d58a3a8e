#include "engine/BiquadEQ.h"
#include "engine/BiquadHighShelf.h"
#include "engine/EngineCodes.h"
#include "engine/FormantFilter.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using brlg::BiquadEQ;
using brlg::BiquadHighShelf;
using brlg::FormantFilter;
using brlg::QuillmarrowAudioProcessor;
using qmtest::noiseSamples;
using qmtest::setPlain;
namespace FilterType = brlg::FilterType;

namespace
{
constexpr double twoPi = 6.283185307179586;

// Peak level of a unit sine after a section has settled (the last quarter of
// one second).
template <typename Fn>
double sineGain (double rate, double hz, Fn&& process)
{
    const int n = (int) rate;
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double y = process (std::sin (twoPi * hz * i / rate));
        if (i >= n * 3 / 4)
            peak = std::max (peak, std::abs (y));
    }
    return peak;
}

// A formant filter bound to slot 1 of a processor's parameters, with a
// modulation buffer of its own.
struct FormantRig
{
    static constexpr int blockSize = 64;

    QuillmarrowAudioProcessor p;
    FormantFilter filter;
    juce::AudioBuffer<float> modulation { 2, blockSize };

    explicit FormantRig (float position, float rate = 48000.0f)
    {
        filter.attach (p.parameters, "1");
        modulation.clear();
        filter.setModulationBuffer (&modulation);
        setPlain (p.parameters, "fil1_formant", position);
        filter.prepare (rate);
    }

    void setModulation (int channel, float value)
    {
        juce::FloatVectorOperations::fill (modulation.getWritePointer (channel), value, blockSize);
    }

    void run (std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t start = 0; start < left.size(); start += blockSize)
        {
            const auto n = std::min<size_t> (blockSize, left.size() - start);
            float* channels[] { left.data() + start, right.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, n);
            filter.process (block);
        }
    }
};

} // namespace

// At its centre a cookbook peak has exactly the set gain; an octave and more
// away it is close to unity.
TEST (BiquadEQ, PeakGainAtCentreAndUnityFarAway)
{
    struct Case { float rate; float hz; float db; float q; };
    for (auto c : { Case { 48000.0f, 1000.0f, 23.4f, 2.02f }, Case { 44100.0f, 320.0f, -12.0f, 2.02f },
                    Case { 96000.0f, 2700.0f, 7.0f, 0.7f } })
    {
        BiquadEQ eq;
        eq.setSampleRate (c.rate);
        eq.setQ (c.q);
        eq.setGainDb (c.db);
        eq.setFrequency (c.hz);
        const double centre = sineGain (c.rate, c.hz, [&] (double x) { return eq.processSample (x); });
        EXPECT_NEAR (centre, std::pow (10.0, c.db / 20.0), 1.0e-3 * centre) << c.hz;

        eq.reset();
        const double far = sineGain (c.rate, c.hz / 16.0f, [&] (double x) { return eq.processSample (x); });
        EXPECT_NEAR (far, 1.0, 0.05) << c.hz;
    }
}

// Low frequencies pass, the top of the band is lowered by the shelf's gain,
// and the linked twin carries the identical design.
TEST (BiquadHighShelf, ShelvesTheTopAndHandsItsDesignOn)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        BiquadHighShelf shelf, twin;
        shelf.setLinkedFilter (&twin);
        shelf.setSampleRate (rate);
        shelf.setParameters (0.85f, 120.0f, -12.0f);

        double dc = 0.0, nyquist = 0.0, twinNyquist = 0.0;
        for (int i = 0; i < 4000; ++i)
        {
            dc = shelf.processSample (1.0);
        }
        shelf.reset();
        for (int i = 0; i < 4000; ++i)
        {
            const double x = (i % 2 == 0) ? 1.0 : -1.0;
            nyquist = std::abs (shelf.processSample (x));
            twinNyquist = std::abs (twin.processSample (x));
        }
        // the design is computed in single precision, which costs a little
        // accuracy at DC
        EXPECT_NEAR (dc, 1.0, 2.0e-3) << rate;
        EXPECT_NEAR (nyquist, std::pow (10.0, -12.0 / 20.0), 1.0e-4) << rate;
        EXPECT_EQ (twinNyquist, nyquist) << rate;
    }
}

TEST (FormantFilter, VowelPositionsInterpolateTheTable)
{
    struct Case { float position; float hz[3]; float db[3]; };
    const Case cases[] {
        { 0.0f, { 1000.0f, 1364.0f, 2604.0f }, { 23.4f, 19.4f, 4.6f } },
        { 0.125f, { 660.0f, 2306.0f, 2602.0f }, { 23.4f, 20.4f, 5.15f } },
        { 0.25f, { 320.0f, 3248.0f, 2600.0f }, { 23.4f, 21.4f, 5.7f } },
        { 0.5f, { 518.0f, 964.0f, 2700.0f }, { 25.0f, 24.96f, 7.0f } },
        { 0.625f, { 509.0f, 1632.0f, 2700.0f }, { 25.05f, 24.68f, 6.6f } },
        { 0.75f, { 500.0f, 2300.0f, 2700.0f }, { 25.1f, 24.4f, 6.2f } },
        { 1.0f, { 326.0f, 800.0f, 2450.0f }, { 26.4f, 24.0f, 6.0f } },
        // held at the ends
        { 1.7f, { 326.0f, 800.0f, 2450.0f }, { 26.4f, 24.0f, 6.0f } },
        { -0.3f, { 1000.0f, 1364.0f, 2604.0f }, { 23.4f, 19.4f, 4.6f } },
        { std::numeric_limits<float>::quiet_NaN(), { 1000.0f, 1364.0f, 2604.0f }, { 23.4f, 19.4f, 4.6f } },
    };

    FormantFilter filter;
    for (const auto& c : cases)
    {
        float hz[3], db[3];
        filter.interpolateVowel (c.position, hz, db);
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_NEAR (hz[j], c.hz[j], 1.0e-3f) << "position " << c.position << " formant " << j;
            EXPECT_NEAR (db[j], c.db[j], 1.0e-5f) << "position " << c.position << " formant " << j;
        }
    }
}

// The filter's loudest regions sit on the formants of the chosen vowel.
TEST (FormantFilter, VowelShapesTheSpectrum)
{
    struct Case { float position; double peakHz; double valleyHz; };
    const Case cases[] {
        { 0.0f, 1000.0, 320.0 },  // A
        { 0.25f, 320.0, 1000.0 }, // I
        { 0.5f, 518.0, 1700.0 },  // O
        { 0.5f, 964.0, 1700.0 },
        { 1.0f, 800.0, 1600.0 },  // U
    };

    for (const auto& c : cases)
    {
        const auto gainAt = [&c] (double hz)
        {
            FormantRig rig (c.position);
            const size_t n = 48000;
            std::vector<float> left (n), right (n);
            for (size_t i = 0; i < n; ++i)
                left[i] = right[i] = (float) std::sin (twoPi * hz * (double) i / 48000.0);
            rig.run (left, right);
            float peak = 0.0f;
            for (size_t i = n * 3 / 4; i < n; ++i)
                peak = std::max (peak, std::abs (left[i]));
            return peak;
        };
        const float peak = gainAt (c.peakHz), valley = gainAt (c.valleyHz);
        EXPECT_GT (peak, 2.0f * valley) << "position " << c.position << " at " << c.peakHz << " vs " << c.valleyHz;
    }
}

// Modulation adds to the knob per channel; the sum is held to 0..1 for the
// sound while the display keeps it as it is. Channel 1's shelves follow
// channel 0's design, so equal settings give equal channels.
TEST (FormantFilter, ModulatedPositionIsHeldAtTheEndsButShownAsIs)
{
    struct Case { float knob; float modulation; float equivalent; };
    const Case cases[] {
        { 0.8f, 0.5f, 1.0f },
        { 0.2f, -0.5f, 0.0f },
        { 0.25f, 0.25f, 0.5f },
        { 0.3f, 0.0f, 0.3f },
    };

    const auto input = noiseSamples (1000, 11);
    for (const auto& c : cases)
    {
        FormantRig modulated (c.knob), plain (c.equivalent);
        modulated.setModulation (1, c.modulation);

        auto left = input, right = input;
        modulated.run (left, right);
        auto plainLeft = input, plainRight = input;
        plain.run (plainLeft, plainRight);

        EXPECT_EQ (right, plainRight) << "knob " << c.knob << " modulation " << c.modulation;
        EXPECT_EQ (plainLeft, plainRight) << "channels differ at " << c.equivalent;
        EXPECT_FLOAT_EQ (modulated.filter.getDisplayPosition (1).load(), c.knob + c.modulation);
        EXPECT_FLOAT_EQ (modulated.filter.getDisplayPosition (0).load(), c.knob);
    }
}

TEST (FormantFilter, SwitchedOffSlotIsUntouchedAndItsDisplayHolds)
{
    FormantRig rig (0.4f);
    auto left = noiseSamples (128, 1), right = noiseSamples (128, 2);
    rig.run (left, right);
    EXPECT_FLOAT_EQ (rig.filter.getDisplayPosition (0).load(), 0.4f);

    setPlain (rig.p.parameters, "fil1_enabled", 0.0f);
    setPlain (rig.p.parameters, "fil1_formant", 0.9f);
    const auto inLeft = noiseSamples (128, 3), inRight = noiseSamples (128, 4);
    left = inLeft;
    right = inRight;
    rig.run (left, right);
    EXPECT_EQ (left, inLeft);
    EXPECT_EQ (right, inRight);
    EXPECT_FLOAT_EQ (rig.filter.getDisplayPosition (0).load(), 0.4f);
}

// The formant thrown between the ends of its range (and far beyond) every
// control step, and swept across it as a fast triangle, for two seconds at
// every common rate: the narrow high-gain peaks must not pump up.
TEST (FormantFilter, ExtremeModulationStaysBounded)
{
    struct Pattern { const char* name; float (*modulation) (int step, int channel); };
    const Pattern patterns[] {
        { "square", [] (int step, int channel) { return (step + channel) % 2 == 0 ? 2.0f : -2.0f; } },
        { "triangle 6", [] (int step, int) { const int k = step % 6; return (k <= 3 ? (float) k / 3.0f : (float) (6 - k) / 3.0f) - 0.5f; } },
        { "triangle 8", [] (int step, int) { const int k = step % 8; return (k <= 4 ? (float) k / 4.0f : (float) (8 - k) / 4.0f) - 0.5f; } },
    };

    for (const auto& pattern : patterns)
        for (float rate : { 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f })
        {
            FormantRig rig (0.5f, rate);
            const int blocks = 2 * (int) rate / FormantRig::blockSize;
            for (int block = 0; block < blocks; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < FormantRig::blockSize; ++i)
                        rig.modulation.setSample (c, i, pattern.modulation ((block * FormantRig::blockSize + i) / 32, c));
                auto left = noiseSamples (FormantRig::blockSize, block);
                std::vector<float> right (FormantRig::blockSize, block % 2 == 0 ? 1.0f : -1.0f);
                rig.run (left, right);
                for (size_t i = 0; i < left.size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << pattern.name << " rate " << rate << " block " << block;
                    // the peaks add about 30 dB at most; nothing may build up beyond
                    ASSERT_LT (std::abs (left[i]) + std::abs (right[i]), 100.0f) << pattern.name << " rate " << rate << " block " << block;
                }
            }
        }
}

// Through the processor: slot 1 set to the formant type in the filter tree,
// slot 2 switched off; the output is the formant filter's.
TEST (FormantFilter, SlotRunsTheFormantFilterChosenInTheFilterTree)
{
    QuillmarrowAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.filterTree.setProperty ("fil1_type", FilterType::formant, nullptr);
    setPlain (p.parameters, "fil2_enabled", 0.0f);
    setPlain (p.parameters, "fil1_formant", 0.5f);

    FormantRig reference (0.5f);
    const auto input = noiseSamples (1024, 5);
    auto left = input, right = input;
    reference.run (left, right);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data() + block * 256, 256);
        p.processBlock (buffer, midi);
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_NEAR (buffer.getSample (0, i), left[(size_t) (block * 256 + i)], 1.0e-5f) << block << " " << i;
            ASSERT_NEAR (buffer.getSample (1, i), right[(size_t) (block * 256 + i)], 1.0e-5f) << block << " " << i;
        }
    }
}

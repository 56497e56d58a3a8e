// The ladder and the formant banks run the left and right channel side by
// side in one register. Each channel must come out exactly as it does when it
// is filtered on its own: no state, coefficient or sample may cross lanes.
#include "engine/EngineCodes.h"
#include "engine/FormantFilter.h"
#include "engine/ParameterLayout.h"
#include "engine/VAMultiModeFilter.h"
#include "support/ParameterHolder.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 96; // three control steps
constexpr int numBlocks = 40;

// Two different noise signals, one per channel, for every block.
juce::AudioBuffer<float> noise (int seed)
{
    return qmtest::noise (blockSize * numBlocks, seed, 0.8f);
}

struct Parameters
{
    Parameters()
    {
        set ("fil1_res", 0.7f);
        set ("fil1_formant", 0.3f);
    }

    void set (const char* id, float plain) { qmtest::setPlain (tree, id, plain); }

    ParameterHolder holder;
    juce::AudioProcessorValueTreeState tree { holder, nullptr, "Quillmarrow", brlg::createParameterLayout() };
    juce::ValueTree filterTree { "filter" };
};

void expectSameBits (const float* a, const float* b, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (qmtest::bitsOf (a[i]), qmtest::bitsOf (b[i]))
            << what << " differs at sample " << i << ": " << a[i] << " vs " << b[i];
}

class LadderChannelPair : public ::testing::TestWithParam<int>
{
};

// The stereo ladder against two mono ladders, through a cutoff ramp.
TEST_P (LadderChannelPair, EachChannelMatchesTheChannelFilteredAlone)
{
    Parameters parameters;
    parameters.set ("fil1_freq", 700.0f);
    brlg::VAMultiModeFilter stereo, left, right;
    for (auto* f : { &stereo, &left, &right })
    {
        f->attach (parameters.tree, parameters.filterTree, "1");
        f->setType (GetParam());
        f->prepare (48000.0f);
    }

    const auto input = noise (3);
    juce::AudioBuffer<float> both (input), l (1, input.getNumSamples()), r (1, input.getNumSamples());
    l.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    r.copyFrom (0, 0, input, 1, 0, input.getNumSamples());

    for (int b = 0; b < numBlocks; ++b)
    {
        if (b == numBlocks / 2)
            parameters.set ("fil1_freq", 3000.0f);
        const auto at = static_cast<size_t> (b * blockSize);
        auto stereoBlock = juce::dsp::AudioBlock<float> (both).getSubBlock (at, blockSize);
        auto leftBlock = juce::dsp::AudioBlock<float> (l).getSubBlock (at, blockSize);
        auto rightBlock = juce::dsp::AudioBlock<float> (r).getSubBlock (at, blockSize);
        stereo.process (stereoBlock);
        left.process (leftBlock);
        right.process (rightBlock);
    }

    expectSameBits (both.getReadPointer (0), l.getReadPointer (0), input.getNumSamples(), "left");
    expectSameBits (both.getReadPointer (1), r.getReadPointer (0), input.getNumSamples(), "right");
}

// low pass, high pass (all five taps mixed), band pass, notch, all pass
INSTANTIATE_TEST_SUITE_P (Types, LadderChannelPair,
                          ::testing::Values (brlg::FilterType::lowPass24, brlg::FilterType::highPass24, brlg::FilterType::bandPass12,
                                             brlg::FilterType::notchA, brlg::FilterType::allPass4));

// The formant filter always runs two channels, so each channel of a stereo
// run is compared with a run that carries that channel (and its modulation)
// on both sides. The modulation differs per channel and per control step, so
// the two lanes run on different coefficients throughout.
TEST (FormantChannelPair, EachChannelMatchesARunWithThatChannelOnBothSides)
{
    Parameters parameters;
    const auto input = noise (5);
    const int total = input.getNumSamples();

    // modulation of channel c at control step s
    const auto modulationAt = [] (int c, int s) { return c == 0 ? 0.02f * (float) (s % 17) : 0.5f - 0.03f * (float) (s % 11); };

    juce::AudioBuffer<float> outputs[3];
    for (int run = 0; run < 3; ++run)
    {
        // run 0: left and right; run 1: left twice; run 2: right twice
        const int sourceFor[3][2] { { 0, 1 }, { 0, 0 }, { 1, 1 } };
        brlg::FormantFilter filter;
        juce::AudioBuffer<float> modulation (2, blockSize);
        filter.attach (parameters.tree, "1");
        filter.setModulationBuffer (&modulation);
        filter.prepare (48000.0f);

        auto& out = outputs[run];
        out.setSize (2, total);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, 0, input, sourceFor[run][ch], 0, total);

        for (int b = 0; b < numBlocks; ++b)
        {
            modulation.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; i += brlg::FormantFilter::controlInterval)
                    modulation.setSample (ch, i, modulationAt (sourceFor[run][ch], (b * blockSize + i) / brlg::FormantFilter::controlInterval));
            auto block = juce::dsp::AudioBlock<float> (out).getSubBlock (static_cast<size_t> (b * blockSize), blockSize);
            filter.process (block);
        }
    }

    expectSameBits (outputs[0].getReadPointer (0), outputs[1].getReadPointer (0), total, "left");
    expectSameBits (outputs[0].getReadPointer (1), outputs[2].getReadPointer (1), total, "right");
}
} // namespace

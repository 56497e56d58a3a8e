/*
 * Tests that the modulation matrix scales each connection's source buffer by its amount and adds
 * the result into destination buffers. The fixture wires two curve buffers and a stereo buffer
 * (zeros left, ones right) into source slots, then calls prepare; every block then clears the
 * destinations before processing. The tests cover connections that sum into one destination, codes
 * that land in their own buffer, connections that must add nothing, edits that hit only the first
 * matching pair, and prepare resizing and zeroing. A last test checks the display names of the
 * codes.
 */
#include "engine/ModulationCodes.h"
#include "engine/ModulationMatrix.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace brlg;

namespace
{
// Every source and destination buffer is two channels of this many samples, and prepare is given
// the same size.
constexpr int blockSize = 96;

// A matrix with a running curve 1 (a ramp that differs per channel), an
// inactive curve 2 (cleared output) and the stereo source, as the processor
// wires them after prepareToPlay.
struct MatrixFixture : ::testing::Test
{
    ModulationMatrix matrix;
    juce::AudioBuffer<float> curve1 { 2, blockSize };
    juce::AudioBuffer<float> curve2 { 2, blockSize };
    // Zeros on the left and ones on the right mean a connection with amount a writes exactly 0 to
    // the left channel and a to the right, which makes a stray or doubled contribution easy to
    // see.
    juce::AudioBuffer<float> stereo { 2, blockSize };

    void SetUp() override
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The two channels hold different ramps, so swapped channels would fail: at i = 0 the
            // left is -0.3 and the right 0.6; at i = 95 the left is 0.65 and the right 0.125. The
            // left ramp crosses zero, so sign errors show too.
            curve1.setSample (0, i, 0.01f * (float) i - 0.3f);
            curve1.setSample (1, i, 0.6f - 0.005f * (float) i);
        }
        curve2.clear();
        juce::FloatVectorOperations::fill (stereo.getWritePointer (0), 0.0f, blockSize);
        juce::FloatVectorOperations::fill (stereo.getWritePointer (1), 1.0f, blockSize);

        // SourceAndDestinationListsFollowTheCodes checks that slot 0 is what ModSource::curve1
        // reads and slot 4 what ModSource::stereo reads; slots 2 and 3 stay unset, which the
        // "curve 3 not wired" case relies on.
        matrix.setSourceBuffer (0, &curve1);
        matrix.setSourceBuffer (1, &curve2);
        matrix.setSourceBuffer (4, &stereo);
        // Prepare comes after the sources are set, and it sizes and zeroes every destination
        // buffer (see PrepareResizesAndZeroesEveryDestination).
        matrix.prepare (blockSize);
    }

    void runBlock()
    {
        // Process adds each connection into its destination, so without this clear the second
        // block would stack onto the first, as ConnectionsToOneDestinationAddUp checks.
        matrix.clearBuffers();
        matrix.process();
    }

    // Returns the first buffer listed for a destination code; at (0) is range-checked, so a code
    // with no buffer fails the test instead of reading past the end.
    juce::AudioBuffer<float>& dest (int code) { return *matrix.getDestinationBuffers (code).at (0); }

    // Sum of absolute values over every destination buffer.
    float totalMagnitude()
    {
        float sum = 0.0f;
        // Visits every destination buffer. With one stereo connection at amount 1, only a right
        // channel of 96 ones moves, so the sum is exactly 96. A code that reached two buffers
        // would give 192.
        matrix.getTargets().forEach ([&sum] (juce::AudioBuffer<float>& b)
        {
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    sum += std::abs (b.getSample (ch, i));
        });
        return sum;
    }
};
} // namespace

TEST_F (MatrixFixture, ConnectionsToOneDestinationAddUp)
{
    // Two connections on the same pair add their amounts: at channel 0, sample 10 the curve is
    // -0.2, so the expected value is 0.75 * -0.2 = -0.15.
    matrix.addConnection (ModSource::curve1, ModDest::filter1Freq, 0.5f);
    matrix.addConnection (ModSource::curve1, ModDest::filter1Freq, 0.25f);
    runBlock();

    auto& freq = dest (ModDest::filter1Freq);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            EXPECT_FLOAT_EQ (freq.getSample (ch, i), 0.75f * curve1.getSample (ch, i)) << ch << " " << i;

    // the next block starts from zero again instead of piling onto the last one
    runBlock();
    // Still 0.75 times the curve rather than 1.5 times, because runBlock cleared the destination
    // first.
    EXPECT_FLOAT_EQ (freq.getSample (0, 10), 0.75f * curve1.getSample (0, 10));
}

TEST_F (MatrixFixture, StereoSourceOffsetsOnlyTheRightChannel)
{
    // Amount 0.4 on the stereo source: the left channel gets 0 * 0.4 and the right 1 * 0.4.
    matrix.addConnection (ModSource::stereo, ModDest::filter1Pan, 0.4f);
    runBlock();

    auto& pan = dest (ModDest::filter1Pan);
    for (int i = 0; i < blockSize; ++i)
    {
        // An exact comparison, because zero times any finite amount is exactly zero.
        EXPECT_EQ (pan.getSample (0, i), 0.0f);
        EXPECT_FLOAT_EQ (pan.getSample (1, i), 0.4f);
    }
}

TEST_F (MatrixFixture, EachDestinationCodeReachesItsOwnBuffer)
{
    auto& t = matrix.getTargets();
    auto& f1 = t.filters[0];
    auto& f2 = t.filters[1];
    // Each destination code paired with the one buffer it must reach: the two filter slots, the
    // dry/wet buffer and each curve's rate and scale.
    const struct { int code; juce::AudioBuffer<float>* buffer; } cases[] = {
        { ModDest::dryWet, &t.dryWet },
        { ModDest::filter1Freq, &f1.frequency }, { ModDest::filter2Freq, &f2.frequency },
        { ModDest::filter1Res, &f1.resonance }, { ModDest::filter2Res, &f2.resonance },
        { ModDest::filter1Drive, &f1.drive }, { ModDest::filter2Drive, &f2.drive },
        { ModDest::filter1Vol, &f1.volume }, { ModDest::filter2Vol, &f2.volume },
        { ModDest::filter1Pan, &f1.pan }, { ModDest::filter2Pan, &f2.pan },
        { ModDest::filter1Formant, &f1.formant }, { ModDest::filter2Formant, &f2.formant },
        { ModDest::curve1Rate, &t.curves[0].rate }, { ModDest::curve1Scale, &t.curves[0].scale },
        { ModDest::curve2Rate, &t.curves[1].rate }, { ModDest::curve2Scale, &t.curves[1].scale },
        { ModDest::curve3Rate, &t.curves[2].rate }, { ModDest::curve3Scale, &t.curves[2].scale },
        { ModDest::curve4Rate, &t.curves[3].rate }, { ModDest::curve4Scale, &t.curves[3].scale },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (getModDestName (c.code));
        // Only one connection is live per case, so the magnitude check below sees this code's
        // buffer alone.
        matrix.clearConnections();
        matrix.addConnection (ModSource::stereo, c.code, 1.0f);
        runBlock();

        // the right channel of this buffer, and nothing else anywhere, moved
        EXPECT_EQ (c.buffer->getSample (1, blockSize - 1), 1.0f);
        EXPECT_EQ (c.buffer->getSample (0, 0), 0.0f);
        // 96 right-channel ones make up the whole sum, so any other buffer being touched would
        // raise it.
        EXPECT_FLOAT_EQ (totalMagnitude(), (float) blockSize);
    }
}

TEST_F (MatrixFixture, SourceAndDestinationListsFollowTheCodes)
{
    EXPECT_EQ (matrix.getSourceBuffers (ModSource::curve1), std::vector<juce::AudioBuffer<float>*> { &curve1 });
    EXPECT_EQ (matrix.getSourceBuffers (ModSource::stereo), std::vector<juce::AudioBuffer<float>*> { &stereo });
    // Codes with no source buffer: none, zero, 150 (between the curve1 and curve2 codes) and 600
    // (past stereo).
    for (const int code : { ModSource::none, 0, 150, 600 })
        EXPECT_TRUE (matrix.getSourceBuffers (code).empty()) << code;
    // 2950 lies between the filter1Pan and filter2Pan codes, and 3500 between curve1Rate and
    // curve1Scale, so only exact codes are expected to map.
    for (const int code : { ModDest::none, 0, 1234, 2950, 3500 })
        EXPECT_TRUE (matrix.getDestinationBuffers (code).empty()) << code;
}

TEST_F (MatrixFixture, ConnectionsThatContributeNothing)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Each case adds a connection that is stored but must leave every destination at zero.
    // curve2's buffer is cleared in SetUp, and curve3's slot was never set.
    const struct { const char* what; int source; int destination; float amount; } cases[] = {
        { "source none", ModSource::none, ModDest::filter1Freq, 1.0f },
        { "destination none", ModSource::stereo, ModDest::none, 1.0f },
        { "destination without buffer", ModSource::stereo, 1234, 1.0f },
        { "unknown source", 600, ModDest::filter1Freq, 1.0f },
        { "amount zero", ModSource::curve1, ModDest::filter1Freq, 0.0f },
        { "inactive curve", ModSource::curve2, ModDest::filter1Freq, 0.8f },
        { "curve 3 not wired", ModSource::curve3, ModDest::filter1Freq, 0.8f },
        { "NaN amount", ModSource::curve1, ModDest::filter1Freq, nan },
        { "infinite amount", ModSource::stereo, ModDest::filter1Res, inf },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        matrix.clearConnections();
        matrix.addConnection (c.source, c.destination, c.amount);
        // The connection is kept even though it cannot contribute.
        EXPECT_EQ (matrix.getNumConnections(), 1u);
        runBlock();
        EXPECT_EQ (totalMagnitude(), 0.0f);
    }

    // a finite amount set later on a NaN connection still works; NaN set later does not stick
    matrix.clearConnections();
    matrix.addConnection (ModSource::stereo, ModDest::filter2Vol, nan);
    // A later finite amount on the same pair takes effect, so the right channel reads 1 * 0.5.
    matrix.setAmount (ModSource::stereo, ModDest::filter2Vol, 0.5f);
    runBlock();
    EXPECT_EQ (dest (ModDest::filter2Vol).getSample (1, 0), 0.5f);
    // Setting NaN again must bring the output back to nothing rather than keep 0.5.
    matrix.setAmount (ModSource::stereo, ModDest::filter2Vol, nan);
    runBlock();
    EXPECT_EQ (totalMagnitude(), 0.0f);
}

TEST_F (MatrixFixture, EditsActOnTheFirstMatchingConnection)
{
    matrix.addConnection (ModSource::stereo, ModDest::filter2Drive, 0.25f);
    matrix.addConnection (ModSource::stereo, ModDest::filter2Drive, 0.5f);
    matrix.addConnection (ModSource::curve1, ModDest::curve2Rate, 1.0f);
    EXPECT_TRUE (matrix.isDestinationConnected (ModDest::filter2Drive));
    EXPECT_FALSE (matrix.isDestinationConnected (ModDest::filter1Drive));

    // Only the first stereo to filter2Drive connection changes (0.25 becomes 0.125). The second
    // stays 0.5, so the right channel reads 0.625.
    matrix.setAmount (ModSource::stereo, ModDest::filter2Drive, 0.125f);
    runBlock();
    EXPECT_EQ (dest (ModDest::filter2Drive).getSample (1, 0), 0.625f);

    // only the first of the two duplicates goes
    matrix.removeConnection (ModSource::stereo, ModDest::filter2Drive);
    runBlock();
    EXPECT_EQ (matrix.getNumConnections(), 2u);
    EXPECT_EQ (dest (ModDest::filter2Drive).getSample (1, 0), 0.5f);

    // pairs without a connection change nothing
    matrix.removeConnection (ModSource::curve1, ModDest::filter2Drive);
    matrix.setAmount (ModSource::curve2, ModDest::curve2Rate, 9.0f);
    runBlock();
    EXPECT_EQ (matrix.getNumConnections(), 2u);
    EXPECT_EQ (dest (ModDest::filter2Drive).getSample (1, 0), 0.5f);
    EXPECT_FLOAT_EQ (dest (ModDest::curve2Rate).getSample (0, 5), curve1.getSample (0, 5));

    matrix.clearConnections();
    EXPECT_FALSE (matrix.isDestinationConnected (ModDest::filter2Drive));
    runBlock();
    EXPECT_EQ (totalMagnitude(), 0.0f);
}

TEST_F (MatrixFixture, PrepareResizesAndZeroesEveryDestination)
{
    matrix.addConnection (ModSource::stereo, ModDest::filter1Vol, 1.0f);
    runBlock();
    ASSERT_GT (totalMagnitude(), 0.0f);

    // A second prepare at the same size still zeroes what the last block wrote.
    matrix.prepare (blockSize);
    EXPECT_EQ (totalMagnitude(), 0.0f);

    // Prepare at a new size resizes every destination to two channels of 256 samples.
    matrix.prepare (256);
    matrix.getTargets().forEach ([] (juce::AudioBuffer<float>& b)
    {
        EXPECT_EQ (b.getNumChannels(), 2);
        EXPECT_EQ (b.getNumSamples(), 256);
    });
    EXPECT_EQ (totalMagnitude(), 0.0f);
}

TEST (ModulationNames, CodesHaveTheirDisplayNames)
{
    // Unknown codes fall back to a fixed text rather than an empty name.
    EXPECT_EQ (getModSourceName (ModSource::none), "-");
    EXPECT_EQ (getModSourceName (ModSource::curve3), "Curve 3");
    EXPECT_EQ (getModSourceName (ModSource::stereo), "Stereo");
    EXPECT_EQ (getModSourceName (600), "Unknown ModSource");
    EXPECT_EQ (getModDestName (ModDest::dryWet), "DryWet");
    EXPECT_EQ (getModDestName (ModDest::filter2Formant), "Filter 2 Formant");
    EXPECT_EQ (getModDestName (ModDest::curve4Scale), "MSEG 4 Scale");
    EXPECT_EQ (getModDestName (2950), "Unknown ModDest");
}

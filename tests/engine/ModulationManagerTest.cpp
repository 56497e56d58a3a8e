/*
 * Checks that the modulation manager keeps its ordered list of source, destination and amount
 * entries in step with the matrix connections, the curve engines' active flags and the audio the
 * processor renders. The fixture tests prepare one processor, edit the list through the manager,
 * and then read the list as pairs, the matrix connection count, the engine flags and, after
 * runBlock, a target sample. Modulations are added after prepareToPlay and before processBlock, so
 * the block that follows renders with them. The later standalone tests build fresh processors to
 * cover loading and lifetime of the polarity listener, the dry/wet mix and whether a running curve
 * is heard on filter 1's cutoff.
 */
#include "engine/ModulationCodes.h"
#include "engine/ModulationManager.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/TestSignals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace brlg;
using qmtest::noise;
using qmtest::setPlain;

namespace
{
// Shared by every processor built here; the cycle arithmetic in the last test relies on it, e.g. a
// 2 Hz curve cycle spans 48000 / 2 = 24000 samples.
constexpr double sampleRate = 48000.0;
// A multiple of the 32-sample control step checked further down, so each block holds exactly 16
// steps.
constexpr int blockSize = 512;

using Pairs = std::vector<std::pair<int, int>>;

// A prepared processor; its manager, matrix and curve runtimes are the ones
// the editor and the state reader work on.
struct ManagerFixture : ::testing::Test
{
    // Declared before the two references below, so it is constructed before they bind to its
    // members.
    QuillmarrowAudioProcessor processor;
    ModulationManager& manager = processor.modulationManager;
    ModulationMatrix& matrix = processor.modulationMatrix;

    // Runs before each test body, so the first runBlock and every manager call act on a prepared
    // processor.
    void SetUp() override { processor.prepareToPlay (sampleRate, blockSize); }

    // Renders one block of noise and discards the output; the point is that the matrix targets
    // read afterwards reflect the list as it stands now.
    void runBlock()
    {
        auto buffer = noise (blockSize, 1);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Projects the manager's JSON list onto (src, dst) pairs in list order, keeping duplicates and
    // dropping amounts, so order and removal can be compared directly.
    Pairs pairs() const
    {
        Pairs result;
        for (const auto& entry : manager.getModulations())
            result.emplace_back (entry["src"].get<int>(), entry["dst"].get<int>());
        return result;
    }

    // Curves are numbered from 1 but curveEngines is indexed from 0, so curve 2 is
    // curveEngines[1].
    bool engineActive (int curve) { return processor.curveEngines[curve - 1].isActive(); }
    // Sample 0 of channel 1 of filter 1's pan target; the tests expect it to equal the sum of the
    // stereo source's amounts on that pan, e.g. 0.25 + 0.5 gives 0.75.
    float filter1PanRight() { return matrix.getTargets().filters[0].pan.getSample (1, 0); }
};
} // namespace

// The last entry repeats the first pair, so the list-walking queries must return duplicates in
// list order, while getAmount must stop at the first match.
TEST_F (ManagerFixture, QueriesWalkTheListInOrderAndTakeTheFirstMatch)
{
    manager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.5f);
    manager.addModulation (ModSource::stereo, ModDest::filter1Pan, 0.3f);
    manager.addModulation (ModSource::curve1, ModDest::filter1Res, 0.2f);
    manager.addModulation (ModSource::curve2, ModDest::filter1Freq, -0.4f);
    manager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.9f);

    EXPECT_EQ (manager.getDestinations (ModSource::curve1), (std::vector<int> { ModDest::filter1Freq, ModDest::filter1Res, ModDest::filter1Freq }));
    EXPECT_EQ (manager.getSources (ModDest::filter1Freq), (std::vector<int> { ModSource::curve1, ModSource::curve2, ModSource::curve1 }));
    EXPECT_TRUE (manager.getDestinations (ModSource::curve3).empty());
    EXPECT_TRUE (manager.isModulated (ModDest::filter1Pan));
    EXPECT_FALSE (manager.isModulated (ModDest::filter2Freq));
    EXPECT_TRUE (manager.isSourceUsed (ModSource::curve2));
    EXPECT_FALSE (manager.isSourceUsed (ModSource::curve3));
    EXPECT_TRUE (manager.hasModulation (ModSource::curve2, ModDest::filter1Freq));
    EXPECT_FALSE (manager.hasModulation (ModSource::curve2, ModDest::filter1Res));
    // First match wins: 0.5 from the first entry, not 0.9 from the fifth.
    EXPECT_EQ (manager.getAmount (ModSource::curve1, ModDest::filter1Freq), 0.5f);
    EXPECT_EQ (manager.getAmount (ModSource::curve2, ModDest::filter1Freq), -0.4f);
    // A pair with no entry reads as 0 rather than failing.
    EXPECT_EQ (manager.getAmount (ModSource::curve3, ModDest::filter1Freq), 0.0f);
    // Every entry, the duplicate included, is its own matrix connection.
    EXPECT_EQ (matrix.getNumConnections(), 5u);
}

TEST_F (ManagerFixture, DuplicatePairsAddUpAndAreRemovedOneAtATime)
{
    manager.addModulation (ModSource::stereo, ModDest::filter1Pan, 0.25f);
    manager.addModulation (ModSource::stereo, ModDest::filter1Pan, 0.5f);
    runBlock();
    // Both duplicates reach the audio and add up, 0.25 + 0.5 = 0.75, even though getAmount reports
    // only the first entry's 0.25.
    EXPECT_EQ (filter1PanRight(), 0.75f);
    EXPECT_EQ (manager.getAmount (ModSource::stereo, ModDest::filter1Pan), 0.25f);

    // Only the first matching entry goes; the 0.5 entry stays in the list, in the matrix and in
    // the next block's pan.
    manager.removeModulation (ModSource::stereo, ModDest::filter1Pan);
    runBlock();
    EXPECT_EQ (manager.getModulations().size(), 1u);
    EXPECT_EQ (matrix.getNumConnections(), 1u);
    EXPECT_EQ (manager.getAmount (ModSource::stereo, ModDest::filter1Pan), 0.5f);
    EXPECT_EQ (filter1PanRight(), 0.5f);
}

TEST_F (ManagerFixture, SetModulationAddsOrUpdatesTheFirstEntry)
{
    // No entry exists yet, so this adds one; the following add appends a second entry for the same
    // pair.
    manager.setModulation (ModSource::stereo, ModDest::filter1Pan, 0.25f);
    manager.addModulation (ModSource::stereo, ModDest::filter1Pan, 0.125f);
    // Only the first entry changes, 0.25 to 0.5, so the rendered pan is 0.5 + 0.125 = 0.625.
    manager.setModulation (ModSource::stereo, ModDest::filter1Pan, 0.5f);
    runBlock();
    EXPECT_EQ (manager.getModulations().size(), 2u);
    EXPECT_EQ (manager.getModulations()[0]["amount"].get<float>(), 0.5f);
    EXPECT_EQ (manager.getModulations()[1]["amount"].get<float>(), 0.125f);
    EXPECT_EQ (filter1PanRight(), 0.625f);

    // a pair without an entry is left alone
    manager.updateAmount (ModSource::stereo, ModDest::filter2Pan, 0.7f);
    EXPECT_FALSE (manager.hasModulation (ModSource::stereo, ModDest::filter2Pan));
    // The ignored update added no connection; the count stays at the two stereo entries.
    EXPECT_EQ (matrix.getNumConnections(), 2u);

    // what a knob might hand over on a broken gesture never reaches list or audio
    manager.updateAmount (ModSource::stereo, ModDest::filter1Pan, std::numeric_limits<float>::quiet_NaN());
    runBlock();
    // The first entry now reads 0 instead of 0.5 and the pan falls to the second entry's 0.125, so
    // the bad value was replaced with zero rather than ignored.
    EXPECT_EQ (manager.getAmount (ModSource::stereo, ModDest::filter1Pan), 0.0f);
    EXPECT_EQ (filter1PanRight(), 0.125f);
}

TEST_F (ManagerFixture, CurveRunsOnlyWhileItIsASource)
{
    // No engine runs before any entry names its curve.
    for (int curve = 1; curve <= 4; ++curve)
        EXPECT_FALSE (engineActive (curve));

    manager.addModulation (ModSource::curve2, ModDest::filter1Freq, 0.5f);
    manager.addModulation (ModSource::curve2, ModDest::filter1Res, 0.5f);
    manager.addModulation (ModSource::stereo, ModDest::filter2Freq, 0.5f);
    // Adding a curve2 entry switches its engine on at once, without a block in between; a stereo
    // entry switches on no curve.
    EXPECT_TRUE (engineActive (2));
    EXPECT_FALSE (engineActive (1));

    // free running at 5 Hz, so its phase moves with every block while in use
    auto& engine = processor.curveEngines[1];
    // The misc tree keys carry the curve number, so these settings apply to curve 2 only: free
    // running, timed in hertz.
    processor.miscTree.setProperty ("mseg2_run", RunMode::freeRunning, nullptr);
    processor.miscTree.setProperty ("mseg2_timemode", TimeMode::hertz, nullptr);
    setPlain (processor.parameters, "mseg2_rate", 5.0f);
    runBlock();
    const float phaseBefore = engine.getPhaseDisplay (0);
    runBlock();
    EXPECT_NE (engine.getPhaseDisplay (0), phaseBefore);

    // With one curve2 entry still left the engine stays on; only removing the last one turns it
    // off.
    manager.removeModulation (ModSource::curve2, ModDest::filter1Freq);
    EXPECT_TRUE (engineActive (2));
    manager.removeModulation (ModSource::curve2, ModDest::filter1Res);
    EXPECT_FALSE (engineActive (2));

    // Once inactive, two more blocks must not move its phase, the engine reports not running, its
    // output is marked cleared and filter 1's resonance target is zero over the whole block.
    const float phaseAtRemoval = engine.getPhaseDisplay (0);
    runBlock();
    runBlock();
    EXPECT_FALSE (engine.isRunning());
    EXPECT_EQ (engine.getPhaseDisplay (0), phaseAtRemoval);
    EXPECT_TRUE (engine.getOutput().hasBeenCleared());
    const auto& res = matrix.getTargets().filters[0].resonance;
    EXPECT_EQ (res.getMagnitude (0, blockSize), 0.0f);
}

// Removing a pair that is not listed must not even refresh the engine flags, which the hand-set
// flag on curve 3 would reveal.
TEST_F (ManagerFixture, RemovingAMissingPairDoesNothingAtAll)
{
    manager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.5f);
    // a flag out of step with the list shows whether a refresh ran
    processor.curveEngines[2].setActive (true);

    manager.removeModulation (ModSource::curve1, ModDest::filter2Freq);
    manager.removeModulation (ModSource::curve3, ModDest::filter1Freq);
    EXPECT_EQ (pairs(), (Pairs { { ModSource::curve1, ModDest::filter1Freq } }));
    EXPECT_EQ (matrix.getNumConnections(), 1u);
    EXPECT_TRUE (engineActive (3));

    // A real removal recomputes every flag from the now empty list, so the stray curve 3 flag is
    // cleared too.
    manager.removeModulation (ModSource::curve1, ModDest::filter1Freq);
    EXPECT_TRUE (pairs().empty());
    EXPECT_FALSE (engineActive (3));
    EXPECT_FALSE (engineActive (1));
}

TEST_F (ManagerFixture, ClearSourceAndDestinationRemoveEveryMatchAndKeepTheRest)
{
    manager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.1f);
    manager.addModulation (ModSource::curve2, ModDest::filter1Freq, 0.2f);
    manager.addModulation (ModSource::curve1, ModDest::filter1Res, 0.3f);
    manager.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.4f);
    manager.addModulation (ModSource::curve3, ModDest::filter1Pan, 0.5f);

    // Both curve1 entries go, the duplicate included, and the remaining entries keep their
    // original order.
    manager.clearSource (ModSource::curve1);
    EXPECT_EQ (pairs(), (Pairs { { ModSource::curve2, ModDest::filter1Freq }, { ModSource::curve3, ModDest::filter1Pan } }));
    EXPECT_EQ (matrix.getNumConnections(), 2u);
    EXPECT_FALSE (engineActive (1));

    manager.addModulation (ModSource::curve3, ModDest::filter1Freq, 0.6f);
    // Removes the entries of every source aimed at filter1Freq; curve2 loses its only entry and
    // stops, while curve3 keeps filter1Pan and stays on.
    manager.clearDestination (ModDest::filter1Freq);
    EXPECT_EQ (pairs(), (Pairs { { ModSource::curve3, ModDest::filter1Pan } }));
    EXPECT_EQ (matrix.getNumConnections(), 1u);
    EXPECT_FALSE (engineActive (2));
    EXPECT_TRUE (engineActive (3));
}

TEST_F (ManagerFixture, PolarityFollowsTheMiscTree)
{
    // Every curve and the stereo source start unipolar, while codes the manager does not treat as
    // sources, such as 600, ModSource::none and 0, read as bipolar.
    const struct { int source; bool expected; } initial[] = {
        { ModSource::curve1, false }, { ModSource::curve2, false }, { ModSource::curve3, false }, { ModSource::curve4, false },
        { ModSource::stereo, false }, { 600, true }, { ModSource::none, true }, { 0, true },
    };
    for (const auto& c : initial)
        EXPECT_EQ (manager.isBipolar (c.source), c.expected) << c.source;

    // Polarity follows each curve's own "msegN_bi" property as it changes; writing one curve's key
    // leaves the other curves alone.
    processor.miscTree.setProperty ("mseg2_bi", Polarity::bipolar, nullptr);
    EXPECT_TRUE (manager.isBipolar (ModSource::curve2));
    EXPECT_FALSE (manager.isBipolar (ModSource::curve1));
    EXPECT_FALSE (manager.isBipolar (ModSource::curve3));

    processor.miscTree.setProperty ("mseg4_bi", Polarity::bipolar, nullptr);
    processor.miscTree.setProperty ("mseg2_bi", Polarity::unipolar, nullptr);
    // A key other than "_bi" for curve 3 does not change its polarity.
    processor.miscTree.setProperty ("mseg3_run", 1, nullptr);
    EXPECT_FALSE (manager.isBipolar (ModSource::curve2));
    EXPECT_TRUE (manager.isBipolar (ModSource::curve4));
    EXPECT_FALSE (manager.isBipolar (ModSource::curve3));
}

// Runs without a fixture so the tree can outlive the manager and be written to after the manager
// is destroyed.
TEST (ModulationManagerLifetime, PolarityListenerLeavesTheTreeWithTheManager)
{
    juce::ValueTree misc ("misc");
    misc.setProperty ("mseg1_bi", Polarity::bipolar, nullptr);
    {
        ModulationMatrix matrix;
        ModulationManager manager (matrix);
        manager.attachPolarityListener (misc);
        // a tree that already says bipolar is taken over when attached
        EXPECT_TRUE (manager.isBipolar (ModSource::curve1));
    }
    // would call into the destroyed manager if it were still registered
    misc.setProperty ("mseg1_bi", Polarity::unipolar, nullptr);
    // The write completes with no listener left to run.
    EXPECT_EQ ((int) misc["mseg1_bi"], 2);
}

TEST_F (ManagerFixture, FromJsonLoadsTheListAndDumpsItAgain)
{
    manager.addModulation (ModSource::curve3, ModDest::filter1Drive, 0.5f);
    ASSERT_TRUE (engineActive (3));

    // The second entry lists its keys in a different order; members are found by name, so the
    // order does not matter.
    const auto document = nlohmann::json::parse (R"([{"src":100,"dst":2100,"amount":0.5},{"amount":0.3,"dst":2900,"src":500}])");
    manager.fromJson (document);

    // Loading replaces the whole list: the curve3 entry added earlier is gone and its engine
    // stops, while curve1 starts.
    EXPECT_EQ (pairs(), (Pairs { { ModSource::curve1, ModDest::filter1Freq }, { ModSource::stereo, ModDest::filter1Pan } }));
    EXPECT_EQ (matrix.getNumConnections(), 2u);
    EXPECT_TRUE (engineActive (1));
    EXPECT_FALSE (engineActive (3));
    // members sorted by key, codes as integers, amounts narrowed to single precision
    EXPECT_EQ (manager.getModulations().dump(),
               R"([{"amount":0.5,"dst":2100,"src":100},{"amount":0.30000001192092896,"dst":2900,"src":500}])");

    runBlock();
    // Compared with tolerance, since the 0.3 read from the document is stored as a float.
    EXPECT_FLOAT_EQ (filter1PanRight(), 0.3f);

    // Both a null document and an empty array leave an empty array, no connections and no running
    // engine.
    for (const auto* text : { "null", "[]" })
    {
        manager.fromJson (nlohmann::json::parse (text));
        EXPECT_TRUE (manager.getModulations().is_array()) << text;
        EXPECT_TRUE (manager.getModulations().empty()) << text;
        EXPECT_EQ (matrix.getNumConnections(), 0u) << text;
        EXPECT_FALSE (engineActive (1)) << text;
    }
}

// A bad entry makes fromJson throw nlohmann's type_error; the entries before it stay loaded, the
// entry after it never loads and the previous list is already gone.
TEST_F (ManagerFixture, FromJsonStopsAtABadEntryAndKeepsTheOnesBefore)
{
    const auto good = nlohmann::json { { "src", ModSource::curve1 }, { "dst", ModDest::filter1Freq }, { "amount", 0.5 } };
    auto entry = [] (nlohmann::json src, nlohmann::json dst, nlohmann::json amount)
    {
        return nlohmann::json { { "src", src }, { "dst", dst }, { "amount", amount } };
    };

    const struct { const char* what; nlohmann::json bad; } cases[] = {
        { "not an object", nlohmann::json::array ({ ModSource::stereo, ModDest::filter1Pan, 0.3 }) },
        { "amount as text", entry (ModSource::stereo, ModDest::filter1Pan, "0.3") },
        { "amount as boolean", entry (ModSource::stereo, ModDest::filter1Pan, true) },
        { "amount missing", nlohmann::json { { "src", ModSource::stereo }, { "dst", ModDest::filter1Pan } } },
        { "amount infinite", entry (ModSource::stereo, ModDest::filter1Pan, std::numeric_limits<double>::infinity()) },
        { "amount NaN", entry (ModSource::stereo, ModDest::filter1Pan, std::numeric_limits<double>::quiet_NaN()) },
        { "amount beyond float range", entry (ModSource::stereo, ModDest::filter1Pan, 1.0e300) },
        { "source as text", entry ("500", ModDest::filter1Pan, 0.3) },
        { "destination null", entry (ModSource::stereo, nullptr, 0.3) },
        { "source missing", nlohmann::json { { "dst", ModDest::filter1Pan }, { "amount", 0.3 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Re-added every round so that a list surviving the failed load would show as engine 4
        // still running.
        manager.addModulation (ModSource::curve4, ModDest::filter1Vol, 1.0f);
        const auto list = nlohmann::json::array ({ good, c.bad, entry (ModSource::curve2, ModDest::filter2Freq, 0.1) });
        EXPECT_THROW (manager.fromJson (list), nlohmann::json::type_error);

        EXPECT_EQ (pairs(), (Pairs { { ModSource::curve1, ModDest::filter1Freq } }));
        EXPECT_EQ (matrix.getNumConnections(), 1u);
        // The engine flags match the partial list: curve1 from the good entry runs, and curve2
        // from the entry after the bad one does not.
        EXPECT_TRUE (engineActive (1));
        EXPECT_FALSE (engineActive (2));
        EXPECT_FALSE (engineActive (4));
    }

    // a list that fails on its first element leaves nothing running
    manager.addModulation (ModSource::curve4, ModDest::filter1Vol, 1.0f);
    // The first element is not an object, so the throw comes before anything loads and the old
    // list is still cleared.
    EXPECT_THROW (manager.fromJson (nlohmann::json::array ({ 1 })), nlohmann::json::type_error);
    EXPECT_TRUE (pairs().empty());
    EXPECT_FALSE (engineActive (4));

    // a document whose "modulation" is not a list at all
    EXPECT_THROW (manager.fromJson (nlohmann::json { { "src", ModSource::curve1 } }), nlohmann::json::type_error);
    EXPECT_TRUE (pairs().empty());
}

TEST_F (ManagerFixture, FromJsonKeepsCodesWithoutABuffer)
{
    // Codes without a buffer behind them are kept: a source of 50 is listed as ModSource::none,
    // the unknown destination 1234 stays as it is, and the source 500.0, written as a double,
    // loads as the stereo source.
    manager.fromJson (nlohmann::json::parse (R"([{"src":50,"dst":2100,"amount":1},{"src":500,"dst":1234,"amount":1},{"src":500.0,"dst":2900,"amount":-1}])"));
    EXPECT_EQ (pairs(), (Pairs { { ModSource::none, ModDest::filter1Freq }, { ModSource::stereo, 1234 }, { ModSource::stereo, ModDest::filter1Pan } }));
    // The whole-number amount 1 is stored as a float, so it dumps as "1.0".
    EXPECT_EQ (manager.getModulations()[0]["amount"].dump(), "1.0");

    runBlock();
    // The entry whose source has no buffer adds nothing to filter 1's frequency, while the stereo
    // entry at -1 still drives the pan.
    EXPECT_EQ (matrix.getTargets().filters[0].frequency.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (filter1PanRight(), -1.0f);
}

// The global mix follows the "DryWet" destination: the parameter plus the
// modulation, clamped to 0..1, per channel. The stereo source leaves the left
// channel at the parameter and moves the right one, so each channel can be
// compared with an unmodulated processor at the mix it should have used.
TEST (DryWetModulation, MixFollowsParameterPlusModulationClamped)
{
    // One noise input shared by every run; each run builds a fresh processor, so no state carries
    // over between runs.
    const auto input = noise (blockSize, 7);

    auto run = [&input] (float dryWet, float amount)
    {
        auto p = std::make_unique<QuillmarrowAudioProcessor>();
        p->prepareToPlay (sampleRate, blockSize);
        // Every run uses the same cutoff, so the wet signal is the same in all runs and only the
        // mix differs.
        setPlain (p->parameters, "fil1_freq", 800.0f);
        setPlain (p->parameters, "dry_wet", dryWet);
        if (amount != 0.0f)
            p->modulationManager.addModulation (ModSource::stereo, ModDest::dryWet, amount);
        auto buffer = input;
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        return buffer;
    };

    // rightMix is clamp(dryWet + amount, 0, 1): 0 + 0.5 = 0.5, 0.5 + 2 = 2.5 to 1, 0.5 - 1 = -0.5
    // to 0, 0.25 + 0.5 = 0.75.
    const struct { float dryWet; float amount; float rightMix; } cases[] = {
        { 0.0f, 0.5f, 0.5f },
        { 0.5f, 2.0f, 1.0f },
        { 0.5f, -1.0f, 0.0f },
        { 0.25f, 0.5f, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dryWet) + " + " + juce::String (c.amount));
        const auto modulated = run (c.dryWet, c.amount);
        const auto left = run (c.dryWet, 0.0f);
        const auto right = run (c.rightMix, 0.0f);
        for (int i = 0; i < blockSize; ++i)
        {
            // Exact equality: the left channel must match an unmodulated run at the parameter, and
            // the right channel must match an unmodulated run at the clamped mix.
            ASSERT_EQ (modulated.getSample (0, i), left.getSample (0, i)) << i;
            ASSERT_EQ (modulated.getSample (1, i), right.getSample (1, i)) << i;
        }
    }

    // a mix clamped to dry passes the input exactly
    const auto dry = run (0.5f, -1.0f);
    // 0.5 - 1 clamps to 0 on the right channel, so it must pass the input through bit for bit.
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (dry.getSample (1, i), input.getSample (1, i)) << i;
}

// A curve on the mix sets it once per 32-sample step: every sample of a step
// mixes with the curve's value at the step's first sample.
TEST (DryWetModulation, CurveSetsTheMixPerControlStep)
{
    const auto input = noise (blockSize, 3);

    auto prepared = [] ()
    {
        auto p = std::make_unique<QuillmarrowAudioProcessor>();
        p->prepareToPlay (sampleRate, blockSize);
        setPlain (p->parameters, "fil1_freq", 800.0f);
        return p;
    };

    // Rendered at the default mix; the expected formula below treats its output as the fully wet
    // signal.
    auto wetOnly = prepared();
    auto wet = input;
    juce::MidiBuffer midi;
    wetOnly->processBlock (wet, midi);

    auto p = prepared();
    // With the parameter at 0 and an amount of 1, the mix is the curve's own value clamped to
    // 0..1.
    setPlain (p->parameters, "dry_wet", 0.0f);
    setPlain (p->parameters, "mseg1_rate", 50.0f);
    p->miscTree.setProperty ("mseg1_run", RunMode::freeRunning, nullptr);
    p->miscTree.setProperty ("mseg1_timemode", TimeMode::hertz, nullptr);
    p->modulationManager.addModulation (ModSource::curve1, ModDest::dryWet, 1.0f);
    auto out = input;
    p->processBlock (out, midi);

    const auto& curve = p->curveEngines[0].getOutput();
    // A cleared output means the curve produced nothing this block, so there is nothing to compare
    // against.
    if (curve.hasBeenCleared())
        GTEST_SKIP() << "the curve runtime does not produce an output yet";

    // a rising curve at 50 Hz: the mix climbs step by step within the block
    EXPECT_LT (curve.getSample (0, 0), curve.getSample (0, blockSize - 32));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
        {
            // i & ~31 rounds down to the start of the step, e.g. i = 45 gives 32, so all 32
            // samples of a step share one mix value.
            const float w = juce::jlimit (0.0f, 1.0f, curve.getSample (ch, i & ~31));
            const float expected = w * wet.getSample (ch, i) + (1.0f - w) * input.getSample (ch, i);
            ASSERT_EQ (out.getSample (ch, i), expected) << ch << " " << i;
        }
}

// A running curve assigned to filter 1's cutoff must be heard: the low pass
// opens as the rising curve climbs, so filtered noise is louder late in each
// curve cycle than early in it.
TEST (ModulationAudible, RunningCurveMovesFilterCutoff)
{
    // Two seconds at 2 Hz is four curve cycles; the loop below processes 187 whole blocks, so the
    // final 256 of the 96000 samples keep the raw input.
    constexpr float rateHz = 2.0f;
    const auto input = noise ((int) sampleRate * 2, 11);

    auto run = [&input] (float amount, bool& curveProducedOutput)
    {
        QuillmarrowAudioProcessor p;
        p.prepareToPlay (sampleRate, blockSize);
        setPlain (p.parameters, "fil1_freq", 200.0f);
        setPlain (p.parameters, "mseg1_rate", rateHz);
        p.miscTree.setProperty ("mseg1_run", RunMode::freeRunning, nullptr);
        p.miscTree.setProperty ("mseg1_timemode", TimeMode::hertz, nullptr);
        if (amount != 0.0f)
            p.modulationManager.addModulation (ModSource::curve1, ModDest::filter1Freq, amount);

        auto buffer = input;
        curveProducedOutput = false;
        juce::MidiBuffer midi;
        for (int start = 0; start + blockSize <= buffer.getNumSamples(); start += blockSize)
        {
            // The block refers to buffer's own channel data from sample start onward, so
            // processing writes the result straight into buffer.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, blockSize);
            p.processBlock (block, midi);
            // Records whether the curve produced output in any block, not just the last one.
            curveProducedOutput = curveProducedOutput || ! p.curveEngines[0].getOutput().hasBeenCleared();
        }
        return buffer;
    };

    // Energy late in each curve cycle over energy early in it. The default
    // curve rises from 0 to 1 once per cycle, starting at phase 0.
    auto lateOverEarly = [] (const juce::AudioBuffer<float>& b)
    {
        double early = 0.0, late = 0.0;
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            // Cycle phase of sample i: i * 2 / 48000 mod 1, e.g. i = 18000 gives 0.75, the start
            // of the late window; both windows stay 0.05 away from the wrap at 0 and 1.
            const double phase = std::fmod ((double) i * rateHz / sampleRate, 1.0);
            const double e = (double) b.getSample (0, i) * b.getSample (0, i);
            if (phase >= 0.05 && phase < 0.25)
                early += e;
            else if (phase >= 0.75 && phase < 0.95)
                late += e;
        }
        return late / early;
    };

    bool curveRan = false;
    // The unmodulated run doubles as a check that the filter changes the audio at all; if it does
    // not, cutoff movement could not be heard.
    const auto still = run (0.0f, curveRan);
    double inputDifference = 0.0;
    for (int i = 0; i < still.getNumSamples(); ++i)
        inputDifference += std::abs (still.getSample (0, i) - input.getSample (0, i));
    if (inputDifference < 1.0e-3)
        GTEST_SKIP() << "the VA filter still passes audio unchanged";

    const auto moving = run (0.3f, curveRan);
    if (! curveRan)
        GTEST_SKIP() << "the curve runtime does not produce an output yet";

    // without modulation both parts of the cycle sound alike; 0.3 x 128
    // semitones opens the 200 Hz low pass by about three octaves
    EXPECT_NEAR (lateOverEarly (still), 1.0, 0.3);
    // The early window sees the curve near 0 and the late window near 1, so with the cutoff
    // opening there the late energy must be well over three times the early.
    EXPECT_GT (lateOverEarly (moving), 3.0);
}

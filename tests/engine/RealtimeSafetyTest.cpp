/*
 * Checks that processBlock makes no heap allocation. The fixture skips itself when the allocation
 * guard is inactive. Otherwise it attaches a playhead, prepares at 48 kHz with 256-sample blocks,
 * adds ten modulations that use every curve and the stereo source, and sets each curve's _rand
 * parameter to the top of its range. runBlocks fills each block with seeded noise and random MIDI
 * notes and counts allocations only inside processBlock. It then advances the playhead and checks
 * that the output is finite. The tests cover the guard's own sensitivity, the filter types under
 * both routings, the run and time modes, modulation edits between blocks, and decay to clean
 * zeros.
 */
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/AllocationGuard.h"
#include "support/PlayingHead.h"
#include <gtest/gtest.h>

using brlg::QuillmarrowAudioProcessor;

namespace
{
namespace FilterType = brlg::FilterType;
namespace ModDest = brlg::ModDest;
namespace ModSource = brlg::ModSource;
namespace Polarity = brlg::Polarity;
namespace RoutingMode = brlg::RoutingMode;
namespace RunMode = brlg::RunMode;
namespace TimeMode = brlg::TimeMode;

// A processor with every curve running and modulating, fed with noise and
// MIDI notes, whose blocks are counted for heap allocations.
class RealtimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In that build the guard cannot count, so a zero count would prove nothing.
        if (! allocation_guard::isActive())
            GTEST_SKIP() << "the sanitizers own the allocator in this build";

        // The playhead is set before prepare and moved on after each block.
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, blockSize);
        auto& m = processor.modulationManager;
        // Each curve drives at least two destinations and the stereo source one; the destinations
        // include filter parameters, a curve's rate, a curve's scale and dry/wet. One amount is
        // negative.
        m.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.3f);
        m.addModulation (ModSource::curve2, ModDest::filter1Res, 0.5f);
        m.addModulation (ModSource::curve3, ModDest::filter1Pan, 0.4f);
        m.addModulation (ModSource::curve4, ModDest::filter1Formant, 0.6f);
        m.addModulation (ModSource::curve1, ModDest::curve2Rate, 0.2f);
        m.addModulation (ModSource::curve2, ModDest::curve4Scale, 0.3f);
        m.addModulation (ModSource::stereo, ModDest::filter2Freq, 0.1f);
        m.addModulation (ModSource::curve3, ModDest::filter1Vol, -0.2f);
        m.addModulation (ModSource::curve4, ModDest::filter1Drive, 0.7f);
        m.addModulation (ModSource::curve1, ModDest::dryWet, 0.25f);
        for (int n = 1; n <= 4; ++n)
            set (brlg::ids::curve (n, "_rand"), 1.0f);
    }

    // Takes a normalised 0..1 value and notifies the host, as an edit from outside the audio
    // thread would.
    void set (const juce::String& id, float normalised)
    {
        processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
    }

    // Stores an int in the misc tree with no undo manager.
    void misc (const juce::String& key, int value) { processor.miscTree.setProperty (juce::Identifier (key), value, nullptr); }

    // Runs blocks with notes and returns the allocations made inside processBlock.
    size_t runBlocks (int blocks)
    {
        size_t total = 0;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
            midi.clear();
            // Six note pairs on channel 1: notes 40..63, velocities 0..127, and positions drawn
            // independently, so a note-off can come before its note-on.
            for (int e = 0; e < 6; ++e)
            {
                const int note = 40 + random.nextInt (24);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) random.nextInt (128)), random.nextInt (blockSize));
                midi.addEvent (juce::MidiMessage::noteOff (1, note), random.nextInt (blockSize));
            }
            // Blocks 3, 10, 17 and so on also get an all-notes-off at sample 128.
            if (b % 7 == 3)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), blockSize / 2);

            {
                // The count covers only processBlock, so the noise and MIDI set-up above are not
                // counted.
                allocation_guard::ScopedCount allocations;
                processor.processBlock (buffer, midi);
                total += allocations.allocations();
            }
            // Moves the playhead on by one block.
            head.advance (blockSize);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    EXPECT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        }
        return total;
    }

    static constexpr int blockSize = 256;
    PlayingHead head;
    // A fixed seed gives the same noise and notes on every run, so a failure can be reproduced.
    juce::Random random { 99 };
    QuillmarrowAudioProcessor processor;
};
}

TEST_F (RealtimeSafety, TheGuardSeesEveryKindOfAllocation)
{
    // the optimiser may drop an allocation whose memory nobody reads
    [[maybe_unused]] static void* volatile sink = nullptr;
    // Returns the number of allocations made while the given callable runs.
    auto counted = [] (auto&& allocate)
    {
        allocation_guard::ScopedCount count;
        allocate();
        return count.allocations();
    };
    // A vector, a HeapBlock, a long String and a MidiBuffer event must each register at least
    // once.
    EXPECT_GE (counted ([] { std::vector<int> v (10); juce::ignoreUnused (v.data()); }), 1u);
    EXPECT_GE (counted ([] { juce::HeapBlock<float> block (64); sink = block.get(); }), 1u);
    EXPECT_GE (counted ([] { juce::String text ("a string long enough to need the heap, surely"); juce::ignoreUnused (text); }), 1u);
    EXPECT_GE (counted ([] { juce::MidiBuffer m; m.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0); }), 1u);
    // A stack array must register none, so the guard does not count where nothing is allocated.
    EXPECT_EQ (counted ([] { float x[16] {}; juce::ignoreUnused (x); }), 0u);
}

TEST_F (RealtimeSafety, EveryFilterTypeProcessesWithoutAllocating)
{
    // Two routings times six types; slot 2 takes highPass24, or combPlus when slot 1 is already
    // highPass24, so the two slots always differ.
    for (int routing : { RoutingMode::serial, RoutingMode::parallel })
        for (int type : { FilterType::lowPass24, FilterType::highPass24, FilterType::highPass12, FilterType::formant,
                          FilterType::combPlus, FilterType::combMinus })
        {
            misc ("routing", routing);
            processor.filterTree.setProperty ("fil1_type", type, nullptr);
            processor.filterTree.setProperty ("fil2_type", type == FilterType::highPass24 ? FilterType::combPlus : FilterType::highPass24, nullptr);
            // These two blocks are run but not checked.
            runBlocks (2); // first blocks after a change may settle
            EXPECT_EQ (runBlocks (20), 0u) << "type " << type << " routing " << routing;
        }
}

TEST_F (RealtimeSafety, EveryRunModeAndTimeModeProcessesWithoutAllocating)
{
    for (int run : { RunMode::syncToTrack, RunMode::freeRunning, RunMode::keyTrig, RunMode::keyTrigLegato,
                     RunMode::keyGate, RunMode::keyOneShot })
        for (int time : { TimeMode::hertz, TimeMode::beat, TimeMode::beatTwoThirds, TimeMode::triplet })
        {
            for (int n = 1; n <= 4; ++n)
            {
                misc (brlg::ids::curve (n, "_run"), run);
                misc (brlg::ids::curve (n, "_timemode"), time);
                // Odd curves are unipolar and even curves bipolar, so both polarities run in every
                // case.
                misc (brlg::ids::curve (n, "_bi"), n % 2 == 0 ? Polarity::bipolar : Polarity::unipolar);
            }
            set ("mseg1_rate", 1.0f); // 50 Hz: many cycles, many random redraws
            set ("mseg2_beat", 1.0f);
            runBlocks (2);
            // Six run modes times four time modes: 24 combinations, each 20 blocks long.
            EXPECT_EQ (runBlocks (20), 0u) << "run mode " << run << " time mode " << time;
        }
}

TEST_F (RealtimeSafety, ModulationEditsBetweenBlocksDoNotMakeTheAudioAllocate)
{
    runBlocks (2);
    auto& m = processor.modulationManager;
    size_t total = 0;
    for (int round = 0; round < 30; ++round)
    {
        // the message thread's edits allocate there, never in the block
        m.setModulation (ModSource::curve1, ModDest::filter2Freq, 0.01f * (float) round);
        // Every third round removes the connection, and the other rounds add it.
        if (round % 3 == 0)
            m.removeModulation (ModSource::curve3, ModDest::filter1Pan);
        else
            m.addModulation (ModSource::curve3, ModDest::filter1Pan, 0.4f);
        // Every fifth round clears curve4's connections; later rounds add one back when curve4 is
        // unused.
        if (round % 5 == 0)
            m.clearSource (ModSource::curve4);
        else if (! m.isSourceUsed (ModSource::curve4))
            m.addModulation (ModSource::curve4, ModDest::filter1Formant, 0.6f);
        // One block per round, so each edit is followed by audio.
        total += runBlocks (1);
    }
    EXPECT_EQ (total, 0u);
}

TEST_F (RealtimeSafety, SilenceAfterLoudInputDecaysToCleanZerosNotDenormals)
{
    // High resonance on slot 1, and a comb with high resonance on slot 2, give long ringing tails.
    set ("fil1_res", 0.95f);
    set ("fil1_freq", 0.3f);
    processor.filterTree.setProperty ("fil2_type", FilterType::combPlus, nullptr);
    set ("fil2_res", 0.9f);
    // Clears every modulation so nothing keeps moving the filters during the silence.
    processor.modulationManager.clearSource (ModSource::curve1);
    processor.modulationManager.clearSource (ModSource::curve2);
    processor.modulationManager.clearSource (ModSource::curve3);
    processor.modulationManager.clearSource (ModSource::curve4);
    processor.modulationManager.clearSource (ModSource::stereo);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Forty blocks of noise in -0.5..0.5 fill the filters' state.
    for (int b = 0; b < 40; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        processor.processBlock (buffer, midi);
    }
    int subnormal = 0;
    // 2000 blocks of 256 samples is 512000 samples, about 10.7 seconds at 48 kHz.
    for (int b = 0; b < 2000; ++b) // about ten seconds of silence
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                subnormal += std::fpclassify (buffer.getSample (ch, i)) == FP_SUBNORMAL ? 1 : 0;
    }
    // Every sample during the decay must be zero or normal; none may be subnormal.
    EXPECT_EQ (subnormal, 0);
}

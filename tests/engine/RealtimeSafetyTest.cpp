#include "engine/QuillmarrowAudioProcessor.h"
#include "support/AllocationGuard.h"
#include "support/PlayingHead.h"
#include <gtest/gtest.h>

using brlg::QuillmarrowAudioProcessor;

namespace
{
// A processor with every curve running and modulating, fed with noise and
// MIDI notes, whose blocks are counted for heap allocations.
class RealtimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! allocation_guard::isActive())
            GTEST_SKIP() << "the sanitizers own the allocator in this build";

        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, blockSize);
        auto& m = processor.modulationManager;
        m.addModulation (100, 2100, 0.3f);
        m.addModulation (200, 2300, 0.5f);
        m.addModulation (300, 2900, 0.4f);
        m.addModulation (400, 3010, 0.6f);
        m.addModulation (100, 3700, 0.2f);
        m.addModulation (200, 4500, 0.3f);
        m.addModulation (500, 2200, 0.1f);
        m.addModulation (300, 2700, -0.2f);
        m.addModulation (400, 2500, 0.7f);
        m.addModulation (100, 1000, 0.25f);
        for (int n = 1; n <= 4; ++n)
            set ("mseg" + juce::String (n) + "_rand", 1.0f);
    }

    void set (const juce::String& id, float normalised)
    {
        processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
    }

    void misc (const juce::String& key, int value) { processor.miscTree.setProperty (juce::Identifier (key), value, nullptr); }

    // Runs blocks with notes and returns the allocations made inside processBlock.
    size_t runBlocks (int count)
    {
        size_t total = 0;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        for (int b = 0; b < count; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
            midi.clear();
            for (int e = 0; e < 6; ++e)
            {
                const int note = 40 + random.nextInt (24);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) random.nextInt (128)), random.nextInt (blockSize));
                midi.addEvent (juce::MidiMessage::noteOff (1, note), random.nextInt (blockSize));
            }
            if (b % 7 == 3)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), blockSize / 2);

            {
                allocation_guard::ScopedCount count;
                processor.processBlock (buffer, midi);
                total += count.allocations();
            }
            head.advance (blockSize);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    EXPECT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        }
        return total;
    }

    static constexpr int blockSize = 256;
    PlayingHead head;
    juce::Random random { 99 };
    QuillmarrowAudioProcessor processor;
};
}

TEST_F (RealtimeSafety, TheGuardSeesEveryKindOfAllocation)
{
    // the optimiser may drop an allocation whose memory nobody reads
    static void* volatile sink = nullptr;
    auto counted = [] (auto&& allocate)
    {
        allocation_guard::ScopedCount count;
        allocate();
        return count.allocations();
    };
    EXPECT_GE (counted ([] { std::vector<int> v (10); juce::ignoreUnused (v.data()); }), 1u);
    EXPECT_GE (counted ([] { juce::HeapBlock<float> block (64); sink = block.get(); }), 1u);
    EXPECT_GE (counted ([] { juce::String text ("a string long enough to need the heap, surely"); juce::ignoreUnused (text); }), 1u);
    EXPECT_GE (counted ([] { juce::MidiBuffer m; m.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0); }), 1u);
    EXPECT_EQ (counted ([] { float x[16] {}; juce::ignoreUnused (x); }), 0u);
}

TEST_F (RealtimeSafety, EveryFilterTypeProcessesWithoutAllocating)
{
    for (int routing : { 2, 1 })
        for (int type : { 10, 90, 110, 200, 220, 230 })
        {
            misc ("routing", routing);
            processor.filterTree.setProperty ("fil1_type", type, nullptr);
            processor.filterTree.setProperty ("fil2_type", type == 90 ? 220 : 90, nullptr);
            runBlocks (2); // first blocks after a change may settle
            EXPECT_EQ (runBlocks (20), 0u) << "type " << type << " routing " << routing;
        }
}

TEST_F (RealtimeSafety, EveryRunModeAndTimeModeProcessesWithoutAllocating)
{
    for (int run : { 10, 20, 30, 40, 50, 60 })
        for (int time : { 10, 20, 30, 40 })
        {
            for (int n = 1; n <= 4; ++n)
            {
                misc ("mseg" + juce::String (n) + "_run", run);
                misc ("mseg" + juce::String (n) + "_timemode", time);
                misc ("mseg" + juce::String (n) + "_bi", n % 2 == 0 ? 1 : 2);
            }
            set ("mseg1_rate", 1.0f); // 50 Hz: many cycles, many random redraws
            set ("mseg2_beat", 1.0f);
            runBlocks (2);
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
        m.setModulation (100, 2200, 0.01f * (float) round);
        if (round % 3 == 0)
            m.removeModulation (300, 2900);
        else
            m.addModulation (300, 2900, 0.4f);
        if (round % 5 == 0)
            m.clearSource (400);
        else if (! m.isSourceUsed (400))
            m.addModulation (400, 3010, 0.6f);
        total += runBlocks (1);
    }
    EXPECT_EQ (total, 0u);
}

TEST_F (RealtimeSafety, SilenceAfterLoudInputDecaysToCleanZerosNotDenormals)
{
    set ("fil1_res", 0.95f);
    set ("fil1_freq", 0.3f);
    processor.filterTree.setProperty ("fil2_type", 220, nullptr);
    set ("fil2_res", 0.9f);
    processor.modulationManager.clearSource (100);
    processor.modulationManager.clearSource (200);
    processor.modulationManager.clearSource (300);
    processor.modulationManager.clearSource (400);
    processor.modulationManager.clearSource (500);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < 40; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        processor.processBlock (buffer, midi);
    }
    int subnormal = 0;
    for (int b = 0; b < 2000; ++b) // about ten seconds of silence
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                subnormal += std::fpclassify (buffer.getSample (ch, i)) == FP_SUBNORMAL ? 1 : 0;
    }
    EXPECT_EQ (subnormal, 0);
}

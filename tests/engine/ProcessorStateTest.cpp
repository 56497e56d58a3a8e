#include "engine/QuillmarrowAudioProcessor.h"
#include <gtest/gtest.h>

using brlg::QuillmarrowAudioProcessor;

TEST (ProcessorState, FreshTreeHasItsChildrenInOrderWithDefaults)
{
    QuillmarrowAudioProcessor p;
    auto state = p.parameters.state;
    // the parameter tree keeps one PARAM child per parameter, then our three
    ASSERT_EQ (state.getNumChildren(), 44 + 3);
    const int first = state.getNumChildren() - 3;
    EXPECT_EQ (state.getChild (first).getType().toString(), "misc");
    EXPECT_EQ (state.getChild (first + 1).getType().toString(), "string");
    EXPECT_EQ (state.getChild (first + 2).getType().toString(), "filter");
    EXPECT_EQ (state.getType().toString(), "Quillmarrow");

    auto misc = state.getChild (first);
    EXPECT_EQ (misc.getNumProperties(), 2 + 4 * 4);
    EXPECT_EQ ((int) misc["routing"], 2);
    EXPECT_EQ ((int) misc["mseg_selected"], 1);
    for (int n = 1; n <= 4; ++n)
    {
        const auto prefix = "mseg" + juce::String (n);
        EXPECT_EQ ((int) misc[juce::Identifier (prefix + "_timemode")], 20);
        EXPECT_EQ ((int) misc[juce::Identifier (prefix + "_bi")], 2);
        EXPECT_EQ ((int) misc[juce::Identifier (prefix + "_run")], 10);
        EXPECT_EQ ((int) misc[juce::Identifier (prefix + "_brush")], 10);
        EXPECT_TRUE (misc[juce::Identifier (prefix + "_run")].isInt());
    }

    auto strings = state.getChild (first + 1);
    EXPECT_EQ (strings.getNumProperties(), 5);
    EXPECT_EQ (strings["preset_name"].toString(), "INIT PATCH");
    EXPECT_EQ (strings["preset_author"].toString(), "TheBrasslodge");
    EXPECT_EQ (strings["preset_comment"].toString(), "");
    EXPECT_TRUE (strings["preset_comment"].isString());
    EXPECT_EQ (strings["preset_category"].toString(), "-");
    const auto date = strings["preset_date"].toString();
    // "yyyy-mm-dd hh:mm"
    EXPECT_TRUE (date.length() == 16 && date[4] == '-' && date[7] == '-' && date[10] == ' ' && date[13] == ':') << date;
    EXPECT_EQ (date.substring (0, 10), brlg::getCurrentDateString().substring (0, 10));

    auto filter = state.getChild (first + 2);
    EXPECT_EQ (filter.getNumProperties(), 2);
    EXPECT_EQ ((int) filter["fil1_type"], 10);
    EXPECT_EQ ((int) filter["fil2_type"], 90);

    EXPECT_EQ (p.getFilterType (0), 10);
    EXPECT_EQ (p.getFilterType (1), 90);
    EXPECT_EQ (p.getRouting(), 2);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getNumPrograms(), 1);
}

TEST (ProcessorState, ListenersCarryRoutingAndFilterTypes)
{
    QuillmarrowAudioProcessor p;
    p.miscTree.setProperty ("routing", 1, nullptr);
    EXPECT_EQ (p.getRouting(), 1);
    p.miscTree.setProperty ("mseg_selected", 3, nullptr);
    EXPECT_EQ (p.getRouting(), 1);
    p.filterTree.setProperty ("fil2_type", 220, nullptr);
    EXPECT_EQ (p.getFilterType (1), 220);
    EXPECT_EQ (p.getFilterType (0), 10);
    p.filterTree.setProperty ("fil1_type", 200, nullptr);
    EXPECT_EQ (p.getFilterType (0), 200);
}

namespace
{
// Processes one block of a ramp through the processor and returns the output.
juce::AudioBuffer<float> runRamp (QuillmarrowAudioProcessor& p, int n)
{
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        b.setSample (0, i, 0.001f * (float) i - 0.3f);
        b.setSample (1, i, -0.002f * (float) i + 0.25f);
    }
    juce::MidiBuffer midi;
    p.processBlock (b, midi);
    return b;
}

// With both slots switched off (and drive, volume and pan at their defaults)
// every slot passes audio unchanged.
void switchSlotsOff (QuillmarrowAudioProcessor& p)
{
    for (const auto* id : { "fil1_enabled", "fil2_enabled" })
        p.parameters.getParameter (id)->setValueNotifyingHost (0.0f);
}
}

// With transparent slots the routing is visible as the number of copies
// summed.
TEST (ProcessorBlocks, RoutingCodesOtherThanTwoAreParallel)
{
    struct Case { int routing; float factor; };
    for (auto c : { Case { 2, 1.0f }, Case { 1, 2.0f }, Case { 0, 2.0f }, Case { 7, 2.0f } })
    {
        QuillmarrowAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        switchSlotsOff (p);
        p.miscTree.setProperty ("routing", c.routing, nullptr);
        for (int n : { 256, 100, 33, 1 })
        {
            auto out = runRamp (p, n);
            for (int i = 0; i < n; ++i)
            {
                ASSERT_FLOAT_EQ (out.getSample (0, i), c.factor * (0.001f * (float) i - 0.3f)) << "routing " << c.routing << " n " << n;
                ASSERT_FLOAT_EQ (out.getSample (1, i), c.factor * (-0.002f * (float) i + 0.25f));
            }
        }
    }
}

TEST (ProcessorBlocks, LongerBlockThanPreparedIsTakenInPieces)
{
    QuillmarrowAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    switchSlotsOff (p);
    p.miscTree.setProperty ("routing", 1, nullptr);
    auto out = runRamp (p, 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ (out.getSample (0, i), 2.0f * (0.001f * (float) i - 0.3f));
}

TEST (ProcessorBlocks, StereoSourceIsZeroLeftAndOneRight)
{
    QuillmarrowAudioProcessor p;
    p.prepareToPlay (44100.0, 128);
    ASSERT_EQ (p.stereoBuffer.getNumSamples(), 128);
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_EQ (p.stereoBuffer.getSample (0, i), 0.0f);
        EXPECT_EQ (p.stereoBuffer.getSample (1, i), 1.0f);
    }
}

TEST (ProcessorBlocks, OnlyStereoLayoutsAreAccepted)
{
    QuillmarrowAudioProcessor p;
    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout layout;
    auto check = [&] (Set in, Set out)
    {
        layout.inputBuses = { in };
        layout.outputBuses = { out };
        return p.checkBusesLayoutSupported (layout);
    };
    EXPECT_TRUE (check (Set::stereo(), Set::stereo()));
    EXPECT_FALSE (check (Set::mono(), Set::mono()));
    EXPECT_FALSE (check (Set::stereo(), Set::mono()));
    EXPECT_FALSE (check (Set::mono(), Set::stereo()));
    EXPECT_FALSE (check (Set::create5point1(), Set::create5point1()));
}

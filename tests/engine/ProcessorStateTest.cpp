/*
 * Tests the processor's saved state and its block processing. A new processor's state tree should
 * hold one child per parameter, followed by misc, string and filter children with set default
 * properties. Listeners on the misc and filter trees feed getRouting and getFilterType. A table
 * pins every numeric code to the value stored in presets. With both filter slots switched off,
 * processBlock shows the routing as a gain of one or two on a ramp, even for blocks longer than
 * the prepared size. The last tests cover the stereo source buffer and the accepted bus layouts.
 */
#include "engine/BrushMode.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include <gtest/gtest.h>

using brlg::QuillmarrowAudioProcessor;
using namespace brlg;

TEST (ProcessorState, FreshTreeHasItsChildrenInOrderWithDefaults)
{
    QuillmarrowAudioProcessor p;
    // Copying a juce::ValueTree shares the same underlying tree, so these reads see the
    // processor's live state.
    auto state = p.parameters.state;
    // the parameter tree keeps one PARAM child per parameter, then our three
    ASSERT_EQ (state.getNumChildren(), 44 + 3);
    const int first = state.getNumChildren() - 3;
    EXPECT_EQ (state.getChild (first).getType().toString(), "misc");
    EXPECT_EQ (state.getChild (first + 1).getType().toString(), "string");
    EXPECT_EQ (state.getChild (first + 2).getType().toString(), "filter");
    EXPECT_EQ (state.getType().toString(), "Quillmarrow");

    auto misc = state.getChild (first);
    // Routing and mseg_selected, plus four properties (time mode, polarity, run mode, brush) for
    // each of curves 1 to 4: 2 + 16 = 18.
    EXPECT_EQ (misc.getNumProperties(), 2 + 4 * 4);
    EXPECT_EQ ((int) misc["routing"], RoutingMode::serial);
    EXPECT_EQ ((int) misc["mseg_selected"], 1);
    for (int n = 1; n <= 4; ++n)
    {
        EXPECT_EQ ((int) misc[juce::Identifier (ids::curve (n, "_timemode"))], TimeMode::beat);
        EXPECT_EQ ((int) misc[juce::Identifier (ids::curve (n, "_bi"))], Polarity::unipolar);
        EXPECT_EQ ((int) misc[juce::Identifier (ids::curve (n, "_run"))], RunMode::syncToTrack);
        EXPECT_EQ ((int) misc[juce::Identifier (ids::curve (n, "_brush"))], BrushMode::free);
        // The run mode must be stored as an int var; a number stored under another var type would
        // still compare equal after the cast above.
        EXPECT_TRUE (misc[juce::Identifier (ids::curve (n, "_run"))].isInt());
    }

    auto strings = state.getChild (first + 1);
    // Five preset strings: name, author, comment, category and date.
    EXPECT_EQ (strings.getNumProperties(), 5);
    EXPECT_EQ (strings["preset_name"].toString(), "INIT PATCH");
    EXPECT_EQ (strings["preset_author"].toString(), "TheBrasslodge");
    EXPECT_EQ (strings["preset_comment"].toString(), "");
    // An empty comment must still be a string var, not a void one.
    EXPECT_TRUE (strings["preset_comment"].isString());
    EXPECT_EQ (strings["preset_category"].toString(), "-");
    const auto date = strings["preset_date"].toString();
    // "yyyy-mm-dd hh:mm"
    EXPECT_TRUE (date.length() == 16 && date[4] == '-' && date[7] == '-' && date[10] == ' ' && date[13] == ':') << date;
    // Only the date part is compared, so minutes passing between the tree's creation and this call
    // do not matter.
    EXPECT_EQ (date.substring (0, 10), brlg::getCurrentDateString().substring (0, 10));

    auto filter = state.getChild (first + 2);
    EXPECT_EQ (filter.getNumProperties(), 2);
    EXPECT_EQ ((int) filter["fil1_type"], FilterType::lowPass24);
    EXPECT_EQ ((int) filter["fil2_type"], FilterType::highPass24);

    // The getters start from the same defaults the filter and misc children hold.
    EXPECT_EQ (p.getFilterType (0), FilterType::lowPass24);
    EXPECT_EQ (p.getFilterType (1), FilterType::highPass24);
    EXPECT_EQ (p.getRouting(), RoutingMode::serial);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getNumPrograms(), 1);
}

TEST (ProcessorState, ListenersCarryRoutingAndFilterTypes)
{
    QuillmarrowAudioProcessor p;
    // No undo manager is passed. getRouting returns the new value at once, with no block processed
    // in between.
    p.miscTree.setProperty ("routing", RoutingMode::parallel, nullptr);
    EXPECT_EQ (p.getRouting(), RoutingMode::parallel);
    // Changing another misc property must leave the routing as it was.
    p.miscTree.setProperty ("mseg_selected", 3, nullptr);
    EXPECT_EQ (p.getRouting(), RoutingMode::parallel);
    // A change to fil2_type reaches slot index 1 only; slot 0 keeps lowPass24.
    p.filterTree.setProperty ("fil2_type", FilterType::combPlus, nullptr);
    EXPECT_EQ (p.getFilterType (1), FilterType::combPlus);
    EXPECT_EQ (p.getFilterType (0), FilterType::lowPass24);
    p.filterTree.setProperty ("fil1_type", FilterType::formant, nullptr);
    EXPECT_EQ (p.getFilterType (0), FilterType::formant);
}

// Presets, host chunks and the modulation list store the codes as numbers:
// the names must keep meaning exactly these.
TEST (ProcessorState, CodesKeepTheNumbersStoredInPresets)
{
    // Each named code paired with the number presets store for it; if a constant is renumbered,
    // its row fails.
    const std::pair<int, int> stored[] = {
        { FilterType::lowPass24, 10 }, { FilterType::lowPass18, 20 }, { FilterType::lowPass12, 30 },
        { FilterType::lowPass6, 40 }, { FilterType::bandPass12, 50 }, { FilterType::bandPass12_6, 60 },
        { FilterType::bandPass6_12, 70 }, { FilterType::bandPass6, 80 }, { FilterType::highPass24, 90 },
        { FilterType::highPass18, 100 }, { FilterType::highPass12, 110 }, { FilterType::highPass6, 120 },
        { FilterType::notchA, 130 }, { FilterType::notchB, 140 }, { FilterType::allPass4, 150 },
        { FilterType::allPass3, 160 }, { FilterType::allPass2, 170 }, { FilterType::allPass1, 180 },
        { FilterType::formant, 200 }, { FilterType::combPlus, 220 }, { FilterType::combMinus, 230 },
        { RoutingMode::parallel, 1 }, { RoutingMode::serial, 2 },
        { RunMode::syncToTrack, 10 }, { RunMode::freeRunning, 20 }, { RunMode::keyTrig, 30 },
        { RunMode::keyTrigLegato, 40 }, { RunMode::keyGate, 50 }, { RunMode::keyOneShot, 60 },
        { TimeMode::hertz, 10 }, { TimeMode::beat, 20 }, { TimeMode::beatTwoThirds, 30 }, { TimeMode::triplet, 40 },
        { Polarity::bipolar, 1 }, { Polarity::unipolar, 2 },
        { BrushMode::free, 10 }, { BrushMode::triangle, 20 }, { BrushMode::square, 30 }, { BrushMode::pulse, 40 },
        { BrushMode::sawTooth, 50 }, { BrushMode::ramp, 60 }, { BrushMode::triangular, 70 },
        { ModSource::none, 50 }, { ModSource::curve1, 100 }, { ModSource::curve2, 200 }, { ModSource::curve3, 300 },
        { ModSource::curve4, 400 }, { ModSource::stereo, 500 },
        { ModDest::none, 50 }, { ModDest::dryWet, 1000 }, { ModDest::filter1Freq, 2100 }, { ModDest::filter2Freq, 2200 },
        { ModDest::filter1Res, 2300 }, { ModDest::filter2Res, 2400 }, { ModDest::filter1Drive, 2500 },
        { ModDest::filter2Drive, 2600 }, { ModDest::filter1Vol, 2700 }, { ModDest::filter2Vol, 2800 },
        { ModDest::filter1Pan, 2900 }, { ModDest::filter2Pan, 3000 }, { ModDest::filter1Formant, 3010 },
        { ModDest::filter2Formant, 3020 }, { ModDest::curve1Rate, 3400 }, { ModDest::curve1Scale, 3600 },
        { ModDest::curve2Rate, 3700 }, { ModDest::curve2Scale, 3900 }, { ModDest::curve3Rate, 4000 },
        { ModDest::curve3Scale, 4200 }, { ModDest::curve4Rate, 4300 }, { ModDest::curve4Scale, 4500 },
    };
    // The index in the message points to the failing row.
    for (size_t i = 0; i < std::size (stored); ++i)
        EXPECT_EQ (stored[i].first, stored[i].second) << "entry " << i;
}

namespace
{
// Processes one block of a ramp through the processor and returns the output.
juce::AudioBuffer<float> runRamp (QuillmarrowAudioProcessor& p, int n)
{
    // The left channel rises from -0.3 by 0.001 per sample and the right falls from 0.25 by 0.002.
    // processBlock works in place, so the returned buffer is the output.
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
    // Normalised 0 is the bottom of each enabled parameter, which switches the slot off.
    for (const auto* id : { "fil1_enabled", "fil2_enabled" })
        p.parameters.getParameter (id)->setValueNotifyingHost (0.0f);
}
}

// With transparent slots the routing is visible as the number of copies
// summed.
TEST (ProcessorBlocks, RoutingCodesOtherThanTwoAreParallel)
{
    struct Case { int routing; float factor; };
    // Serial gives one unchanged copy; parallel, and also codes 0 and 7, give two copies summed,
    // so factor 2.
    for (auto c : { Case { RoutingMode::serial, 1.0f }, Case { RoutingMode::parallel, 2.0f }, Case { 0, 2.0f }, Case { 7, 2.0f } })
    {
        QuillmarrowAudioProcessor p;
        // Prepared for 256, then fed blocks of 256, 100, 33 and 1 samples, none larger than
        // prepared.
        p.prepareToPlay (48000.0, 256);
        switchSlotsOff (p);
        p.miscTree.setProperty ("routing", c.routing, nullptr);
        for (int n : { 256, 100, 33, 1 })
        {
            auto out = runRamp (p, n);
            for (int i = 0; i < n; ++i)
            {
                // For example, at n = 256 and i = 100 the input is -0.2, so serial expects -0.2
                // and parallel -0.4.
                ASSERT_FLOAT_EQ (out.getSample (0, i), c.factor * (0.001f * (float) i - 0.3f)) << "routing " << c.routing << " n " << n;
                ASSERT_FLOAT_EQ (out.getSample (1, i), c.factor * (-0.002f * (float) i + 0.25f));
            }
        }
    }
}

TEST (ProcessorBlocks, LongerBlockThanPreparedIsTakenInPieces)
{
    QuillmarrowAudioProcessor p;
    // Prepared for 64 samples but given 1000 (fifteen full pieces of 64 and one of 40); every
    // sample must still come out doubled.
    p.prepareToPlay (48000.0, 64);
    switchSlotsOff (p);
    p.miscTree.setProperty ("routing", RoutingMode::parallel, nullptr);
    auto out = runRamp (p, 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ (out.getSample (0, i), 2.0f * (0.001f * (float) i - 0.3f));
}

TEST (ProcessorBlocks, StereoSourceIsZeroLeftAndOneRight)
{
    QuillmarrowAudioProcessor p;
    p.prepareToPlay (44100.0, 128);
    // The stereo source takes the prepared block size.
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
    // Sets one input bus and one output bus and asks whether the pair is supported.
    auto check = [&] (Set in, Set out)
    {
        layout.inputBuses = { in };
        layout.outputBuses = { out };
        return p.checkBusesLayoutSupported (layout);
    };
    // Only stereo in with stereo out is accepted; mono, mixed and 5.1 layouts are rejected.
    EXPECT_TRUE (check (Set::stereo(), Set::stereo()));
    EXPECT_FALSE (check (Set::mono(), Set::mono()));
    EXPECT_FALSE (check (Set::stereo(), Set::mono()));
    EXPECT_FALSE (check (Set::mono(), Set::stereo()));
    EXPECT_FALSE (check (Set::create5point1(), Set::create5point1()));
}

/*
 * Checks how the loaded bundle presents itself to a host: the name, maker, version and effect
 * category in its description, fixed stereo input and output, no tail, and MIDI accepted but never
 * produced. A second test checks which bus layouts it accepts.
 */
#include "HostFixture.h"

TEST_F (HostedPluginTest, AnnouncesItselfAsTheStereoEffect)
{
    ASSERT_NE (plugin, nullptr);
    const auto& d = plugin->description();
    EXPECT_EQ (d.name, "Quillmarrow");
    EXPECT_EQ (d.manufacturerName, "TheBrasslodge");
    EXPECT_EQ (d.version, "1.0.4");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (plugin->instance().getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->instance().getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->instance().getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->instance().acceptsMidi());
    EXPECT_FALSE (plugin->instance().producesMidi());
}

TEST_F (HostedPluginTest, RefusesEveryLayoutButStereo)
{
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    auto& p = plugin->instance();
    // a host asks the plug-in about layouts while it is not processing
    p.releaseResources();
    struct Case { Set in, out; bool accepted; };
    // Only stereo in to stereo out is accepted; every combination with a mono side is refused.
    for (const auto& c : { Case { Set::mono(), Set::mono(), false },
                           Case { Set::stereo(), Set::mono(), false },
                           Case { Set::mono(), Set::stereo(), false },
                           Case { Set::stereo(), Set::stereo(), true } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
    // Asking about layouts must leave the active one as it was, still with two input channels.
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
}

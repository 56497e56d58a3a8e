#include "HostFixture.h"
#include <cmath>

namespace
{
float frequencyToNormalised (float hz)
{
    return juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.25f).convertTo0to1 (hz);
}

// Runs a steady 1 kHz sine, the same on both channels, through the plug-in
// for half a second and returns the output/input RMS ratio of each channel
// over the last 100 periods.
std::pair<double, double> sineGain (brlg::host::HostedPlugin& plugin)
{
    const int blockSize = plugin.blockSize;
    const int total = 24000;
    const int measureFrom = total - 4800;
    // whole blocks, the last one running past the measured stretch
    const int length = (total + blockSize - 1) / blockSize * blockSize;
    const auto input = qmtest::sine (1000.0, 48000.0, length, 0.5f);
    auto output = input;
    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, blockSize);
        plugin.process (block);
    }
    const double in = qmtest::rms (input, 0, measureFrom, total - measureFrom);
    return { qmtest::rms (output, 0, measureFrom, total - measureFrom) / in,
             qmtest::rms (output, 1, measureFrom, total - measureFrom) / in };
}
} // namespace

// Slot 1 as a 1 kHz low pass with slot 2 switched off: the ladder's gain at
// its cutoff, then the output stage's volume and pan on top.
TEST_F (HostedPluginTest, LowPassSlotThroughTheHost)
{
    ASSERT_NE (plugin, nullptr);
    struct Case { float resonance; float volumeDb; float pan; double left; double right; };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, 0.25, 0.25 },
        { 0.5f, 0.0f, 0.0f, 0.5, 0.5 },
        { 0.0f, 15.0f, 0.0f, 0.25 * 5.6234, 0.25 * 5.6234 },
        { 0.0f, 0.0f, 1.0f, 0.0, 0.5 },
    };

    for (const auto& c : cases)
    {
        plugin = load (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->setNormalised ("Filter2 Enabled", 0.0f));
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Frequency", frequencyToNormalised (1000.0f)));
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Resonance", c.resonance));
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Volume", (c.volumeDb + 55.0f) / 70.0f));
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Pan", (c.pan + 1.0f) / 2.0f));

        const auto [left, right] = sineGain (*plugin);
        EXPECT_NEAR (left, c.left, 0.01 * c.left + 1.0e-6) << "res " << c.resonance << " vol " << c.volumeDb << " pan " << c.pan;
        EXPECT_NEAR (right, c.right, 0.01 * c.right + 1.0e-6) << "res " << c.resonance << " vol " << c.volumeDb << " pan " << c.pan;
    }
}

// Below 44.1 kHz the top of the frequency range lies above half the sample
// rate; the ladder must still stay finite and bounded at self-oscillation.
TEST_F (HostedPluginTest, LadderStaysBoundedAtLowSampleRates)
{
    for (double rate : { 22050.0, 32000.0 })
    {
        plugin = load (rate, 256);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Frequency", 1.0f));
        ASSERT_TRUE (plugin->setNormalised ("Filter1 Resonance", 1.0f));
        ASSERT_TRUE (plugin->setNormalised ("Filter2 Enabled", 0.0f));

        float peak = 0.0f;
        for (int b = 0; b < (int) rate / 256; ++b)
        {
            auto buffer = noise (256, b + 1);
            plugin->process (buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                {
                    const float v = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (v)) << rate << " Hz, block " << b;
                    peak = std::max (peak, std::abs (v));
                }
        }
        EXPECT_LT (peak, 1000.0f) << rate << " Hz";
    }
}

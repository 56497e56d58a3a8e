#pragma once

#include "host/VST3TestHost.h"
#include <gtest/gtest.h>

// A fresh instance of the built bundle, loaded through our VST3 host.
class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override { plugin = load (48000.0, 512); }

    static std::unique_ptr<brlg::host::HostedPlugin> load (double rate, int blockSize)
    {
        juce::String error;
        auto p = brlg::host::HostedPlugin::load (brlg::host::bundleUnderTest (QM_BUNDLE_PATH), rate, blockSize, error);
        EXPECT_NE (p, nullptr) << error;
        return p;
    }

    // A deterministic stereo test signal: different noise on each channel.
    static juce::AudioBuffer<float> noise (int numSamples, int seed, float level = 0.5f)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        juce::Random r (seed);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, level * (2.0f * r.nextFloat() - 1.0f));
        return b;
    }

    std::unique_ptr<brlg::host::HostedPlugin> plugin;
};

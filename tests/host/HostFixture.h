#pragma once

#include "host/StateDocumentIO.h"
#include "host/VST3TestHost.h"
#include "support/TestSignals.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <chrono>
#include <thread>

namespace juce
{
// the framework's own message pump (Linux); modal loops are off in this build
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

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
        return qmtest::noise (numSamples, seed, level);
    }

    // Runs the message thread's queue for a while, as a host's event loop does.
    static void pumpMessages (int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (std::chrono::steady_clock::now() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The plug-in's own chunk (the framework's trailer removed), decoded.
    static nlohmann::json chunkOf (brlg::host::HostedPlugin& p) { return brlg::host::stateDocumentOf (p); }

    static void setChunkBytes (brlg::host::HostedPlugin& p, const std::vector<std::uint8_t>& bytes)
    {
        p.setComponentState (juce::MemoryBlock (bytes.data(), bytes.size()));
    }

    std::unique_ptr<brlg::host::HostedPlugin> plugin;
};

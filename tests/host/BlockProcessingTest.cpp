/*
 * Runs noise through the hosted plug-in in blocks of varied lengths: with the global switch off or
 * the mix fully dry each block must come back bit for bit, and otherwise each must keep its length
 * and hold only finite samples.
 */
#include "HostFixture.h"

using qmtest::bitIdentical;

// With the global switch off, or the mix fully dry, every block comes back
// bit for bit, whatever its length.
TEST_F (HostedPluginTest, SwitchedOffOrDryPassesTheInputExactly)
{
    ASSERT_NE (plugin, nullptr);
    struct Case { const char* parameter; float value; };
    for (auto c : { Case { "Plugin Enabled", 0.0f }, Case { "DryWet", 0.0f } })
    {
        // A fresh load per case, so the first case's setting cannot carry into the second.
        plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin->setNormalised (c.parameter, c.value));
        int seed = 1;
        for (int n : { 512, 100, 33, 1, 511, 64 })
        {
            auto in = noise (n, seed++);
            auto out = in;
            plugin->process (out);
            EXPECT_TRUE (bitIdentical (in, out)) << c.parameter << " block of " << n;
        }
    }
}

TEST_F (HostedPluginTest, ShortAndOddBlocksComeBackFinite)
{
    ASSERT_NE (plugin, nullptr);
    int seed = 7;
    // After the short blocks a full 512-sample block comes again.
    for (int n : { 512, 1, 31, 33, 100, 480, 512 })
    {
        auto buffer = noise (n, seed++);
        plugin->process (buffer);
        ASSERT_EQ (buffer.getNumSamples(), n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
}

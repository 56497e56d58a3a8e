/*
 * Compares the hosted plug-in's published parameters against tables kept here. expectedNames gives
 * the 44 names and expectedParameters the range, skew and default of each, in the same order, so
 * the first test pairs them by index. Defaults are compared in the host's normalised 0..1 form,
 * converted through a juce::NormalisableRange built from each row. The second test pins some of
 * these conversions to fixed numbers, and the third checks the On/Off text of the switches.
 */
#include "HostFixture.h"

namespace
{
// One parameter's start, end, interval and skew, its default in plain units, and whether it is a
// two-state switch whose default is already 0 or 1.
struct ParameterRow
{
    const char* name;
    float start, end, interval, skew, defaultValue;
    bool onOff;
};

// The host's parameter order with ranges and defaults.
std::vector<ParameterRow> expectedParameters()
{
    std::vector<ParameterRow> rows {
        { "DryWet", 0, 1, 0, 1, 1, false },
        { "Plugin Enabled", 0, 1, 1, 1, 1, true },
    };
    // The two global rows, then seven rows for each of two filters and seven for each of four
    // curves: 2 + 14 + 28 = 44, the count the tests assert.
    for (int n = 1; n <= 2; ++n)
    {
        static std::vector<std::string> names;
        const std::string prefix = "Filter" + std::to_string (n) + " ";
        // Filter 1 starts fully open and filter 2 fully closed: 20000 and 20 are the range's ends,
        // so they normalise to 1 and 0.
        const float freqDefault = n == 1 ? 20000.0f : 20.0f;
        const std::vector<std::tuple<std::string, float, float, float, float, float, bool>> f {
            { "Frequency", 20, 20000, 0, 0.25f, freqDefault, false },
            { "Formant", 0, 1, 0, 1, 0, false },
            { "Resonance", 0, 1, 0, 1, 0, false },
            { "Drive", 0, 1, 0, 1, 0, false },
            { "Volume", -55, 15, 0, 1, 0, false },
            { "Pan", -1, 1, 0, 1, 0, false },
            { "Enabled", 0, 1, 1, 1, 1, true },
        };
        for (auto& [word, s, e, i, k, d, b] : f)
        {
            names.push_back (prefix + word);
            // The name stays null here; the tests read names from expectedNames at the same index.
            rows.push_back ({ nullptr, s, e, i, k, d, b });
        }
    }
    for (int n = 1; n <= 4; ++n)
    {
        const std::string prefix = "Curve " + std::to_string (n) + " ";
        const std::vector<std::tuple<std::string, float, float, float, float, float, bool>> c {
            { "Rate", 0.01f, 50, 0, 0.15f, 1, false },
            { "Beat", 1, 16, 1, 1, 7, false },
            { "Smooth", 0, 100, 1, 0.6f, 0, false },
            { "Grid X", 1, 32, 1, 1, 8, false },
            { "Grid Y", 1, 24, 1, 1, 4, false },
            { "Scale", 0, 2, 0, 1, 1, false },
            { "Random", 0, 1, 1, 1, 0, true },
        };
        for (auto& [word, s, e, i, k, d, b] : c)
            rows.push_back ({ nullptr, s, e, i, k, d, b });
    }
    return rows;
}

std::vector<std::string> expectedNames()
{
    std::vector<std::string> names { "DryWet", "Plugin Enabled" };
    for (int n = 1; n <= 2; ++n)
        for (auto* w : { "Frequency", "Formant", "Resonance", "Drive", "Volume", "Pan", "Enabled" })
            names.push_back ("Filter" + std::to_string (n) + " " + w);
    for (int n = 1; n <= 4; ++n)
        for (auto* w : { "Rate", "Beat", "Smooth", "Grid X", "Grid Y", "Scale", "Random" })
            names.push_back ("Curve " + std::to_string (n) + " " + w);
    return names;
}
}

TEST_F (HostedPluginTest, PublishesTheFortyFourParametersInOrderWithTheirDefaults)
{
    ASSERT_NE (plugin, nullptr);
    const auto params = plugin->ownParameters();
    const auto names = expectedNames();
    const auto rows = expectedParameters();
    // Checked before the loop so that params[i] and rows[i] stay in range.
    ASSERT_EQ (params.size(), 44);
    ASSERT_EQ (names.size(), 44u);

    for (int i = 0; i < 44; ++i)
    {
        auto* p = params[i];
        const auto& row = rows[(size_t) i];
        EXPECT_EQ (p->getName (100).toStdString(), names[(size_t) i]) << "parameter " << i;
        EXPECT_TRUE (p->isAutomatable()) << names[(size_t) i];

        const juce::NormalisableRange<float> range (row.start, row.end, row.interval, row.skew);
        // A switch's default is stored as 0 or 1 already; any other default is mapped through the
        // skewed range, e.g. Filter1 Volume gives (0 − (−55)) / 70 ≈ 0.786.
        const float expectedDefault = row.onOff ? row.defaultValue : range.convertTo0to1 (row.defaultValue);
        EXPECT_NEAR (p->getDefaultValue(), expectedDefault, 1e-5f) << names[(size_t) i];
        EXPECT_NEAR (p->getValue(), expectedDefault, 1e-5f) << names[(size_t) i];

        if (row.onOff)
            EXPECT_EQ (p->getNumSteps(), 2) << names[(size_t) i];
    }
}

// These numbers are written out rather than computed through NormalisableRange, so a wrong range
// or skew in the table above also shows here. Curve 1 Rate: (1 − 0.01) / 49.99 ≈ 0.0198, raised to
// the skew 0.15, gives ≈ 0.5553; Curve 1 Beat: (7 − 1) / 15 = 0.4; Curve 1 Grid X: 7 / 31 ≈
// 0.2258.
TEST_F (HostedPluginTest, NormalisedDefaultsMatchTheSkewedRanges)
{
    ASSERT_NE (plugin, nullptr);
    struct Case { const char* name; float normalised; };
    for (auto c : { Case { "Filter1 Frequency", 1.0f }, Case { "Filter2 Frequency", 0.0f },
                    Case { "Curve 1 Rate", 0.5553f }, Case { "Curve 1 Beat", 0.4f },
                    Case { "Curve 1 Grid X", 0.2258f }, Case { "DryWet", 1.0f }, Case { "Filter1 Volume", 55.0f / 70.0f } })
    {
        auto* p = plugin->parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        EXPECT_NEAR (p->getDefaultValue(), c.normalised, 1e-4f) << c.name;
    }
}

// Every switch, a curve's Random among them, shows 1.0 as "On" and 0.0 as "Off".
TEST_F (HostedPluginTest, OnOffParametersReadOnAndOff)
{
    ASSERT_NE (plugin, nullptr);
    for (auto* name : { "Plugin Enabled", "Filter1 Enabled", "Filter2 Enabled", "Curve 4 Random" })
    {
        auto* p = plugin->parameter (name);
        ASSERT_NE (p, nullptr) << name;
        EXPECT_EQ (p->getText (1.0f, 100), "On") << name;
        EXPECT_EQ (p->getText (0.0f, 100), "Off") << name;
    }
}

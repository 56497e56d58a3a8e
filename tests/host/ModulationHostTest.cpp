/*
 * Checks that a restored curve assignment to filter 1's cutoff is heard. Each case gives a fresh
 * instance an edited BSON chunk (200 Hz cutoff, filter 2 off, curve 1 free running at 2 Hz), runs
 * noise through it, and compares the left channel's energy late in each curve cycle with its
 * energy early on.
 */
#include "HostFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include <nlohmann/json.hpp>
#include <cmath>

using json = nlohmann::json;

// A project whose state assigns a running curve to filter 1's cutoff must be
// heard moving once the host restores it: the rising default curve opens the
// 200 Hz low pass late in each cycle, so filtered noise is louder there.
TEST_F (HostedPluginTest, RestoredCurveAssignmentMovesFilterCutoff)
{
    ASSERT_NE (plugin, nullptr);
    constexpr double rateHz = 2.0;
    // Bounds on late over early energy: about 1 with no assignment, over 3 with amount 0.3.
    const struct { float amount; double minRatio; double maxRatio; } cases[] = {
        { 0.0f, 0.7, 1.3 },
        { 0.3f, 3.0, 1000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        // A fresh load per case, so nothing from the previous case carries over.
        plugin = load (48000.0, 512);
        ASSERT_NE (plugin, nullptr);

        auto doc = chunkOf (*plugin);
        doc["audio_params"]["fil1_freq"] = 200.0;
        doc["audio_params"]["fil2_enabled"] = 0.0;
        doc["audio_params"]["mseg1_rate"] = rateHz;
        doc["non_audio"]["misc"]["mseg1_run"] = (double) brlg::RunMode::freeRunning;
        doc["non_audio"]["misc"]["mseg1_timemode"] = (double) brlg::TimeMode::hertz;
        doc["modulation"] = json::array();
        if (c.amount != 0.0f)
            doc["modulation"].push_back ({ { "amount", c.amount }, { "dst", brlg::ModDest::filter1Freq }, { "src", brlg::ModSource::curve1 } });
        setChunkBytes (*plugin, json::to_bson (doc));
        // Reading the chunk back proves the restore kept the assignment list.
        EXPECT_EQ (chunkOf (*plugin)["modulation"], doc["modulation"]);

        // 188 blocks of 512 are 96256 samples, about 2 s at 48 kHz: four cycles at 2 Hz.
        const int total = 188 * plugin->blockSize;
        const auto input = noise (total, 5);
        double early = 0.0, late = 0.0;
        for (int start = 0; start < total; start += plugin->blockSize)
        {
            juce::AudioBuffer<float> buffer (2, plugin->blockSize);
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, start, plugin->blockSize);
            plugin->process (buffer);

            for (int i = 0; i < plugin->blockSize; ++i)
            {
                // Phase counts from the first processed sample: sample 6000 gives 6000 * 2 / 48000
                // = 0.25, the early window's end.
                const double phase = std::fmod ((start + i) * rateHz / 48000.0, 1.0);
                const double e = (double) buffer.getSample (0, i) * buffer.getSample (0, i);
                if (phase >= 0.05 && phase < 0.25)
                    early += e;
                else if (phase >= 0.75 && phase < 0.95)
                    late += e;
            }
        }

        // Keeps the ratios below from dividing by zero.
        ASSERT_GT (early, 0.0);
        EXPECT_GT (late / early, c.minRatio);
        EXPECT_LT (late / early, c.maxRatio);
    }
}

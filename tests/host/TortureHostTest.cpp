#include "HostFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include <atomic>
#include <thread>

// The plug-in as a busy DAW drives it: several instances, automation of every
// parameter at random moments, blocks of every length, re-preparation at new
// rates and sizes, MIDI storms, and the state saved and restored from the
// message thread while the audio thread runs. Seeds are fixed, so a failure
// comes back the same way.
namespace
{
using json = nlohmann::json;

struct Instance
{
    std::unique_ptr<brlg::host::HostedPlugin> plugin;
    juce::Array<juce::AudioProcessorParameter*> parameters;
};

// Every curve running and modulating something, so the whole engine works.
json withModulation (json doc, juce::Random& random)
{
    json list = json::array();
    using namespace brlg;
    const int sources[] = { ModSource::curve1, ModSource::curve2, ModSource::curve3, ModSource::curve4, ModSource::stereo };
    // resonance and volume are left out: pushed by modulation they may get as
    // loud as the user asks, which is no fault
    const int destinations[] = { ModDest::dryWet, ModDest::filter1Freq, ModDest::filter2Freq, ModDest::filter1Drive,
                                 ModDest::filter2Drive, ModDest::filter1Pan, ModDest::filter2Pan, ModDest::filter1Formant,
                                 ModDest::filter2Formant, ModDest::curve1Rate, ModDest::curve1Scale, ModDest::curve2Rate,
                                 ModDest::curve2Scale, ModDest::curve3Rate, ModDest::curve3Scale, ModDest::curve4Rate,
                                 ModDest::curve4Scale };
    for (int i = 0; i < 12; ++i)
        list.push_back ({ { "src", sources[random.nextInt (5)] },
                          { "dst", destinations[random.nextInt ((int) std::size (destinations))] },
                          { "amount", (double) (random.nextFloat() - 0.5f) } });
    doc["modulation"] = list;
    auto& misc = doc["non_audio"]["misc"];
    const int runModes[] = { RunMode::syncToTrack, RunMode::freeRunning, RunMode::keyTrig,
                             RunMode::keyTrigLegato, RunMode::keyGate, RunMode::keyOneShot };
    const int timeModes[] = { TimeMode::hertz, TimeMode::beat, TimeMode::beatTwoThirds, TimeMode::triplet };
    const int polarities[] = { Polarity::bipolar, Polarity::unipolar };
    const int routings[] = { RoutingMode::parallel, RoutingMode::serial };
    for (int n = 1; n <= 4; ++n)
    {
        misc[ids::curve (n, "_run").toStdString()] = (double) runModes[random.nextInt (6)];
        misc[ids::curve (n, "_timemode").toStdString()] = (double) timeModes[random.nextInt (4)];
        misc[ids::curve (n, "_bi").toStdString()] = (double) polarities[random.nextInt (2)];
    }
    misc["routing"] = (double) routings[random.nextInt (2)];
    const int types[] = { FilterType::lowPass24, FilterType::highPass24, FilterType::highPass12,
                          FilterType::formant, FilterType::combPlus, FilterType::combMinus };
    doc["non_audio"]["filter"]["fil1_type"] = (double) types[random.nextInt (6)];
    doc["non_audio"]["filter"]["fil2_type"] = (double) types[random.nextInt (6)];
    return doc;
}

class TortureHostTest : public HostedPluginTest
{
protected:
    // Loud settings stay below this; the sound may get wild, never unbounded.
    static constexpr float bound = 64.0f;

    // Automation stays in the ranges where the design keeps the level sane:
    // resonance well below self-oscillation (two combs in series multiply
    // their peaks) and the volume at most unity.
    static float tameValue (const juce::String& name, float normalised)
    {
        if (name.endsWith ("Resonance"))
            return normalised * 0.7f;
        if (name.endsWith ("Volume"))
            return normalised * 55.0f / 70.0f;
        return normalised;
    }
};
}

TEST_F (TortureHostTest, BusyHostNeverGetsANonFiniteOrRunawaySample)
{
    ASSERT_NE (plugin, nullptr);
    constexpr int numInstances = 3;
    std::vector<Instance> instances;
    juce::Random setupRandom (2024);
    for (int i = 0; i < numInstances; ++i)
    {
        Instance in;
        in.plugin = i == 0 ? std::move (plugin) : load (48000.0, 512);
        ASSERT_NE (in.plugin, nullptr);
        in.parameters = in.plugin->ownParameters();
        setChunkBytes (*in.plugin, json::to_bson (withModulation (chunkOf (*in.plugin), setupRandom)));
        in.plugin->playHead.playing = true;
        instances.push_back (std::move (in));
    }
    pumpMessages (50);

    std::atomic<bool> stop { false };
    std::atomic<bool> audioDone { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };
    std::atomic<float> worst { 0.0f };

    std::thread audio ([&]
    {
        juce::Random random (7);
        const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };
        const int sizes[] = { 512, 64, 1024, 33 };
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;
        int setting = 0;
        while (! stop.load())
        {
            const int b = blocks.fetch_add (1);
            if (b > 0 && b % 300 == 0) // the host changes its audio settings
            {
                setting = (setting + 1) % 4;
                for (auto& in : instances)
                {
                    in.plugin->instance().releaseResources();
                    in.plugin->prepare (rates[setting], sizes[setting]);
                }
            }

            for (auto& in : instances)
            {
                const int prepared = in.plugin->blockSize;
                const int n = 1 + random.nextInt (prepared);
                buffer.setSize (2, n, false, false, true);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample (ch, i, 0.7f * (random.nextFloat() - 0.5f));

                for (int k = random.nextInt (4); --k >= 0;)
                {
                    auto* p = in.parameters[random.nextInt (in.parameters.size())];
                    p->setValueNotifyingHost (tameValue (p->getName (64), random.nextFloat()));
                }

                midi.clear();
                const int events = random.nextInt (8) == 0 ? 128 : random.nextInt (4);
                for (int e = 0; e < events; ++e)
                {
                    const int note = random.nextInt (128);
                    const int at = random.nextInt (n);
                    if (random.nextBool())
                        midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), note, (juce::uint8) random.nextInt (128)), at);
                    else
                        midi.addEvent (juce::MidiMessage::noteOff (1 + random.nextInt (16), note), at);
                }
                if (random.nextInt (50) == 0)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, random.nextBool() ? 120 : 123, 0), 0);

                in.plugin->process (buffer, midi);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const float x = buffer.getSample (ch, i);
                        if (! std::isfinite (x) || std::abs (x) >= bound)
                            badSamples.fetch_add (1);
                        else if (std::abs (x) > worst.load())
                            worst.store (std::abs (x));
                    }
            }
        }
        audioDone = true;
    });

    // the message thread saves and restores while blocks run
    juce::Random random (11);
    for (int round = 0; round < 20 && badSamples.load() == 0; ++round)
    {
        auto& in = instances[(size_t) random.nextInt (numInstances)];
        auto doc = chunkOf (*in.plugin);
        EXPECT_TRUE (doc.is_object());
        if (round % 2 == 0)
            doc = withModulation (doc, random);
        setChunkBytes (*in.plugin, json::to_bson (doc));
        pumpMessages (40);
    }
    while (blocks.load() < 1500 && badSamples.load() == 0)
        pumpMessages (20);
    stop = true;
    // re-preparing takes the message manager's lock, so the message thread
    // keeps pumping until the audio thread has really finished
    while (! audioDone.load())
        pumpMessages (5);
    audio.join();

    EXPECT_EQ (badSamples.load(), 0) << "loudest good sample " << worst.load();
    EXPECT_GE (blocks.load(), 1500);

    // after all that, what is saved comes back unchanged in a fresh instance
    auto& last = instances.front();
    pumpMessages (50);
    auto saved = chunkOf (*last.plugin);
    auto fresh = load (48000.0, 512);
    ASSERT_NE (fresh, nullptr);
    setChunkBytes (*fresh, json::to_bson (saved));
    pumpMessages (100);
    auto again = chunkOf (*fresh);
    for (auto* doc : { &saved, &again })
        (*doc)["non_audio"]["string"].erase ("preset_date");
    EXPECT_EQ (saved["modulation"], again["modulation"]);
    EXPECT_EQ (saved["mseg_data"], again["mseg_data"]);
    EXPECT_EQ (saved["non_audio"], again["non_audio"]);
    for (auto& [key, value] : saved["audio_params"].items())
        EXPECT_NEAR (value.get<double>(), again["audio_params"][key].get<double>(), 1e-5 * std::max (1.0, std::abs (value.get<double>()))) << key;
}

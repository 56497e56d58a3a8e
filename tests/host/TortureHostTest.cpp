#include "FrameworkAssertionWatch.h"
#include "HostFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "host/EditorWindow.h"
#include "host/PluginHome.h"
#include "host/WaitScale.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

// The plug-in as a busy DAW drives it: several instances, automation of every
// parameter at random moments, blocks of every length, re-preparation at new
// rates and sizes, MIDI storms, and the state saved and restored from the
// message thread while the audio thread runs; then all of that again with
// the editor open, opened and closed, dragged in and restored under from a
// host thread of its own. Seeds are fixed, so a failure comes back the same
// way.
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

    // The host's audio thread at its busiest, over every instance in turn:
    // blocks of random length with random automation ahead of them and a
    // MIDI storm now and then inside them, and every 300 blocks new audio
    // settings for all of them (paused while holdSettings is set). Counts
    // the blocks and the samples that are not finite or run away. (Whether
    // the plug-in allocates on the audio thread is measured in process, by
    // the realtime-safety tests: our host's own block call allocates.)
    class BusyAudio
    {
    public:
        BusyAudio (std::vector<Instance>& in, int seed) : instances (in), thread ([this, seed] { run (seed); }) {}
        ~BusyAudio() { stop(); }

        // Re-preparing takes the host's message-manager lock, so the message
        // thread keeps pumping until the audio thread has really finished.
        void stop()
        {
            stopping = true;
            while (! finished.load())
                pumpMessages (5);
            if (thread.joinable())
                thread.join();
        }

        std::atomic<int> blocks { 0 };
        std::atomic<int> badSamples { 0 };
        std::atomic<float> worst { 0.0f };
        std::atomic<bool> holdSettings { false };

    private:
        void run (int seed)
        {
            juce::Random random (seed);
            const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };
            const int sizes[] = { 512, 64, 1024, 33 };
            juce::AudioBuffer<float> buffer (2, 1024);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            int setting = 0;
            while (! stopping.load())
            {
                const int b = blocks.fetch_add (1);
                if (b > 0 && b % 300 == 0 && ! holdSettings.load()) // the host changes its audio settings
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
            finished = true;
        }

        std::vector<Instance>& instances;
        std::atomic<bool> stopping { false };
        std::atomic<bool> finished { false };
        std::thread thread;
    };

    // What a saved chunk holds comes back unchanged in a fresh instance.
    static void expectRoundTrip (brlg::host::HostedPlugin& source)
    {
        pumpMessages (50);
        auto saved = chunkOf (source);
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

    BusyAudio audio (instances, 7);

    // the message thread saves and restores while blocks run
    juce::Random random (11);
    for (int round = 0; round < 20 && audio.badSamples.load() == 0; ++round)
    {
        auto& in = instances[(size_t) random.nextInt (numInstances)];
        auto doc = chunkOf (*in.plugin);
        EXPECT_TRUE (doc.is_object());
        if (round % 2 == 0)
            doc = withModulation (doc, random);
        setChunkBytes (*in.plugin, json::to_bson (doc));
        pumpMessages (40);
    }
    while (audio.blocks.load() < 1500 && audio.badSamples.load() == 0)
        pumpMessages (20);
    audio.stop();

    EXPECT_EQ (audio.badSamples.load(), 0) << "loudest good sample " << audio.worst.load();
    EXPECT_GE (audio.blocks.load(), 1500);

    // after all that, what is saved comes back unchanged in a fresh instance
    expectRoundTrip (*instances.front().plugin);
}

// The same busy host with the editor open: the editor opened and closed a
// hundred times while the audio runs, the user dragging across the selected
// curve while the engine redraws it at random, the host restoring chunks
// from its message thread and from a thread of its own, and the message
// thread stalled now and then while the audio thread must go on without it.
TEST_F (TortureHostTest, EditorOpenedAndClosedThroughABusyHost)
{
    plugin.reset();
    brlg::host::PluginHome home;
    home.writeSettings (4);

    std::vector<Instance> instances (1);
    auto& in = instances.front();
    in.plugin = load (48000.0, 512);
    ASSERT_NE (in.plugin, nullptr);
    in.parameters = in.plugin->ownParameters();
    in.plugin->playHead.playing = true;

    // curve 1 runs fast and is redrawn at random at the start of every cycle
    juce::Random random (31);
    const auto busyCurve = [&random] (json doc)
    {
        doc = withModulation (doc, random);
        doc["non_audio"]["misc"][brlg::ids::curve (1, "_run").toStdString()] = (double) brlg::RunMode::freeRunning;
        doc["non_audio"]["misc"][brlg::ids::curve (1, "_timemode").toStdString()] = (double) brlg::TimeMode::hertz;
        doc["audio_params"][brlg::ids::curve (1, "_rate").toStdString()] = 20.0;
        doc["audio_params"][brlg::ids::curve (1, "_rand").toStdString()] = 1.0;
        return doc;
    };
    setChunkBytes (*in.plugin, json::to_bson (busyCurve (chunkOf (*in.plugin))));
    pumpMessages (50);

    BusyAudio audio (instances, 13);
    int stalls = 0, workerRestores = 0;

    for (int cycle = 0; cycle < 100 && audio.badSamples.load() == 0; ++cycle)
    {
        brlg::host::EditorWindow window (*in.plugin, 5000);
        ASSERT_TRUE (window.isOpen()) << "opening " << cycle;

        if (cycle % 2 == 0)
        {
            // a drag across the curve: points move, or a stroke draws, under the redraws
            const auto area = window.layoutBounds ("MsegEditor").reduced (4);
            const auto anywhere = [&]
            {
                return juce::Point<int> (area.getX() + random.nextInt (area.getWidth()), area.getY() + random.nextInt (area.getHeight()));
            };
            window.settleAfterInput = 5;
            window.drag (anywhere(), anywhere(), 4);
        }

        if (cycle % 5 == 1)
        {
            // a restore from the host's message thread
            setChunkBytes (*in.plugin, json::to_bson (busyCurve (chunkOf (*in.plugin))));
        }
        else if (cycle % 10 == 3)
        {
            // a restore from a thread of the host's own, which holds the
            // message thread meanwhile
            const auto bytes = json::to_bson (busyCurve (chunkOf (*in.plugin)));
            std::atomic<bool> returned { false };
            std::thread hostThread ([&] { setChunkBytes (*in.plugin, bytes); returned = true; });
            const bool ok = brlg::host::EditorWindow::pumpUntil ([&] { return returned.load(); }, 20000);
            if (! ok)
            {
                std::fprintf (stderr, "a restore from a host thread never returned\n");
                std::_Exit (3);
            }
            hostThread.join();
            ++workerRestores;
        }
        else if (cycle % 10 == 7)
        {
            // the message thread stands still (a host busy elsewhere): the
            // audio thread never waits for it or for the editor
            // (new audio settings take the host's message-manager lock: none
            // may be under way when the stall begins)
            audio.holdSettings = true;
            const int settled = audio.blocks.load() + 2 * (int) instances.size();
            brlg::host::EditorWindow::pumpUntil ([&] { return audio.blocks.load() > settled; }, 10000);
            const int before = audio.blocks.load();
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (brlg::host::scaledMs (10000));
            while (audio.blocks.load() < before + 20 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            EXPECT_GE (audio.blocks.load(), before + 20) << "the audio thread stood still with the message thread in cycle " << cycle;
            audio.holdSettings = false;
            ++stalls;
        }
        brlg::host::EditorWindow::pump (20);
    }

    const int blocks = audio.blocks.load();
    audio.stop();

    EXPECT_EQ (audio.badSamples.load(), 0) << "loudest good sample " << audio.worst.load();
    EXPECT_GT (blocks, 500);
    EXPECT_EQ (workerRestores, 10);
    EXPECT_EQ (stalls, 10);

    // the editor still opens and draws, and what it saved comes back
    brlg::host::EditorWindow last (*in.plugin);
    ASSERT_TRUE (last.isOpen());
    EXPECT_FALSE (brlg::host::pixels::uniform (last.screenshot(), last.viewBounds().withZeroOrigin(), juce::Colours::black, 8));
    expectRoundTrip (*in.plugin);

    // the framework's wrapper asserts on every restore from the host's own
    // thread with the editor open; nothing else may assert
    for (const auto& text : qmtest::assertionWatch::takeAllBut (qmtest::wrapperCalledOffTheHostMessageThread))
        ADD_FAILURE() << text;
}

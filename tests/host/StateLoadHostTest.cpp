// A restore as a host sees it: when setState returns, every parameter holds
// the loaded value, a restore takes back the host's own edits, and nothing
// reaches the host as an edit afterwards (a host would take it for the user's
// and mark the project modified, or record it as automation). Each test runs
// with setState called from the host's message thread and from a worker
// thread of the host; neither is the plug-in's message thread, which the
// framework's wrapper runs on a thread of its own until an editor opens.
#include "HostFixture.h"
#include "engine/ParameterIds.h"
#include "host/EditorWindow.h"
#include "host/PluginHome.h"
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace
{
using json = nlohmann::json;

enum class Caller
{
    hostMessageThread,
    hostWorkerThread
};

void PrintTo (Caller caller, std::ostream* os)
{
    *os << (caller == Caller::hostMessageThread ? "the host's message thread" : "a host worker thread");
}

std::string callerName (const ::testing::TestParamInfo<Caller>& info)
{
    return info.param == Caller::hostMessageThread ? "FromTheHostsMessageThread" : "FromAHostWorkerThread";
}

// Every notification a host-side parameter sends, with the thread it came on.
class ParameterWatcher : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatcher (juce::Array<juce::AudioProcessorParameter*> watched) : parameters (std::move (watched))
    {
        for (auto* p : parameters)
            p->addListener (this);
    }

    ~ParameterWatcher() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    // notifications that did not come on the host's message thread
    std::vector<juce::String> fromOtherThreads()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return foreign;
    }

    void arm (std::thread::id hostMessageThread)
    {
        const std::lock_guard<std::mutex> hold (lock);
        messageThread = hostMessageThread;
        armed = true;
    }

private:
    void parameterValueChanged (int index, float value) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (armed && std::this_thread::get_id() != messageThread)
            foreign.push_back ("parameter " + juce::String (index) + " -> " + juce::String (value));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (armed)
            foreign.push_back ("gesture " + juce::String (index) + (starting ? " begins" : " ends"));
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::mutex lock;
    bool armed = false;
    std::thread::id messageThread;
    std::vector<juce::String> foreign;
};

class StateLoadHostTest : public HostedPluginTest, public ::testing::WithParamInterface<Caller>
{
protected:
    // Runs fn as the chosen caller. A worker's call takes the host's own
    // message-manager lock, so the host's message thread keeps running its
    // queue meanwhile, as a host's event loop does.
    static void asCaller (Caller caller, const std::function<void()>& fn)
    {
        if (caller == Caller::hostMessageThread)
        {
            fn();
            return;
        }
        std::atomic<bool> done { false };
        std::thread worker ([&] { fn(); done = true; });
        while (! done.load())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        worker.join();
    }

    static std::vector<float> hostValues (brlg::host::HostedPlugin& p)
    {
        std::vector<float> values;
        for (auto* parameter : p.ownParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    static void setAtRandom (brlg::host::HostedPlugin& p, int seed)
    {
        juce::Random random (seed);
        for (auto* parameter : p.ownParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        auto block = noise (p.blockSize, seed);
        p.process (block);
        pumpMessages (20);
    }

    // The state of an instance whose every parameter the host set at random:
    // the chunk, and the normalised values an instance settles on once it has
    // restored that chunk and had all the time in the world.
    struct RandomState
    {
        juce::MemoryBlock chunk;
        std::vector<float> settled;
    };

    static RandomState randomState (int seed)
    {
        RandomState state;
        auto source = load (48000.0, 512);
        setAtRandom (*source, seed);
        state.chunk = source->getComponentState();

        auto settled = load (48000.0, 512);
        settled->setComponentState (state.chunk);
        for (int i = 0; i < 10; ++i)
        {
            auto block = noise (512, i);
            settled->process (block);
            pumpMessages (20);
        }
        state.settled = hostValues (*settled);
        return state;
    }

    static void expectValues (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << what << ": parameter " << i;
    }
};

TEST_P (StateLoadHostTest, EveryParameterHoldsTheLoadedValueWhenTheCallReturns)
{
    ASSERT_NE (plugin, nullptr);
    const auto loaded = randomState (17);
    const auto before = hostValues (*plugin);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved += std::abs (before[i] - loaded.settled[i]) > 1.0e-3f ? 1 : 0;
    ASSERT_GE (moved, 30) << "the loaded state should move most parameters";

    std::vector<float> onReturn;
    json savedOnReturn;
    asCaller (GetParam(), [&]
    {
        plugin->setComponentState (loaded.chunk);
        onReturn = hostValues (*plugin);
        savedOnReturn = chunkOf (*plugin);
    });
    expectValues (onReturn, loaded.settled, "on return");

    // and a save right away returns the loaded state
    const auto own = brlg::host::stripPrivateData (loaded.chunk);
    const auto* bytes = static_cast<const std::uint8_t*> (own.getData());
    const auto expected = json::from_bson (bytes, bytes + own.getSize());
    for (auto it = expected["audio_params"].begin(); it != expected["audio_params"].end(); ++it)
        EXPECT_NEAR (savedOnReturn["audio_params"][it.key()].get<double>(), it.value().get<double>(),
                     1.0e-5 * std::max (1.0, std::abs (it.value().get<double>())))
            << it.key();
}

TEST_P (StateLoadHostTest, ARestoreTakesBackTheHostsEdits)
{
    ASSERT_NE (plugin, nullptr);
    const auto saved = plugin->getComponentState();
    const auto original = hostValues (*plugin);

    // the user moves everything (revert, undo and A/B compare all end in a restore)
    setAtRandom (*plugin, 29);
    ASSERT_GT (std::abs (hostValues (*plugin)[0] - original[0]), 1.0e-3f);

    std::vector<float> onReturn;
    asCaller (GetParam(), [&]
    {
        plugin->setComponentState (saved);
        onReturn = hostValues (*plugin);
    });
    expectValues (onReturn, original, "on return");

    // and the sound is the saved one too, after the host has gone on playing
    for (int i = 0; i < 4; ++i)
    {
        auto block = noise (512, i);
        plugin->process (block);
    }
    pumpMessages (50);
    expectValues (hostValues (*plugin), original, "while playing on");
}

TEST_P (StateLoadHostTest, NoParameterChangeReachesTheHostAfterTheCallReturns)
{
    ASSERT_NE (plugin, nullptr);
    const auto loaded = randomState (41);
    ParameterWatcher watcher (plugin->ownParameters());
    const auto hostMessageThread = std::this_thread::get_id();

    asCaller (GetParam(), [&]
    {
        plugin->setComponentState (loaded.chunk);
        // from here on, any value the plug-in sends would be an edit; the
        // host's own refresh runs on its message thread
        watcher.arm (hostMessageThread);
    });

    // The host plays on: audio on a thread of its own (a plug-in's changes
    // come back from there too), its message thread running meanwhile.
    std::atomic<bool> audioDone { false };
    std::thread audio ([&]
    {
        for (int i = 0; i < 40; ++i)
        {
            auto block = noise (512, i);
            plugin->process (block);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        audioDone = true;
    });
    while (! audioDone.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    audio.join();
    pumpMessages (100);

    const auto edits = watcher.fromOtherThreads();
    EXPECT_TRUE (edits.empty()) << edits.size() << " changes reached the host, the first: " << edits.front();
    expectValues (hostValues (*plugin), loaded.settled, "after playing on");
}

INSTANTIATE_TEST_SUITE_P (Callers, StateLoadHostTest,
                          ::testing::Values (Caller::hostMessageThread, Caller::hostWorkerThread), callerName);
} // namespace

namespace
{
// A host that restores a project from a thread of its own while the editor is
// open. The editor makes the host's message thread the plug-in's too, and our
// host (like the framework's hosting it is built on) holds that thread with
// its message-manager lock until setState returns: a plug-in that waited for
// the message thread inside setState would never get it, and both threads
// would stand still. The call must return, and the loaded state must be in
// force as soon as the message thread runs again.
class EditorOpenStateLoadTest : public HostedPluginTest
{
protected:
    void SetUp() override {}
    brlg::host::PluginHome home;
};

TEST_F (EditorOpenStateLoadTest, ARestoreFromAHostThreadReturnsAndLands)
{
    home.writeSettings (4);
    plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto window = std::make_unique<brlg::host::EditorWindow> (*plugin);
    ASSERT_TRUE (window->isOpen());

    auto document = chunkOf (*plugin);
    const auto key = brlg::ids::filter (1, "_freq").toStdString();
    const double loadedFrequency = 321.0;
    ASSERT_GT (std::abs (document["audio_params"][key].get<double>() - loadedFrequency), 1.0);
    document["audio_params"][key] = loadedFrequency;
    const auto bytes = json::to_bson (document);

    // a stalled pair of threads cannot fail a test by itself: it is ended here
    std::atomic<bool> returned { false };
    std::thread watchdog ([&]
    {
        for (int waited = 0; waited < 20000 && ! returned.load(); waited += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        if (! returned.load())
        {
            std::fprintf (stderr, "setState from a host thread with the editor open never returned\n");
            std::_Exit (3);
        }
    });
    std::thread hostThread ([&]
    {
        setChunkBytes (*plugin, bytes);
        returned = true;
    });
    EXPECT_TRUE (brlg::host::EditorWindow::pumpUntil ([&] { return returned.load(); }, 20000));
    hostThread.join();
    watchdog.join();

    EXPECT_TRUE (brlg::host::EditorWindow::pumpUntil ([&]
    {
        return std::abs (chunkOf (*plugin)["audio_params"][key].get<double>() - loadedFrequency) < 1.0e-3;
    }, 3000));

    // the editor goes on working: it closes and opens again on the loaded state
    window.reset();
    brlg::host::EditorWindow again (*plugin);
    EXPECT_TRUE (again.isOpen());
    EXPECT_NEAR (chunkOf (*plugin)["audio_params"][key].get<double>(), loadedFrequency, 1.0e-3);
}
} // namespace

// A restore as a host sees it: when setState returns, every parameter holds
// the loaded value, a restore takes back the host's own edits, and nothing
// reaches the host afterwards (a host would take a change for the user's edit
// and mark the project modified, or record it as automation). Each test runs
// with the editor closed and with its view open in an X window, and with
// setState called from the host's message thread, from a worker thread of the
// host while the message thread runs its loop, and (editor closed) from a
// worker while the host holds its message thread, as the framework's own
// hosting does around setState. With no editor the framework's wrapper runs
// the plug-in's message thread on a thread of its own; with one open, the
// host's message thread is the plug-in's too.
#include "EditorHostFixture.h"
#include "FrameworkAssertionWatch.h"
#include "engine/ParameterIds.h"
#include "host/WaitScale.h"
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
    workerBesideTheLoop,
    workerHoldingTheLoop
};

struct Situation
{
    bool editorOpen;
    Caller caller;
};

std::string situationName (const ::testing::TestParamInfo<Situation>& info)
{
    const char* callers[] = { "FromTheHostsMessageThread", "FromAWorkerWhileTheMessageThreadRuns",
                              "FromAWorkerHoldingTheMessageThread" };
    return std::string (info.param.editorOpen ? "EditorOpen_" : "EditorClosed_") + callers[(int) info.param.caller];
}

void PrintTo (const Situation& s, std::ostream* os)
{
    *os << situationName ({ s, 0 });
}

// Runs fn on a thread of the host's own while this (the host's message)
// thread runs its loop.
void onWorker (const std::function<void()>& fn)
{
    std::atomic<bool> done { false };
    std::thread worker ([&] { fn(); done = true; });
    while (! done.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    worker.join();
}

// On a worker: waits until the host's message thread has run everything
// posted to it so far.
void awaitHostMessageThread()
{
    auto caughtUp = std::make_shared<juce::WaitableEvent>();
    juce::MessageManager::callAsync ([caughtUp] { caughtUp->signal(); });
    EXPECT_TRUE (caughtUp->wait (10000));
}

// Every notification the host's parameters send once armed, from any thread:
// after a restore has returned, each one is a change the plug-in made behind
// the host's back (an edit when it comes on the message thread).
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

    void arm()
    {
        const std::lock_guard<std::mutex> hold (lock);
        armed = true;
    }

    struct Change
    {
        int index;
        float value;
    };

    std::vector<Change> values()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return changes;
    }

    std::vector<juce::String> everything()
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto all = gestures;
        for (const auto& c : changes)
            all.push_back ("parameter " + juce::String (c.index) + " -> " + juce::String (c.value));
        return all;
    }

private:
    void parameterValueChanged (int index, float value) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (armed)
            changes.push_back ({ index, value });
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (armed)
            gestures.push_back ("gesture " + juce::String (index) + (starting ? " begins" : " ends"));
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::mutex lock;
    bool armed = false;
    std::vector<Change> changes;
    std::vector<juce::String> gestures;
};

class StateLoadHostTest : public EditorHostFixture, public ::testing::WithParamInterface<Situation>
{
protected:
    void SetUp() override
    {
        loadWithZoom (4);
        ASSERT_NE (plugin, nullptr);
        if (GetParam().editorOpen)
        {
            window = std::make_unique<brlg::host::EditorWindow> (*plugin);
            ASSERT_TRUE (window->isOpen());
        }
    }

    // A worker's restore with the editor open plays a host that the
    // framework's wrapper asserts on; nothing else may assert.
    void TearDown() override
    {
        const bool hostCallsOffItsThread = GetParam().editorOpen && GetParam().caller != Caller::hostMessageThread;
        for (const auto& text : qmtest::assertionWatch::takeAllBut (hostCallsOffItsThread ? qmtest::wrapperCalledOffTheHostMessageThread : nullptr))
            ADD_FAILURE() << text;
    }

    // Runs fn as the chosen caller.
    void asCaller (const std::function<void()>& fn)
    {
        if (GetParam().caller == Caller::hostMessageThread)
            fn();
        else
            onWorker (fn);
    }

    // Restores a chunk as the chosen caller's host does, on the thread this
    // runs on; returns when the host is done with it, its own reading of the
    // parameters included.
    void restore (const juce::MemoryBlock& chunk)
    {
        switch (GetParam().caller)
        {
            case Caller::hostMessageThread:
                plugin->setComponentState (chunk);
                break;
            case Caller::workerBesideTheLoop:
                EXPECT_TRUE (plugin->setComponentStateFromWorker (chunk));
                break;
            case Caller::workerHoldingTheLoop:
                // the framework's hosting reads the parameters once more on
                // its message thread when the plug-in asks it to
                // (restartComponent), after this call
                plugin->setComponentState (chunk);
                awaitHostMessageThread();
                break;
        }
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

    std::unique_ptr<brlg::host::EditorWindow> window;
};

TEST_P (StateLoadHostTest, EveryParameterHoldsTheLoadedValueWhenTheCallReturns)
{
    const auto loaded = randomState (17);
    const auto before = hostValues (*plugin);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved += std::abs (before[i] - loaded.settled[i]) > 1.0e-3f ? 1 : 0;
    ASSERT_GE (moved, 30) << "the loaded state should move most parameters";

    std::vector<float> onReturn;
    json savedOnReturn;
    asCaller ([&]
    {
        restore (loaded.chunk);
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
    const auto saved = plugin->getComponentState();
    const auto original = hostValues (*plugin);

    // the user moves everything (revert, undo and A/B compare all end in a restore)
    setAtRandom (*plugin, 29);
    ASSERT_GT (std::abs (hostValues (*plugin)[0] - original[0]), 1.0e-3f);

    std::vector<float> onReturn;
    asCaller ([&]
    {
        restore (saved);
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
    const auto loaded = randomState (41);
    ParameterWatcher watcher (plugin->ownParameters());

    asCaller ([&]
    {
        restore (loaded.chunk);
        watcher.arm();
    });

    // The host plays on: audio on a thread of its own (a plug-in's changes
    // come back from there too), its message thread running meanwhile and
    // with it the open editor.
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

    const auto changes = watcher.everything();
    EXPECT_TRUE (changes.empty()) << changes.size() << " changes reached the host, the first: " << changes.front();
    expectValues (hostValues (*plugin), loaded.settled, "after playing on");
}

// A worker holding the host's message thread with the editor open is the one
// case that cannot be in force on return: EditorOpenStateLoadTest below.
INSTANTIATE_TEST_SUITE_P (Situations, StateLoadHostTest,
                          ::testing::Values (Situation { false, Caller::hostMessageThread },
                                             Situation { false, Caller::workerBesideTheLoop },
                                             Situation { false, Caller::workerHoldingTheLoop },
                                             Situation { true, Caller::hostMessageThread },
                                             Situation { true, Caller::workerBesideTheLoop }),
                          situationName);
} // namespace

namespace
{
// A host that holds its own message thread while a thread of its own
// restores a project with the editor open. The editor makes the host's
// message thread the plug-in's too, so the plug-in cannot apply the document
// there until the host lets go: a plug-in that waited for it inside setState
// would never get it, and both threads would stand still. Each call returns
// after the plug-in's wait runs out, and the loaded state lands as soon as
// the message thread runs again; of two loads made meanwhile, only the later
// one lands.
class EditorOpenStateLoadTest : public EditorHostFixture
{
protected:
    // the framework's wrapper asserts on every such call; nothing else may assert
    void TearDown() override
    {
        for (const auto& text : qmtest::assertionWatch::takeAllBut (qmtest::wrapperCalledOffTheHostMessageThread))
            ADD_FAILURE() << text;
    }
};

TEST_F (EditorOpenStateLoadTest, RestoresWhileTheHostHoldsItsMessageThreadReturnAndTheLastLands)
{
    const auto key = brlg::ids::filter (1, "_freq").toStdString();
    const auto name = "Filter1 Frequency";
    const double first = 321.0, second = 654.0;

    // the documents, and the values the host shows for them once loaded
    loadWithZoom (4);
    ASSERT_NE (plugin, nullptr);
    auto document = chunkOf (*plugin);
    const auto untouched = parameterValue (name);
    auto firstDocument = document, secondDocument = document;
    firstDocument["audio_params"][key] = first;
    secondDocument["audio_params"][key] = second;
    const auto hostShows = [&] (const json& doc)
    {
        auto scratch = load (48000.0, 512);
        setChunkBytes (*scratch, json::to_bson (doc));
        return scratch->parameter (name)->getValue();
    };
    const float firstValue = hostShows (firstDocument), secondValue = hostShows (secondDocument);
    ASSERT_GT (std::abs (firstValue - untouched), 0.01f);
    ASSERT_GT (std::abs (secondValue - untouched), 0.01f);
    ASSERT_GT (std::abs (firstValue - secondValue), 0.01f);

    auto window = std::make_unique<brlg::host::EditorWindow> (*plugin);
    ASSERT_TRUE (window->isOpen());
    ParameterWatcher watcher (plugin->ownParameters());
    const int index = plugin->parameter (name)->getParameterIndex();

    // a stalled pair of threads cannot fail a test by itself: it is ended here
    std::atomic<bool> returned { false };
    std::thread watchdog ([&]
    {
        for (int waited = 0; waited < brlg::host::scaledMs (20000) && ! returned.load(); waited += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        if (! returned.load())
        {
            std::fprintf (stderr, "setState from a host thread with the editor open never returned\n");
            std::_Exit (3);
        }
    });

    double firstCallMs = 0.0, secondCallMs = 0.0;
    float onReturn = -1.0f;
    onWorker ([&]
    {
        const juce::MessageManagerLock hostHoldsItsMessageThread;
        const auto timed = [&] (const json& doc)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            setChunkBytes (*plugin, json::to_bson (doc));
            return juce::Time::getMillisecondCounterHiRes() - start;
        };
        watcher.arm();
        firstCallMs = timed (firstDocument);
        secondCallMs = timed (secondDocument);
        onReturn = plugin->parameter (name)->getValue();
        returned = true;
    });
    watchdog.join();

    // each call waited for the plug-in's message thread, about half a second
    // (and did its own work, slower in a sanitized build)
    for (const auto ms : { firstCallMs, secondCallMs })
    {
        EXPECT_GT (ms, 400.0);
        EXPECT_LT (ms, brlg::host::scaledMs (5000));
    }
    EXPECT_NEAR (onReturn, untouched, 1.0e-6f) << "nothing could land while the host held its message thread";

    // the message thread runs again: the later load lands, the earlier never does
    EXPECT_TRUE (brlg::host::EditorWindow::pumpUntil ([&]
    {
        return std::abs (chunkOf (*plugin)["audio_params"][key].get<double>() - second) < 1.0e-3
            && std::abs (parameterValue (name) - secondValue) < 1.0e-6f;
    }, 3000));
    window->pump (100);
    EXPECT_NEAR (chunkOf (*plugin)["audio_params"][key].get<double>(), second, 1.0e-3);
    for (const auto& change : watcher.values())
        if (change.index == index)
            EXPECT_GT (std::abs (change.value - firstValue), 1.0e-6f) << "the earlier load reached the host";

    // the editor goes on working: it closes and opens again on the loaded state
    window.reset();
    brlg::host::EditorWindow again (*plugin);
    EXPECT_TRUE (again.isOpen());
    EXPECT_NEAR (chunkOf (*plugin)["audio_params"][key].get<double>(), second, 1.0e-3);
}
} // namespace

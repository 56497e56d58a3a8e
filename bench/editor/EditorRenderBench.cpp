// The open editor's cost under the machine's OpenGL driver (Mesa's llvmpipe
// under Xvfb in the project's runs), as Google Benchmark cases that each run
// a live editor for a while (one iteration of several seconds; the figures
// are counters):
//
// - EditorOpen: from constructing the editor to its first frame drawn,
//   window and OpenGL context included; counters tell how much of it the
//   construction took ("construct_ms") and the window shown ("on_screen_ms").
//   The first open of the process also loads the driver, as a DAW's first
//   open does; later opens are timed apart, at 100 % and 200 %, with the
//   framework's image cache cold (it lets go of pictures nobody holds some
//   seconds after the editor closed: they are decoded again) and warm (an
//   editor reopened at once).
// - Render/<zoom>/<case>: frames per second ("fps"), the wall time per frame
//   ("frame_ms"; drawing flat out, how long the render thread takes for one
//   frame), the CPU of one frame on the render thread ("render_ms") and on
//   the driver's rasteriser threads ("raster_ms"; llvmpipe rasterises there,
//   LP_NUM_THREADS=0 moves it into the render thread), the message thread's
//   share of a core ("msg_cores") and the whole process's ("cores").
//   Cases: idle (nothing moves); knobs (every knob modulated, so each runs
//   its repaint timer, with nothing playing); playing (curve 1 runs through
//   the processor with the host's transport playing at 120 bpm, its
//   playhead redrawn at the display's refresh);
//   playing_knobs (both); flat_out (playing, frames drawn back to back).
//   A case that must draw frames and drew none stops with an error naming
//   why, rather than printing zeros.
//
// Google Benchmark's header gives the machine's cores and load average.
// Run under a screen:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/quillmarrow_editor_bench [seconds per case]
// Targets: 60 frames per second at 200 % with the render thread below 8 ms
// per frame; an idle open editor below half a core in total; opening the
// editor below 300 ms.
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/MainConfig.h"
#include "support/PlayingHead.h"
#include "support/XDisplaySetup.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using Clock = std::chrono::steady_clock;

double secondsPerCase = 5.0;

// The message thread as a host runs it: waiting for messages, not polling
// (the display-refresh timer sends one at least every few milliseconds).
void pump (Clock::duration duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// user plus system CPU seconds of one thread, from its /proc stat file
double statSeconds (const juce::File& stat)
{
    // utime and stime are fields 14 and 15; the name in brackets comes first
    const auto text = stat.loadFileAsString();
    const auto fields = juce::StringArray::fromTokens (text.fromLastOccurrenceOf (")", false, false), " ", "");
    return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / (double) sysconf (_SC_CLK_TCK);
}

// CPU seconds of this process's threads whose name starts with prefix.
double threadSeconds (const juce::String& prefix)
{
    double seconds = 0.0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim().startsWith (prefix))
            seconds += statSeconds (task.getChildFile ("stat"));
    return seconds;
}

// CPU seconds of the calling thread (here the message thread)
double messageThreadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

double processSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto toSeconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
}

// Stands in for the host's audio thread and transport: quiet noise through
// the processor in blocks of 512 at 48 kHz, one every 10 ms (a little faster
// than real time), with a transport playing at 120 bpm that moves on by each
// block, as a host's does. The curves follow the song's position while it
// plays, so curve 1's playhead moves and the editor draws it.
class AudioPlayer : private juce::Thread
{
public:
    explicit AudioPlayer (brlg::QuillmarrowAudioProcessor& p) : juce::Thread ("audio player"), processor (p)
    {
        processor.setPlayHead (&transport);
        startThread();
    }
    ~AudioPlayer() override
    {
        stopThread (1000);
        processor.setPlayHead (nullptr);
    }

    // blocks processed since the player started
    juce::int64 getBlocksPlayed() const { return blocksPlayed.load (std::memory_order_relaxed); }

private:
    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    void run() override
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (! threadShouldExit())
        {
            for (int c = 0; c < audio.getNumChannels(); ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (c, i, 0.1f * (random.nextFloat() - 0.5f));
            processor.processBlock (audio, midi);
            transport.advance (blockSize);
            blocksPlayed.fetch_add (1, std::memory_order_relaxed);
            wait (10);
        }
    }

    brlg::QuillmarrowAudioProcessor& processor;
    PlayingHead transport { 120.0, sampleRate };
    std::atomic<juce::int64> blocksPlayed { 0 };
};

// Every knob destination modulated: the filters' and the mix by curve 1,
// the curves' rates and scales by the stereo source.
void modulateEveryKnob (brlg::QuillmarrowAudioProcessor& processor)
{
    using namespace brlg;
    for (const int destination : { ModDest::dryWet, ModDest::filter1Freq, ModDest::filter2Freq, ModDest::filter1Res,
                                   ModDest::filter2Res, ModDest::filter1Drive, ModDest::filter2Drive, ModDest::filter1Vol,
                                   ModDest::filter2Vol, ModDest::filter1Pan, ModDest::filter2Pan, ModDest::filter1Formant,
                                   ModDest::filter2Formant })
        processor.modulationManager.setModulation (ModSource::curve1, destination, 0.3f);
    for (const int destination : { ModDest::curve1Rate, ModDest::curve1Scale, ModDest::curve2Rate, ModDest::curve2Scale,
                                   ModDest::curve3Rate, ModDest::curve3Scale, ModDest::curve4Rate, ModDest::curve4Scale })
        processor.modulationManager.setModulation (ModSource::stereo, destination, 0.2f);
}

// An editor at a zoom step on the screen's top-left corner.
struct OpenEditor
{
    OpenEditor (brlg::QuillmarrowAudioProcessor& processor, int step, bool flatOut)
    {
        const auto start = Clock::now();
        brlg::MainConfig::getInstance().setGuiSize (step);
        editor.reset (processor.createEditor());
        constructed = Clock::now() - start;
        view().setTopLeftPosition (0, 0);
        if (flatOut)
            view().getOpenGLContext().setContinuousRepainting (true);
        view().addToDesktop (0);
        view().setVisible (true);
        onScreen = Clock::now() - start;
    }
    ~OpenEditor()
    {
        view().removeFromDesktop();
        editor.reset();
        pump (std::chrono::milliseconds (200));
    }

    brlg::QuillmarrowEditor& view() { return *static_cast<brlg::QuillmarrowEditor*> (editor.get()); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // how long the construction took, and with the window made and shown
    Clock::duration constructed {}, onScreen {};
};

// Construct to first frame, once per iteration.
void editorOpen (benchmark::State& state, int step, bool coldCache)
{
    brlg::QuillmarrowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    double constructed = 0.0, onScreen = 0.0;
    for (auto _ : state)
    {
        // cold: as a while after the editor closed, when the framework's
        // image cache has let go of the pictures nobody holds
        if (coldCache)
            juce::ImageCache::releaseUnusedImages();
        const auto start = Clock::now();
        OpenEditor open (processor, step, false);
        constructed += std::chrono::duration<double, std::milli> (open.constructed).count();
        onScreen += std::chrono::duration<double, std::milli> (open.onScreen).count();
        // polled: a waiting pump could sleep past the frame until the next message
        while (open.view().getFramesDrawn() == 0 && Clock::now() - start < std::chrono::seconds (10))
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::microseconds (200));
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        if (open.view().getFramesDrawn() == 0)
            state.SkipWithError ("no frame within 10 s");
    }
    // the rest of the time until the first frame: the OpenGL context made on
    // the render thread, the textures built, the first frame drawn
    state.counters["construct_ms"] = constructed / (double) state.iterations();
    state.counters["on_screen_ms"] = onScreen / (double) state.iterations();
}

enum class Case
{
    idle,
    knobs,
    playing,
    playingKnobs,
    flatOut
};

void render (benchmark::State& state, int step, Case what)
{
    const bool playing = what == Case::playing || what == Case::playingKnobs || what == Case::flatOut;
    const bool knobs = what == Case::knobs || what == Case::playingKnobs;

    brlg::QuillmarrowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    if (knobs)
        modulateEveryKnob (processor);

    OpenEditor open (processor, step, what == Case::flatOut);
    auto& view = open.view();
    pump (std::chrono::milliseconds (1500)); // context made, textures built

    std::unique_ptr<AudioPlayer> player;
    if (playing)
    {
        processor.curveEngines[0].setActive (true);
        player = std::make_unique<AudioPlayer> (processor);
        pump (std::chrono::milliseconds (300));
    }

    for (auto _ : state)
    {
        const auto frames0 = view.getFramesDrawn();
        const auto phase0 = processor.curveEngines[0].getPhaseDisplay (0);
        const auto render0 = threadSeconds ("OpenGL Renderer");
        const auto raster0 = threadSeconds ("llvmpipe");
        const auto message0 = messageThreadSeconds();
        const auto process0 = processSeconds();
        const auto start = Clock::now();

        pump (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (secondsPerCase)));

        const double wall = std::chrono::duration<double> (Clock::now() - start).count();
        const double frames = (double) (view.getFramesDrawn() - frames0);
        const auto perFrame = [frames] (double s) { return frames > 0 ? 1000.0 * s / frames : 0.0; };
        state.SetIterationTime (wall);
        state.counters["fps"] = frames / wall;
        state.counters["frame_ms"] = perFrame (wall);
        state.counters["render_ms"] = perFrame (threadSeconds ("OpenGL Renderer") - render0);
        state.counters["raster_ms"] = perFrame (threadSeconds ("llvmpipe") - raster0);
        state.counters["msg_cores"] = (messageThreadSeconds() - message0) / wall;
        state.counters["cores"] = (processSeconds() - process0) / wall;

        // a case that must draw and drew nothing measured nothing: say why
        // rather than print zeros
        if (frames == 0 && what == Case::flatOut)
            state.SkipWithError ("no frame drawn while the context repainted continuously");
        else if (frames == 0 && playing && player->getBlocksPlayed() == 0)
            state.SkipWithError ("no frame drawn: no audio block reached the processor");
        else if (frames == 0 && playing && ! processor.curveEngines[0].isRunning())
            state.SkipWithError ("no frame drawn: curve 1 did not run");
        else if (frames == 0 && playing && processor.curveEngines[0].getPhaseDisplay (0) == phase0)
            state.SkipWithError ("no frame drawn: curve 1 ran but its playhead stood still (no playing transport?)");
        else if (frames == 0 && playing)
            state.SkipWithError ("no frame drawn although curve 1's playhead moved");
    }
    if (view.getGLErrorCount() > 0)
        state.SkipWithError ("OpenGL errors while drawing");

    player.reset();
    processor.curveEngines[0].setActive (false);
}
} // namespace

int main (int argc, char** argv)
{
    prepareXDisplayForTests();
    juce::ScopedJuceInitialiser_GUI gui;

    // a first argument that is a number: seconds per case
    if (argc > 1 && std::strncmp (argv[1], "--", 2) != 0)
    {
        secondsPerCase = juce::jmax (1.0, juce::String (argv[1]).getDoubleValue());
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }

    // settings of the benchmark's own, so the tour stays away and no user file changes
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qm_bench", "", false);
    base.createDirectory();
    brlg::AppDataFolder::setBaseOverride (base);
    brlg::MainConfig::getInstance().setTourTaken();

    // the first open loads the driver: timed on its own, before the others
    benchmark::RegisterBenchmark ("EditorOpen/first_in_process", editorOpen, 4, true)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
    for (const int step : { 4, 8 })
        for (const bool cold : { true, false })
            benchmark::RegisterBenchmark (("EditorOpen/" + std::to_string (step * 25) + (cold ? "/cold_cache" : "/warm_cache")).c_str(),
                                          editorOpen, step, cold)
                ->Iterations (10)->UseManualTime()->Unit (benchmark::kMillisecond);

    const std::pair<Case, const char*> cases[] = { { Case::idle, "idle" }, { Case::knobs, "knobs" }, { Case::playing, "playing" },
                                                   { Case::playingKnobs, "playing_knobs" }, { Case::flatOut, "flat_out" } };
    for (const int step : { 4, 8 })
        for (const auto& [what, name] : cases)
            benchmark::RegisterBenchmark (("Render/" + std::to_string (step * 25) + "/" + name).c_str(), render, step, what)
                ->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    base.deleteRecursively();
    return 0;
}

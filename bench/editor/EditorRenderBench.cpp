// The open editor's cost under the machine's OpenGL driver (Mesa's llvmpipe
// under Xvfb in the project's runs), at 100 % and 200 % zoom, twice: idle
// (nothing moves) and playing (the selected curve runs, so its picture is
// redrawn at the display's refresh), and playing with frames back to back.
// Printed: frames per second and the wall time per frame (flat out: how long
// the render thread takes for one frame); the CPU of one frame, the render
// thread's plus the driver's rasteriser threads' (llvmpipe rasterises there;
// LP_NUM_THREADS=0 moves it into the render thread); and the whole process's
// CPU in cores.
//
// Run under a screen: xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/quillmarrow_editor_bench [seconds]
// Target: 60 frames per second at 200 % with the render thread below 8 ms
// per frame, and the idle editor below one core.
#include "editor/QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/MainConfig.h"
#include "support/XDisplaySetup.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using Clock = std::chrono::steady_clock;

// The message thread as a host runs it: waiting for messages, not polling
// (the display-refresh timer sends one at least every few milliseconds).
void pump (Clock::duration duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// CPU seconds of this process's threads whose name starts with prefix.
double threadSeconds (const juce::String& prefix)
{
    double seconds = 0.0;
    const double ticks = (double) sysconf (_SC_CLK_TCK);
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (! task.getChildFile ("comm").loadFileAsString().trim().startsWith (prefix))
            continue;
        // utime and stime are fields 14 and 15; the name in brackets comes first
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        seconds += (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / ticks;
    }
    return seconds;
}

double processSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto toSeconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
}

// Stands in for the audio thread: runs curve 1 in blocks of 512 at 48 kHz.
class CurvePlayer : private juce::Thread
{
public:
    explicit CurvePlayer (brlg::QuillmarrowAudioProcessor& p) : juce::Thread ("curve player"), processor (p)
    {
        processor.prepareToPlay (48000.0, 512);
        processor.curveEngines[0].setActive (true);
        startThread();
    }
    ~CurvePlayer() override
    {
        stopThread (1000);
        processor.curveEngines[0].setActive (false);
        juce::AudioBuffer<float> audio (2, 512);
        juce::dsp::AudioBlock<float> block (audio);
        processor.curveEngines[0].process (block, nullptr);
    }

private:
    void run() override
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::dsp::AudioBlock<float> block (audio);
        while (! threadShouldExit())
        {
            processor.curveEngines[0].process (block, nullptr);
            wait (10);
        }
    }

    brlg::QuillmarrowAudioProcessor& processor;
};

enum class Case
{
    idle,    // nothing moves
    playing, // curve 1 runs: frames at the display's refresh
    flatOut  // playing, with frames drawn back to back: 1 / fps is the wall time of one frame
};

void measure (int step, Case what, double seconds)
{
    const bool playing = what != Case::idle;
    brlg::MainConfig::getInstance().setGuiSize (step);
    brlg::QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& view = *static_cast<brlg::QuillmarrowEditor*> (editor.get());
    view.setTopLeftPosition (0, 0);
    if (what == Case::flatOut)
        view.getOpenGLContext().setContinuousRepainting (true);
    view.addToDesktop (0);
    view.setVisible (true);
    pump (std::chrono::milliseconds (1500)); // context made, textures built
    std::unique_ptr<CurvePlayer> player;
    if (playing)
    {
        player = std::make_unique<CurvePlayer> (processor);
        pump (std::chrono::milliseconds (300));
    }

    const auto frames0 = view.getFramesDrawn();
    const auto render0 = threadSeconds ("OpenGL Renderer");
    const auto raster0 = threadSeconds ("llvmpipe");
    const auto process0 = processSeconds();
    const auto start = Clock::now();

    pump (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds)));

    const double wall = std::chrono::duration<double> (Clock::now() - start).count();
    const double frames = (double) (view.getFramesDrawn() - frames0);
    const double render = threadSeconds ("OpenGL Renderer") - render0;
    const double raster = threadSeconds ("llvmpipe") - raster0;
    const double process = processSeconds() - process0;

    const auto perFrame = [frames] (double s) { return frames > 0 ? 1000.0 * s / frames : 0.0; };
    const char* names[] = { "idle", "playing", "flat out" };
    std::printf ("%4d %%  %-8s  %6.1f fps  frame time %6.2f ms  frame CPU %6.2f ms (render thread %5.2f + "
                 "rasteriser %5.2f)  process %4.2f cores  GL errors %d\n",
                 step * 25, names[(int) what], frames / wall, frames > 0 ? 1000.0 * wall / frames : 0.0,
                 perFrame (render + raster), perFrame (render), perFrame (raster), process / wall,
                 view.getGLErrorCount());
    std::fflush (stdout);

    view.removeFromDesktop();
    editor.reset();
    pump (std::chrono::milliseconds (200));
}
} // namespace

int main (int argc, char** argv)
{
    prepareXDisplayForTests();
    juce::ScopedJuceInitialiser_GUI gui;

    // settings of the benchmark's own, so the tour stays away and no user file changes
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qm_bench", "", false);
    base.createDirectory();
    brlg::AppDataFolder::setBaseOverride (base);
    brlg::MainConfig::getInstance().setTourTaken();

    const double seconds = argc > 1 ? juce::jmax (1.0, juce::String (argv[1]).getDoubleValue()) : 5.0;
    double load[3] = {};
    getloadavg (load, 3);
    std::printf ("Editor rendering: %d cores (load average %.1f), %.0f s per case; thread times from /proc\n",
                 juce::SystemStats::getNumCpus(), load[0], seconds);
    for (const int step : { 4, 8 })
        for (const auto what : { Case::idle, Case::playing, Case::flatOut })
            measure (step, what, seconds);

    base.deleteRecursively();
    return 0;
}

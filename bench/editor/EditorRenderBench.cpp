// The open editor's cost under the machine's OpenGL driver (Mesa's llvmpipe
// under Xvfb in the project's runs): frames per second, render-thread CPU per
// frame, the driver's rasteriser threads per frame, and the whole process's
// CPU while the editor sits idle, at 100 % and 200 % zoom.
//
// Run under a screen: xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/quillmarrow_editor_bench [seconds]
// Target: 60 frames per second at 200 % with the render thread below 8 ms
// per frame, and the idle editor below one core.
#include "editor/QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/MainConfig.h"
#include "support/XDisplaySetup.h"

#include <juce_gui_basics/juce_gui_basics.h>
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

void pump (Clock::duration duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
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

void measure (int step, double seconds)
{
    brlg::MainConfig::getInstance().setGuiSize (step);
    brlg::QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& view = *static_cast<brlg::QuillmarrowEditor*> (editor.get());
    view.setTopLeftPosition (0, 0);
    view.addToDesktop (0);
    view.setVisible (true);
    pump (std::chrono::milliseconds (1500)); // context made, textures built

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

    std::printf ("%4d %%  %5dx%-4d  %7.1f fps  render thread %6.2f ms/frame  rasteriser %6.2f ms/frame  "
                 "process %4.2f cores  GL errors %d\n",
                 step * 25, view.getWidth(), view.getHeight(), frames / wall, frames > 0 ? 1000.0 * render / frames : 0.0,
                 frames > 0 ? 1000.0 * raster / frames : 0.0, process / wall, view.getGLErrorCount());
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
    std::printf ("Editor rendering, %d cores, %.0f s per zoom; OpenGL renderer threads measured from /proc\n",
                 juce::SystemStats::getNumCpus(), seconds);
    for (const int step : { 4, 8 })
        measure (step, seconds);

    base.deleteRecursively();
    return 0;
}

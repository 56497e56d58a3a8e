// The built bundle as a DAW meets it, through our VST3 host (tools/host):
//
// - BundleLoad: loading the bundle and creating its first instance, in a
//   fresh process each time (library, static set-up, factory, instance,
//   prepared to play), as a DAW's first insert of the plug-in.
// - InstanceLoad: one more instance of the bundle already loaded.
// - Memory/<zoom>: resident memory in a fresh process: the first instance
//   (the library's pages included) and each further one, with the editor
//   closed; the first open editor (the OpenGL driver included) and each
//   further one; what stays resident once the editors are closed again, and
//   of that what the C library's heap keeps after giving back what it can
//   (malloc_trim), and the anonymous part of that (without code pages of
//   the driver's libraries, which stay loaded).
//   Counters in MiB, mean of three further instances and editors.
//
// Every measurement that needs a fresh process runs this program again with
// "--child"; it prints "name value" lines. An X server of its own holds the
// windows, and the plug-in's settings live in a home of the run's own.
//   build/bench/quillmarrow_host_bench
#include "host/EditorWindow.h"
#include "host/OwnXServer.h"
#include "host/PluginHome.h"
#include "host/VST3TestHost.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
using Clock = std::chrono::steady_clock;
using brlg::host::EditorWindow;
using brlg::host::HostedPlugin;

std::unique_ptr<HostedPlugin> loadBundle()
{
    juce::String error;
    auto plugin = HostedPlugin::load (brlg::host::bundleUnderTest (QM_BUNDLE_PATH), 48000.0, 512, error);
    if (plugin == nullptr)
        std::fprintf (stderr, "cannot load the bundle: %s\n", error.toRawUTF8());
    return plugin;
}

double residentMiB()
{
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
    return fields[1].getDoubleValue() * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// the anonymous part of it (heap, driver buffers), without the pages of mapped files (code)
double residentAnonymousMiB()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
        if (line.startsWith ("RssAnon:"))
            return line.fromFirstOccurrenceOf (":", false, false).getDoubleValue() / 1024.0;
    return 0.0;
}

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

//==============================================================================
// In a fresh process.

int childLoad()
{
    const auto start = Clock::now();
    auto plugin = loadBundle();
    if (plugin == nullptr)
        return 1;
    std::printf ("load_ms %f\n", millisecondsSince (start));
    return 0;
}

int childMemory()
{
    constexpr int further = 3;
    const auto settled = [] { EditorWindow::pump (500); return residentMiB(); };

    const double before = settled();
    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    plugins.push_back (loadBundle());
    const double firstInstance = settled();
    for (int i = 0; i < further; ++i)
        plugins.push_back (loadBundle());
    const double allInstances = settled();
    const double allInstancesAnonymous = residentAnonymousMiB();
    for (const auto& p : plugins)
        if (p == nullptr)
            return 1;

    std::vector<std::unique_ptr<EditorWindow>> editors;
    editors.push_back (std::make_unique<EditorWindow> (*plugins[0]));
    const double firstEditor = settled();
    for (int i = 1; i <= further; ++i)
        editors.push_back (std::make_unique<EditorWindow> (*plugins[(size_t) i]));
    const double allEditors = settled();
    for (const auto& e : editors)
        if (! e->isOpen())
            return 1;
    editors.clear();
    const double closedAgain = settled();
    malloc_trim (0);
    const double trimmed = residentMiB();
    const double trimmedAnonymous = residentAnonymousMiB();

    std::printf ("first_instance_MiB %f\n", firstInstance - before);
    std::printf ("instance_MiB %f\n", (allInstances - firstInstance) / further);
    std::printf ("first_editor_MiB %f\n", firstEditor - allInstances);
    std::printf ("editor_MiB %f\n", (allEditors - firstEditor) / further);
    std::printf ("kept_after_close_MiB %f\n", closedAgain - allInstances);
    std::printf ("kept_after_trim_MiB %f\n", trimmed - allInstances);
    std::printf ("kept_anon_after_trim_MiB %f\n", trimmedAnonymous - allInstancesAnonymous);
    return 0;
}

//==============================================================================
// The benchmarks, in the parent.

brlg::host::PluginHome* home = nullptr;

// Runs this program again with the arguments; its "name value" lines.
std::map<std::string, double> runChild (const juce::StringArray& arguments, benchmark::State& state)
{
    juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(), "--child" };
    command.addArray (arguments);
    juce::ChildProcess child;
    std::map<std::string, double> values;
    if (! child.start (command, juce::ChildProcess::wantStdOut))
    {
        state.SkipWithError ("cannot start the child process");
        return values;
    }
    const auto output = child.readAllProcessOutput();
    if (! child.waitForProcessToFinish (60000) || child.getExitCode() != 0)
    {
        state.SkipWithError ("the child process failed");
        return values;
    }
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.containsChar (' '))
            values[line.upToFirstOccurrenceOf (" ", false, false).toStdString()] = line.fromFirstOccurrenceOf (" ", false, false).getDoubleValue();
    return values;
}

void bundleLoad (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto values = runChild ({ "load" }, state);
        if (values.count ("load_ms") == 0)
            break;
        state.SetIterationTime (values.at ("load_ms") / 1000.0);
    }
}

void instanceLoad (benchmark::State& state)
{
    const auto first = loadBundle(); // keeps the library loaded
    if (first == nullptr)
    {
        state.SkipWithError ("cannot load the bundle");
        return;
    }
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto plugin = loadBundle();
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
        state.PauseTiming();
        plugin.reset();
        state.ResumeTiming();
    }
}

void memory (benchmark::State& state, int step)
{
    home->writeSettings (step);
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (const auto& [name, value] : runChild ({ "memory" }, state))
            state.counters[name] = value;
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc > 2 && std::strcmp (argv[1], "--child") == 0)
    {
        brlg::host::prepareXlibForWindows();
        juce::ScopedJuceInitialiser_GUI gui;
        return std::strcmp (argv[2], "load") == 0 ? childLoad() : childMemory();
    }

    brlg::host::useOwnXServer();
    brlg::host::prepareXlibForWindows();
    juce::ScopedJuceInitialiser_GUI gui;
    brlg::host::PluginHome pluginHome;
    pluginHome.writeSettings (4);
    home = &pluginHome;

    benchmark::RegisterBenchmark ("BundleLoad", bundleLoad)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("InstanceLoad", instanceLoad)->Iterations (10)->UseManualTime()->Unit (benchmark::kMillisecond);
    for (const int step : { 4, 8 })
        benchmark::RegisterBenchmark (("Memory/" + std::to_string (step * 25)).c_str(), memory, step)
            ->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

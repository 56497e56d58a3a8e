// The plug-in as a musician's tool on the command line: audio (a file, or a
// generated band-limited saw sweep) through the built Quillmarrow bundle,
// loaded through our VST3 host, with a factory preset or a preset file, at a
// host tempo of your choice; the result is written as 32-bit float WAV, so
// nothing clips, and a summary of the levels is printed.
//
// Anything asked for that cannot be done (a bad option, a missing or
// unreadable input, an unknown preset) stops the run with a message and exit
// status 2 before anything is written.

#include "RunPresets.h"
#include "host/EditorWindow.h"
#include "host/OwnXServer.h"
#include "host/PluginHome.h"
#include "host/SanitizerGLDriver.h"
#include "host/StateDocumentIO.h"
#include "host/VST3TestHost.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

namespace
{
using json = nlohmann::json;

constexpr int usageError = 2;
constexpr int blockSize = 512;

const char* const usage =
    "usage: quillmarrow_run [options]\n"
    "  --in FILE        process an audio file (WAV, AIFF, FLAC or Ogg Vorbis; a mono file plays on both\n"
    "                   channels) instead of the test signal, a saw sweeping from 55 Hz to 1760 Hz\n"
    "  --preset NAME    a factory preset by name (\"Dotted Madness\") or the path of a preset file\n"
    "  --bpm N          the host tempo the curves follow, 1 to 999 (default 120)\n"
    "  --seconds S      how long to process (default: 4 s of test signal, or the whole input file;\n"
    "                   longer than the file lets it ring out in silence)\n"
    "  --out FILE       where to write the result, 32-bit float WAV (default quillmarrow_out.wav)\n"
    "  --rate HZ        the test signal's sample rate, 8000 to 384000 (default 48000); a file keeps its own\n"
    "  --bundle PATH    the Quillmarrow.vst3 bundle to load (default: the one built with this tool)\n"
    "  --screenshot     also open the editor, showing the sound at your zoom setting, and save a picture\n"
    "                   of it beside the output file (its name with .png); without a screen on a virtual one\n"
    "  --list-presets   print the factory presets' names and stop\n"
    "  --help           print this and stop\n";

// A request that cannot be carried out: said once, and nothing written.
struct UsageError
{
    juce::String message;
};

struct Options
{
    std::optional<juce::File> in;
    std::optional<juce::String> preset;
    double bpm = 120.0;
    std::optional<double> seconds;
    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile ("quillmarrow_out.wav");
    std::optional<double> rate;
    juce::File bundle = brlg::host::bundleUnderTest (QM_BUNDLE_PATH);
    bool listPresets = false;
    bool help = false;
    bool screenshot = false;
};

double number (const juce::String& option, const juce::String& text, double lowest, double highest)
{
    const auto trimmed = text.trim();
    const bool numeric = trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.+-eE")
                         && trimmed.getDoubleValue() == trimmed.getDoubleValue();
    const double value = trimmed.getDoubleValue();
    if (! numeric || ! std::isfinite (value) || value < lowest || value > highest)
        throw UsageError { option + " needs a number from " + juce::String (lowest) + " to " + juce::String (highest)
                           + ", not \"" + text + "\"" };
    return value;
}

Options parse (const juce::StringArray& args)
{
    Options o;
    const auto here = juce::File::getCurrentWorkingDirectory();
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (option == "--list-presets")
        {
            o.listPresets = true;
            continue;
        }
        if (option == "--help" || option == "-h")
        {
            o.help = true;
            continue;
        }
        if (option == "--screenshot")
        {
            o.screenshot = true;
            continue;
        }

        static const juce::StringArray withValue { "--in", "--preset", "--bpm", "--seconds", "--out", "--rate", "--bundle" };
        if (! withValue.contains (option))
            throw UsageError { "unknown option \"" + option + "\"" };
        // an option in place of the value means the value was left out
        // (a file whose name starts so can be given as ./--name)
        if (i + 1 >= args.size() || args[i + 1].startsWith ("--"))
            throw UsageError { option + " needs a value" };
        const auto value = args[++i];

        if (option == "--in")
            o.in = here.getChildFile (value);
        else if (option == "--preset")
            o.preset = value;
        else if (option == "--bpm")
            o.bpm = number (option, value, 1.0, 999.0);
        else if (option == "--seconds")
            o.seconds = number (option, value, 0.001, 3600.0);
        else if (option == "--out")
            o.out = here.getChildFile (value);
        else if (option == "--rate")
            o.rate = number (option, value, 8000.0, 384000.0);
        else if (option == "--bundle")
            o.bundle = here.getChildFile (value);
    }

    if (o.in.has_value() && o.rate.has_value())
        throw UsageError { "--rate sets the test signal's rate; an input file plays at its own" };
    return o;
}

// ---------------------------------------------------------------------------
// Presets

struct FactoryPreset
{
    juce::String name;
    const char* data;
    int size;
};

// The factory presets, embedded from resources/presets, in the order the
// plug-in lists them (by name).
std::vector<FactoryPreset> factoryPresets()
{
    std::vector<FactoryPreset> list;
    for (int i = 0; i < RunPresets::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* data = RunPresets::getNamedResource (RunPresets::namedResourceList[i], size);
        const juce::String file (RunPresets::getNamedResourceOriginalFilename (RunPresets::namedResourceList[i]));
        if (data != nullptr && file.endsWith (".json"))
            list.push_back ({ file.dropLastCharacters (5), data, size });
    }
    std::sort (list.begin(), list.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

struct Preset
{
    juce::String name;
    json document;
};

Preset findPreset (const juce::String& request)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (request);
    if (file.existsAsFile())
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            throw UsageError { "cannot read the preset file " + file.getFullPathName() };
        auto document = json::parse (static_cast<const char*> (bytes.getData()),
                                     static_cast<const char*> (bytes.getData()) + bytes.getSize(), nullptr, false);
        if (! document.is_object() || ! document.contains ("version") || ! document.contains ("audio_params"))
            throw UsageError { file.getFullPathName() + " is not a Quillmarrow preset file" };
        return { file.getFileNameWithoutExtension(), std::move (document) };
    }

    const auto presets = factoryPresets();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& p : presets)
            if (pass == 0 ? p.name == request : p.name.equalsIgnoreCase (request))
                return { p.name, json::parse (p.data, p.data + p.size) };

    if (request.containsChar ('/') || request.endsWithIgnoreCase (".json"))
        throw UsageError { "no preset file at " + file.getFullPathName() };
    throw UsageError { "no factory preset is called \"" + request + "\" (--list-presets shows them)" };
}

// The format version a document declares, or -1 when it declares none.
long long presetVersionOf (const json& document)
{
    const auto version = document.find ("version");
    if (version == document.end() || ! version->is_object())
        return -1;
    const auto value = version->find ("preset_version");
    return value != version->end() && value->is_number_integer() ? value->get<long long>() : -1;
}

// ---------------------------------------------------------------------------
// Audio

struct Input
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 48000.0;
    juce::String description;
};

// A rising saw at -10 dBFS sweeping from 55 Hz to 1760 Hz, built from its
// harmonics up to 20 kHz (or just below half the sample rate); the top ones
// fade out as they reach that limit, so nothing aliases and no partial
// switches off with a click.
Input testSignal (double rate, double seconds)
{
    const auto total = static_cast<int> (seconds * rate);
    const double limit = std::min (20000.0, 0.45 * rate);
    // low enough that the default sound (whose ladders shift the partials'
    // phases and so raise the saw's peaks by a few decibels) stays below full scale
    const double level = std::pow (10.0, -10.0 / 20.0);
    juce::AudioBuffer<float> audio (2, total);
    double phase = 0.0;
    for (int i = 0; i < total; ++i)
    {
        const double t = total > 1 ? static_cast<double> (i) / (total - 1) : 0.0;
        const double hz = 55.0 * std::pow (32.0, t);
        phase = std::fmod (phase + juce::MathConstants<double>::twoPi * hz / rate, juce::MathConstants<double>::twoPi);

        // sin (k x) for every k by the recurrence sin (k x) = 2 cos x sin ((k - 1) x) - sin ((k - 2) x)
        const double twoCos = 2.0 * std::cos (phase);
        double previous = 0.0, current = std::sin (phase), sum = 0.0;
        for (int k = 1; k * hz < limit; ++k)
        {
            const double fade = juce::jlimit (0.0, 1.0, (limit - k * hz) / (0.1 * limit));
            sum += fade * current / k;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        // the sum of sin (k x) / k falls from pi / 2 to -pi / 2 over a period
        const auto x = static_cast<float> (-level * 2.0 / juce::MathConstants<double>::pi * sum);
        audio.setSample (0, i, x);
        audio.setSample (1, i, x);
    }
    return { std::move (audio), rate, "a band-limited saw sweeping from 55 Hz to 1760 Hz" };
}

Input readInput (const juce::File& file, std::optional<double> seconds)
{
    if (! file.existsAsFile())
        throw UsageError { "no input file at " + file.getFullPathName() };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0)
        throw UsageError { "cannot read " + file.getFullPathName() + " as audio (readable: "
                           + formats.getWildcardForAllFormats() + ")" };

    const auto fileLength = reader->lengthInSamples;
    const auto length = seconds.has_value() ? static_cast<juce::int64> (*seconds * reader->sampleRate) : fileLength;
    if (length <= 0)
        throw UsageError { file.getFullPathName() + " holds no audio" };
    if (length > std::numeric_limits<int>::max())
        throw UsageError { file.getFullPathName() + " is too long; process a part of it with --seconds" };

    juce::AudioBuffer<float> audio (2, static_cast<int> (length));
    audio.clear();
    const auto toRead = static_cast<int> (std::min (length, fileLength));
    // a mono file plays on both channels; of more than two, the first two
    const bool useRight = reader->numChannels > 1;
    if (! reader->read (&audio, 0, toRead, 0, true, useRight))
        throw UsageError { "cannot read the audio of " + file.getFullPathName() };
    if (! useRight)
        audio.copyFrom (1, 0, audio, 0, 0, toRead);

    juce::String description = file.getFileName() + " (" + juce::String (reader->numChannels) + " channel"
                               + (reader->numChannels == 1 ? "" : "s") + ", " + juce::String (reader->sampleRate, 0)
                               + " Hz)";
    return { std::move (audio), reader->sampleRate, description };
}

struct Stats
{
    double peak[2] {}, sumSquares[2] {};
    juce::int64 samples = 0;

    void add (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                const double x = b.getSample (ch, i);
                peak[ch] = std::max (peak[ch], std::abs (x));
                sumSquares[ch] += x * x;
            }
        samples += b.getNumSamples();
    }

    double peakDb() const { return juce::Decibels::gainToDecibels (std::max (peak[0], peak[1]), -120.0); }

    void print (const char* label) const
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const double rms = samples > 0 ? std::sqrt (sumSquares[ch] / (double) samples) : 0.0;
            std::cout << "  " << label << (ch == 0 ? " left " : " right") << ": peak "
                      << juce::String (juce::Decibels::gainToDecibels (peak[ch], -120.0), 2) << " dBFS, rms "
                      << juce::String (juce::Decibels::gainToDecibels (rms, -120.0), 2) << " dBFS\n";
        }
    }
};

// The output goes to a file beside the target first and replaces the target
// only once it is complete, so a run that fails leaves nothing half written.
void writeWav (const juce::File& target, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".part");
    {
        juce::WavAudioFormat wav;
        auto stream = temporary.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (stream != nullptr)
            writer.reset (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
        if (writer == nullptr)
        {
            temporary.deleteFile();
            throw std::runtime_error ("cannot write " + target.getFullPathName().toStdString());
        }
        stream.release();  // the writer owns it now
        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            writer.reset();
            temporary.deleteFile();
            throw std::runtime_error ("cannot write " + target.getFullPathName().toStdString());
        }
    }
    if (! temporary.moveFileTo (target))
    {
        temporary.deleteFile();
        throw std::runtime_error ("cannot write " + target.getFullPathName().toStdString());
    }
}

// The zoom step in the user's own plug-in settings (8, 200 %, when there are none).
int usersZoomStep (const juce::File& userHome)
{
    const auto settings = userHome.getChildFile (".config/quill_marrow/configuration.conf");
    if (auto xml = juce::XmlDocument::parse (settings))
        if (auto* size = xml->getChildByName ("gui_size"))
            return size->getIntAttribute ("data", 8);
    return 8;
}

int run (const Options& options)
{
    if (options.help)
    {
        std::cout << usage;
        return 0;
    }
    if (options.listPresets)
    {
        for (const auto& p : factoryPresets())
            std::cout << p.name << "\n";
        return 0;
    }

    // Everything asked for is checked before the plug-in is loaded.
    const auto out = options.out;
    if (out.isDirectory() || ! out.getParentDirectory().isDirectory())
        throw UsageError { "cannot write " + out.getFullPathName() + ": no such folder, or it is a folder" };
    std::optional<Preset> preset;
    if (options.preset.has_value())
        preset = findPreset (*options.preset);
    auto input = options.in.has_value() ? readInput (*options.in, options.seconds)
                                        : testSignal (options.rate.value_or (48000.0), options.seconds.value_or (4.0));

    // With a picture asked for, the plug-in runs with settings of its own in a
    // temporary home from the moment it loads (it opens its preset index and
    // settings there), at the zoom the user chose and without the guided tour
    // over the editor, so the user's files stay as they are.
    std::optional<brlg::host::PluginHome> home;
    if (options.screenshot)
    {
        const int zoom = usersZoomStep (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
        home.emplace();
        home->writeSettings (zoom);
    }

    juce::String error;
    auto plugin = brlg::host::HostedPlugin::load (options.bundle, input.sampleRate, blockSize, error);
    if (plugin == nullptr)
        throw UsageError { "cannot load the plug-in " + options.bundle.getFullPathName() + ": " + error };

    std::cout << "Loaded " << plugin->description().name << " " << plugin->description().version << " by "
              << plugin->description().manufacturerName << " from " << options.bundle.getFullPathName() << "\n"
              << "  " << plugin->ownParameters().size() << " parameters, "
              << plugin->instance().getTotalNumInputChannels() << " in / "
              << plugin->instance().getTotalNumOutputChannels() << " out\n";

    if (preset.has_value())
    {
        // a format newer than the plug-in's own would only be refused (with a
        // message box meant for its editor)
        const auto ours = presetVersionOf (brlg::host::stateDocumentOf (*plugin));
        const auto theirs = presetVersionOf (preset->document);
        if (theirs < 1)
            throw UsageError { "\"" + preset->name + "\" is not a Quillmarrow preset" };
        if (ours >= 1 && theirs > ours)
            throw UsageError { "\"" + preset->name + "\" was saved by a newer Quillmarrow (preset format "
                               + juce::String (theirs) + "); this one reads up to " + juce::String (ours) };
        if (! brlg::host::restoreStateDocument (*plugin, preset->document))
            throw UsageError { "the plug-in refused \"" + preset->name + "\" (a damaged preset?)" };
    }

    plugin->playHead.bpm = options.bpm;
    plugin->playHead.playing = true;

    Stats in, result;
    auto& audio = input.audio;
    in.add (audio);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        plugin->process (block);
    }
    result.add (audio);

    const auto picture = out.withFileExtension ("png");
    bool pictureTaken = false;
    if (options.screenshot)
    {
        brlg::host::EditorWindow editor (*plugin);
        pictureTaken = editor.isOpen() && brlg::host::EditorWindow::savePng (editor.settledScreenshot(), picture);
        if (! pictureTaken)
            std::cerr << "warning: the editor could not be shown, so there is no picture of it\n";
    }
    plugin.reset();

    writeWav (out, audio, input.sampleRate);

    std::cout << "Processed " << juce::String (audio.getNumSamples() / input.sampleRate, 2) << " s of "
              << input.description << " at " << juce::String (input.sampleRate, 0) << " Hz, "
              << juce::String (options.bpm, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") << " bpm, with "
              << (preset.has_value() ? "the preset \"" + preset->name + "\"" : juce::String ("the default sound"))
              << ":\n";
    in.print ("input ");
    result.print ("output");
    std::cout << "Output written to " << out.getFullPathName() << " (32-bit float WAV)\n";
    if (pictureTaken)
        std::cout << "Editor picture written to " << picture.getFullPathName() << "\n";

    if (result.peakDb() > 0.0)
        std::cerr << "warning: the output peaks at +" << juce::String (result.peakDb(), 2)
                  << " dBFS, above full scale. The float file keeps every sample, but lower the level before "
                     "converting it to a fixed-point format, or it will clip.\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Before anything connects to a screen (the plug-in does when it loads):
    // the editor's picture needs one, a virtual one where there is none.
    brlg::host::keepGLDriverLoadedUnderSanitizers();
    brlg::host::prepareXlibForWindows();
    if (args.contains ("--screenshot") && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        brlg::host::useOwnXServer();

    juce::ScopedJuceInitialiser_GUI juce;

    try
    {
        return run (parse (args));
    }
    catch (const UsageError& e)
    {
        std::cerr << "quillmarrow_run: " << e.message << "\n" << "(quillmarrow_run --help lists the options)\n";
        return usageError;
    }
    catch (const std::exception& e)
    {
        std::cerr << "quillmarrow_run: " << e.what() << "\n";
        return 1;
    }
}

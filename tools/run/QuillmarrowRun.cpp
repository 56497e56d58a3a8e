// Runs a generated test signal through the built Quillmarrow bundle, loaded
// through our VST3 host, and prints what came in and what went out.
//
//   quillmarrow_run [--bundle PATH] [--out FILE.wav] [--seconds S] [--rate HZ]

#include "host/VST3TestHost.h"
#include <juce_audio_formats/juce_audio_formats.h>
#include <iostream>

namespace
{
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

juce::String argument (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const int i = args.indexOf (name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto bundle = juce::File (argument (args, "--bundle", brlg::host::bundleUnderTest (QM_BUNDLE_PATH).getFullPathName()));
    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (argument (args, "--out", "quillmarrow_out.wav"));
    const double seconds = argument (args, "--seconds", "4").getDoubleValue();
    const double rate = argument (args, "--rate", "48000").getDoubleValue();
    const int blockSize = 512;

    juce::String error;
    auto plugin = brlg::host::HostedPlugin::load (bundle, rate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "could not load " << bundle.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    std::cout << "Loaded " << plugin->description().name << " " << plugin->description().version
              << " by " << plugin->description().manufacturerName << " from " << bundle.getFullPathName() << "\n"
              << "  " << plugin->ownParameters().size() << " parameters, "
              << plugin->instance().getTotalNumInputChannels() << " in / "
              << plugin->instance().getTotalNumOutputChannels() << " out\n";

    // a test signal: a sawtooth sweep from 55 Hz to 1760 Hz with a little noise,
    // on both channels, at -6 dBFS
    juce::WavAudioFormat wav;
    outFile.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (auto stream = outFile.createOutputStream())
    {
        writer.reset (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
        if (writer != nullptr)
            stream.release();
    }

    plugin->playHead.playing = true;
    juce::Random random (1);
    Stats in, out;
    double phase = 0.0;
    const auto total = static_cast<juce::int64> (seconds * rate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (juce::int64 done = 0; done < total; done += blockSize)
    {
        const int n = static_cast<int> (std::min<juce::int64> (blockSize, total - done));
        buffer.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            const double t = static_cast<double> (done + i) / static_cast<double> (total);
            const double frequency = 55.0 * std::pow (32.0, t);
            phase += frequency / rate;
            phase -= std::floor (phase);
            const float x = static_cast<float> (0.5 * (2.0 * phase - 1.0)) + 0.01f * (random.nextFloat() - 0.5f);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        in.add (buffer);
        plugin->process (buffer);
        out.add (buffer);
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (buffer, 0, n);
    }
    writer.reset();

    std::cout << "Processed " << juce::String (seconds, 2) << " s at " << rate << " Hz in blocks of " << blockSize
              << " (sawtooth sweep 55 Hz to 1760 Hz, default sound):\n";
    in.print ("input ");
    out.print ("output");
    std::cout << "Output written to " << outFile.getFullPathName() << "\n";
    return 0;
}

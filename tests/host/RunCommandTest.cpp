/*
 * Drives the command-line run tool end to end: each test starts the built tool as a child process
 * with an argument list, then checks its exit status, the text it printed and the audio files left
 * in a per-test temporary folder. runTool launches the executable named by QM_RUN_TOOL and returns
 * a Result. writeAudio prepares input files in WAV or FLAC. readWav loads the output back so that
 * both its header fields and its samples can be measured. The fixture gives every test the same
 * out.wav path, so a test can tell whether the tool wrote that file at all.
 */
#include "support/SoundMeasures.h"
#include "support/TempFolder.h"
#include "support/TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// The run command as a musician uses it: the built tool started with an
// argument list, its exit status, what it prints and the files it leaves.
namespace
{
// Status stays -1 when the process could not be started, so any test expecting 0 or 2 fails
// instead of passing on a default value.
struct Result
{
    int status = -1;
    juce::String output;  // standard output and error together
};

// Output is read to its end before the wait, which drains stdout and stderr while the child runs;
// the wait is then bounded at 60 seconds before the exit code is taken.
Result runTool (const juce::StringArray& args)
{
    // The tool's path comes first and the arguments follow unchanged, each string passed as its
    // own argument, including the preset paths here that hold spaces.
    juce::StringArray command { QM_RUN_TOOL };
    command.addArray (args);
    juce::ChildProcess process;
    Result r;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return r;
    r.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    r.status = static_cast<int> (process.getExitCode());
    return r;
}

// Writes a whole buffer as one file in the given format and bit depth. ASSERT_ macros only return
// from this helper, so after a failed write the caller carries on and its own later checks fail.
void writeAudio (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio, double rate,
                 int bits)
{
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The stream is released only once the writer exists, since the writer then owns it; if
    // creation failed, the unique_ptr still deletes it.
    stream.release();
    // The writer is destroyed when the function returns, which finishes the file, so the file is
    // only ready to read after this call.
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

// Keeps the reader alongside the decoded samples so tests can check the file's format fields, such
// as bit depth, float flag and rate, as well as its sound.
struct Wav
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> audio;
};

Wav readWav (const juce::File& file)
{
    Wav w;
    juce::WavAudioFormat wav;
    // The reader takes the stream and deletes it with itself. A file that is not a readable WAV
    // leaves reader null and audio empty, which callers check before anything else.
    w.reader.reset (wav.createReaderFor (file.createInputStream().release(), true));
    if (w.reader != nullptr)
    {
        w.audio.setSize (static_cast<int> (w.reader->numChannels), static_cast<int> (w.reader->lengthInSamples));
        // Reads every sample of every channel, from position 0, into the buffer sized just above.
        w.reader->read (&w.audio, 0, w.audio.getNumSamples(), 0, true, true);
    }
    return w;
}

// Members initialise in declaration order: folder needs temp and out needs folder, so they must
// stay in this order.
class RunCommandTest : public ::testing::Test
{
protected:
    TempFolder temp { "qm_run" };
    juce::File folder = temp.getFile();
    juce::File out = folder.getChildFile ("out.wav");
};
} // namespace

// Whatever cannot be done stops the run before anything is written: exit
// status 2, a message that names the problem, and no output file, finished
// or partial.
TEST_F (RunCommandTest, BadRequestsStopWithStatusTwoAndWriteNothing)
{
    const auto text = folder.getChildFile ("notes.wav");
    // A text file with a .wav name, so the tool must look at the contents rather than trust the
    // extension.
    ASSERT_TRUE (text.replaceWithText ("these are not samples"));
    const auto notAPreset = folder.getChildFile ("list.json");
    // Valid JSON, but an array rather than an object like a preset.
    ASSERT_TRUE (notAPreset.replaceWithText ("[1, 2, 3]"));
    auto newer = nlohmann::json::parse (
        juce::File (QM_FACTORY_PRESETS).getChildFile ("Bolero.json").loadFileAsString().toStdString());
    // A factory preset with only its preset version raised, so the version is the one thing wrong
    // with it.
    newer["version"]["preset_version"] = 99;
    const auto newerFile = folder.getChildFile ("From The Future.json");
    ASSERT_TRUE (newerFile.replaceWithText (newer.dump()));
    auto bent = newer;
    // Set back to version 1 so the version check passes and only the one-point curve can be
    // refused.
    bent["version"]["preset_version"] = 1;
    bent["mseg_data"][0]["points"] = nlohmann::json::parse (R"([{"x":0.0,"y":0.0}])");
    const auto bentFile = folder.getChildFile ("Bent Curve.json");
    ASSERT_TRUE (bentFile.replaceWithText (bent.dump()));
    const auto missing = folder.getChildFile ("missing.wav").getFullPathName();

    // Each case pairs arguments with a phrase the message must contain. A bare word like input.wav
    // counts as an unknown option, and a bpm of 0 or a negative length is rejected as a bad
    // number.
    const struct { juce::StringArray args; const char* says; } cases[] = {
        { { "--bogus" }, "unknown option" },
        { { "input.wav" }, "unknown option" },
        { { "--bpm" }, "needs a value" },
        { { "--bpm", "fast" }, "--bpm needs a number" },
        { { "--bpm", "0" }, "--bpm needs a number" },
        { { "--seconds", "-2" }, "--seconds needs a number" },
        { { "--rate", "100" }, "--rate needs a number" },
        { { "--preset", "No Such Preset" }, "no factory preset" },
        { { "--preset", notAPreset.getFullPathName() }, "not a Quillmarrow preset" },
        { { "--preset", newerFile.getFullPathName() }, "newer Quillmarrow" },
        { { "--preset", bentFile.getFullPathName() }, "the plug-in refused \"Bent Curve\" (a damaged preset?)" },
        { { "--in", missing }, "no input file" },
        { { "--in", text.getFullPathName() }, "cannot read" },
        { { "--in", text.getFullPathName(), "--rate", "44100" }, "--rate" },
    };

    for (const auto& c : cases)
    {
        auto args = c.args;
        // --out is added to each case so every other requirement is met and the failure can only
        // come from the case's own arguments.
        args.addArray ({ "--out", out.getFullPathName() });
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 2);
        EXPECT_TRUE (r.output.contains (c.says)) << r.output;
        EXPECT_FALSE (out.exists());
        // The pattern also matches names that are out.wav plus a suffix, so a left-over partial
        // file would raise the count above notes.wav alone.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.wav*"), 1) << "only notes.wav";
    }

    const auto nowhere = folder.getChildFile ("no such folder").getChildFile ("out.wav");
    // Only --out is given, so the sole problem is the missing folder; the tool must neither write
    // the file nor create that folder.
    const auto r = runTool ({ "--out", nowhere.getFullPathName() });
    EXPECT_EQ (r.status, 2);
    EXPECT_FALSE (nowhere.getParentDirectory().exists());
}

// With no option but the output, the default sound on the generated saw: a
// 32-bit float stereo file at 48 kHz, and a saw built from its harmonics, so
// nothing folds back or lies above 20 kHz (a naive saw aliases everywhere).
TEST_F (RunCommandTest, DefaultRunWritesFloatWavOfABandLimitedSaw)
{
    // One second at the default 48 kHz is expected to give exactly 48000 frames.
    const auto r = runTool ({ "--out", out.getFullPathName(), "--seconds", "1" });
    ASSERT_EQ (r.status, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("the default sound")) << r.output;
    // The default sound stays within full scale, so no peak warning is printed.
    EXPECT_FALSE (r.output.contains ("warning")) << r.output;

    const auto wav = readWav (out);
    ASSERT_NE (wav.reader, nullptr);
    EXPECT_TRUE (wav.reader->usesFloatingPointData);
    EXPECT_EQ (wav.reader->bitsPerSample, 32u);
    EXPECT_EQ (wav.reader->numChannels, 2u);
    EXPECT_EQ (wav.reader->sampleRate, 48000.0);
    EXPECT_EQ (wav.reader->lengthInSamples, 48000);
    // Energy measured above 20 kHz must stay under -90 dB.
    EXPECT_LT (soundmeasures::energyAboveDb (wav.audio, 48000.0, 20000.0), -90.0);
    // Counting every file, not only WAVs, catches a temporary file of any name.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left";
}

// A mono FLAC file plays on both channels at its own rate, through a factory
// preset named in any case, at the tempo asked for; a preset file works by
// its path.
TEST_F (RunCommandTest, InputFilePresetAndTempoAreUsed)
{
    const auto in = folder.getChildFile ("voice.flac");
    juce::FlacAudioFormat flac;
    // A mono 24-bit FLAC at 44.1 kHz, one second long, so the output's rate and length can be
    // checked against it.
    writeAudio (flac, in, qmtest::sine (220.0, 44100.0, 44100, 0.5f, 1), 44100.0, 24);

    // The preset name is given in lower case; the printed line shows the factory spelling it
    // matched.
    auto r = runTool ({ "--in", in.getFullPathName(), "--preset", "dotted madness", "--bpm", "90", "--out",
                        out.getFullPathName() });
    ASSERT_EQ (r.status, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("the preset \"Dotted Madness\"")) << r.output;
    EXPECT_TRUE (r.output.contains ("90 bpm")) << r.output;
    auto wav = readWav (out);
    ASSERT_NE (wav.reader, nullptr);
    EXPECT_EQ (wav.reader->sampleRate, 44100.0);
    // Without --seconds the output is as long as the input: 44100 frames at the input's own rate.
    EXPECT_EQ (wav.reader->lengthInSamples, 44100);
    ASSERT_EQ (wav.audio.getNumChannels(), 2);
    EXPECT_GT (qmtest::rms (wav.audio, 1, 0, 44100), 0.01) << "the mono input reached the right channel too";

    const auto presetFile = folder.getChildFile ("My Phaser.json");
    // A copy of a factory preset under another name: the printed name follows the file name, My
    // Phaser, not the factory one.
    ASSERT_TRUE (juce::File (QM_FACTORY_PRESETS).getChildFile ("Phaser.json").copyFileTo (presetFile));
    r = runTool ({ "--in", in.getFullPathName(), "--preset", presetFile.getFullPathName(), "--seconds", "2", "--out",
                   out.getFullPathName() });
    ASSERT_EQ (r.status, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("the preset \"My Phaser\"")) << r.output;
    wav = readWav (out);
    ASSERT_NE (wav.reader, nullptr);
    // Two seconds at 44100 Hz is 88200 frames, longer than the one-second input.
    EXPECT_EQ (wav.reader->lengthInSamples, 88200) << "two seconds: the file, then silence";
}

// Output above full scale is kept in the float file and said out loud.
TEST_F (RunCommandTest, LoudOutputIsWrittenAndWarnedAbout)
{
    // a full-scale square: the ladders' ringing overshoots it
    juce::AudioBuffer<float> square (2, 48000);
    // Each half-period is 120 samples, so the square repeats every 240 samples: 200 Hz at 48 kHz,
    // the same on both channels.
    for (int i = 0; i < square.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            square.setSample (ch, i, (i / 120) % 2 == 0 ? 1.0f : -1.0f);
    const auto in = folder.getChildFile ("square.wav");
    juce::WavAudioFormat wavFormat;
    writeAudio (wavFormat, in, square, 48000.0, 32);

    // No preset is given, so the default sound processes the square.
    const auto r = runTool ({ "--in", in.getFullPathName(), "--out", out.getFullPathName() });
    ASSERT_EQ (r.status, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("warning: the output peaks at +")) << r.output;
    const auto wav = readWav (out);
    ASSERT_NE (wav.reader, nullptr);
    // A peak above 1.0 in the file shows the float output kept the overshoot instead of clipping
    // it.
    EXPECT_GT (qmtest::peak (wav.audio), 1.0f);
}

TEST_F (RunCommandTest, ListsTheFactoryPresetsInOrder)
{
    // The tool prints one preset name per line.
    const auto r = runTool ({ "--list-presets" });
    ASSERT_EQ (r.status, 0);
    // Trimming first drops the final newline, so no empty last line is counted.
    auto lines = juce::StringArray::fromLines (r.output.trim());
    // Checking the count together with the first, ninth and last names pins both the list's size
    // and its order.
    ASSERT_EQ (lines.size(), 27) << r.output;
    EXPECT_EQ (lines[0], "Bolero");
    EXPECT_EQ (lines[8], "Metallic Sequence");
    EXPECT_EQ (lines[26], "Voice Chamber");
}

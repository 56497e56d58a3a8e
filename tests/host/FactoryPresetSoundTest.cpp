#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "host/StateDocumentIO.h"
#include "host/VST3TestHost.h"
#include "support/SoundMeasures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

// Every factory preset, rendered through the built bundle as a musician would
// hear it in a song at 120 beats per minute with the transport playing, on
// three inputs: a band-limited saw chord, a drum loop and white noise.
namespace
{
using json = nlohmann::json;
namespace sm = soundmeasures;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;

// ---------------------------------------------------------------------------
// Inputs

// A stereo buffer of numSamples holding the pattern over and over (a mono
// pattern on both channels).
juce::AudioBuffer<float> repeated (const juce::AudioBuffer<float>& pattern, int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int start = 0; start < numSamples; start += pattern.getNumSamples())
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, start, pattern, std::min (ch, pattern.getNumChannels() - 1), 0,
                        std::min (pattern.getNumSamples(), numSamples - start));
    return b;
}

// A minor chord in just intonation (110, 132, 165 and 220 Hz): all four
// repeat every second, so one second is built and tiled. Each saw holds its
// partials up to 18 kHz only, well clear of 20 kHz; the notes' offsets (in
// periods) set the chord's crest factor. -12 dBFS RMS, -2.8 dBFS peak.
juce::AudioBuffer<float> sawChord (int numSamples)
{
    static const juce::AudioBuffer<float> second = []
    {
        const int n = static_cast<int> (sampleRate);
        juce::AudioBuffer<float> sum (1, n), note (1, n);
        sum.clear();
        const struct { double hz, offset; } notes[] = { { 110.0, 0.5 }, { 132.0, 0.5 }, { 165.0, 0.7 }, { 220.0, 0.45 } };
        for (const auto& [hz, offset] : notes)
        {
            note.clear();
            qmtest::addBandLimitedSaw (note, hz, sampleRate, 1.0f, 18000.0);
            const int shift = juce::roundToInt (offset * sampleRate / hz);
            for (int i = 0; i < n; ++i)
                sum.addSample (0, i, note.getSample (0, (i + shift) % n));
        }
        sum.applyGain (static_cast<float> (std::pow (10.0, -12.0 / 20.0) / qmtest::rms (sum)));
        return sum;
    }();

    return repeated (second, numSamples);
}

// One bar of drums at 120 beats per minute, built from decaying sines and
// noise and repeated: kick, snare on two and four, closed hats on the
// eighths (a little right of centre) and an open hat before the bar line.
// Peak -3 dBFS.
juce::AudioBuffer<float> drumLoop (int numSamples)
{
    static const juce::AudioBuffer<float> bar = []
    {
        const int sixteenth = static_cast<int> (sampleRate * 60.0 / bpm / 4.0);
        const int length = 16 * sixteenth;
        juce::AudioBuffer<float> b (2, length);
        b.clear();
        juce::Random random (77);

        const auto addHit = [&] (int step, float gainLeft, float gainRight, auto&& voice, double seconds)
        {
            const int start = step * sixteenth;
            const int n = std::min (static_cast<int> (seconds * sampleRate), length - start);
            for (int i = 0; i < n; ++i)
            {
                const float x = voice (i / sampleRate);
                b.addSample (0, start + i, gainLeft * x);
                b.addSample (1, start + i, gainRight * x);
            }
        };

        // kick: a sine gliding from 150 Hz down to 50 Hz
        double kickPhase = 0.0;
        const auto kick = [&] (double t)
        {
            if (t == 0.0)
                kickPhase = 0.0;
            kickPhase += 2.0 * juce::MathConstants<double>::pi * (50.0 + 100.0 * std::exp (-t / 0.03)) / sampleRate;
            return static_cast<float> (std::sin (kickPhase) * std::exp (-t / 0.18));
        };
        // snare: two drum-head tones and a brighter noise burst
        float lastNoise = 0.0f;
        const auto snare = [&] (double t)
        {
            const float white = 2.0f * random.nextFloat() - 1.0f;
            const float bright = white - 0.6f * lastNoise;
            lastNoise = white;
            const double tones = 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 185.0 * t)
                               + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
            return static_cast<float> (tones * std::exp (-t / 0.05) + 0.6 * bright * std::exp (-t / 0.11));
        };
        // hats: differentiated noise, a short and a long decay
        const auto hat = [&] (double t, double decay)
        {
            const float white = 2.0f * random.nextFloat() - 1.0f;
            const float edge = white - lastNoise;
            lastNoise = white;
            return static_cast<float> (0.35 * edge * std::exp (-t / decay));
        };
        const auto closedHat = [&] (double t) { return hat (t, 0.02); };
        const auto openHat = [&] (double t) { return hat (t, 0.15); };

        for (int step : { 0, 6, 8, 11 })
            addHit (step, 1.0f, 1.0f, kick, 0.6);
        for (int step : { 4, 12 })
            addHit (step, 0.8f, 0.8f, snare, 0.4);
        for (int step = 0; step < 16; step += 2)
            if (step != 14)
                addHit (step, 0.55f, 0.75f, closedHat, 0.1);
        addHit (14, 0.55f, 0.75f, openHat, 0.5);

        b.applyGain (std::pow (10.0f, -3.0f / 20.0f) / qmtest::peak (b));
        return b;
    }();

    return repeated (bar, numSamples);
}

// White noise, different on each channel, at -12 dBFS RMS (uniform, so its
// peak lies 4.8 dB above that).
juce::AudioBuffer<float> whiteNoise (int numSamples)
{
    return qmtest::noise (numSamples, 4321, std::pow (10.0f, -12.0f / 20.0f) * std::sqrt (3.0f));
}

struct Input
{
    const char* name;
    juce::AudioBuffer<float> (*make) (int);
    bool steady;  // a held sound: any movement heard in it is the preset's
};

const Input inputs[] = { { "saw", sawChord, true }, { "drums", drumLoop, false }, { "noise", whiteNoise, true } };

// ---------------------------------------------------------------------------
// Presets

std::vector<std::string> presetNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (QM_FACTORY_PRESETS))
        if (entry.path().extension() == ".json")
            names.push_back (entry.path().stem().string());
    std::sort (names.begin(), names.end());
    return names;
}

json readPreset (const std::string& name)
{
    std::ifstream in (std::filesystem::path (QM_FACTORY_PRESETS) / (name + ".json"));
    return json::parse (in);
}

// One cycle of the preset's slowest curve that modulates something, in
// seconds (at least four, at most 32): long enough to hear every part of it.
double slowestCycle (const json& preset)
{
    static const double divisors[] = { 3840, 1920, 960, 720, 480, 360, 240, 180, 120, 90, 60, 45, 30, 22.5, 15, 7.5 };
    double longest = 4.0;
    for (const auto& m : preset["modulation"])
    {
        const int source = m["src"].get<int>();
        const auto* curve = std::find (std::begin (brlg::ModSource::curves), std::end (brlg::ModSource::curves), source);
        if (curve == std::end (brlg::ModSource::curves))
            continue;
        const int n = static_cast<int> (curve - std::begin (brlg::ModSource::curves)) + 1;
        const auto key = [n] (const char* suffix) { return brlg::ids::curve (n, suffix).toStdString(); };
        const int timeMode = static_cast<int> (preset["non_audio"]["misc"][key ("_timemode")].get<double>());
        double seconds = 0.0;
        if (timeMode == brlg::TimeMode::hertz)
        {
            seconds = 1.0 / preset["audio_params"][key ("_rate")].get<double>();
        }
        else
        {
            const int beat = static_cast<int> (preset["audio_params"][key ("_beat")].get<double>());
            const double factor = timeMode == brlg::TimeMode::beatTwoThirds ? 2.0 / 3.0
                                  : timeMode == brlg::TimeMode::triplet ? 1.5 : 1.0;
            seconds = (beat >= 1 && beat <= 16 ? divisors[beat - 1] : 60.0) / bpm / factor;
        }
        longest = std::max (longest, seconds);
    }
    return std::min (32.0, std::ceil (longest * 2.0) / 2.0);
}

// The preset through a fresh instance of the bundle, from the song's start
// with the transport playing.
juce::AudioBuffer<float> render (const json& preset, const juce::AudioBuffer<float>& input)
{
    juce::String error;
    auto plugin = brlg::host::HostedPlugin::load (brlg::host::bundleUnderTest (QM_BUNDLE_PATH), sampleRate,
                                                  blockSize, error);
    if (plugin == nullptr || ! brlg::host::restoreStateDocument (*plugin, preset))
    {
        ADD_FAILURE() << "could not load the preset: " << error;
        return {};
    }

    plugin->playHead.bpm = bpm;
    plugin->playHead.playing = true;
    plugin->playHead.timeInSamples = 0;

    auto out = input;
    for (int start = 0; start < out.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, out.getNumSamples() - start));
        plugin->process (block);
    }
    return out;
}

struct Figures
{
    double rmsDb = 0, peakDb = 0, highDb = 0;
    // the larger of the two channels: level swing (dB), brightness swing
    // (octaves) and spectral movement (dB) over 50 ms windows
    double levelSwing = 0, brightnessSwing = 0, movement = 0;
};

Figures measure (const juce::AudioBuffer<float>& b, bool high, bool moving)
{
    Figures f;
    f.rmsDb = qmtest::decibels (qmtest::rms (b));
    f.peakDb = qmtest::decibels (qmtest::peak (b));
    if (high)
        f.highDb = sm::energyAboveDb (b, sampleRate, 20000.0);
    for (int ch = 0; moving && ch < 2; ++ch)
    {
        // the first half second, while the curves' smoothing settles from
        // the load, is left out
        const auto t = sm::track (b, ch, sampleRate, 0.05, 0.5);
        f.levelSwing = std::max (f.levelSwing, sm::swing (t.levelDb));
        f.brightnessSwing = std::max (f.brightnessSwing, sm::brightnessSwing (t));
        f.movement = std::max (f.movement, sm::spectralMovement (t));
    }
    return f;
}

class FactoryPresetSound : public ::testing::TestWithParam<std::string>
{
protected:
    // One instance held for the whole suite keeps the bundle's library
    // loaded, so that the fresh instance of every render does not map it in
    // again.
    static void SetUpTestSuite()
    {
        juce::String error;
        keeper = brlg::host::HostedPlugin::load (brlg::host::bundleUnderTest (QM_BUNDLE_PATH), sampleRate, blockSize,
                                                 error);
    }
    static void TearDownTestSuite() { keeper.reset(); }

    static inline std::unique_ptr<brlg::host::HostedPlugin> keeper;
};

// On each input: the output's RMS between 12 dB below and 1 dB above the
// input's, its peak below -1 dBFS; on the saw chord, which holds nothing
// above 20 kHz, whatever energy lies there came from steps in the modulation
// (clicks) and stays 60 dB below the whole; on the two held inputs the
// spectrum moves clearly more than with the preset's modulation removed.
TEST_P (FactoryPresetSound, LevelsPeaksSmoothnessAndMovement)
{
    const auto preset = readPreset (GetParam());
    auto still = preset;
    still["modulation"] = json::array();
    const double seconds = slowestCycle (preset);

    std::ostringstream table;
    table << std::fixed << std::setprecision (1) << GetParam() << " (" << seconds << " s)\n";
    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        const bool saw = input.make == sawChord;
        const auto in = input.make (static_cast<int> (seconds * sampleRate));
        const auto out = measure (render (preset, in), saw, input.steady);
        const double gain = out.rmsDb - qmtest::decibels (qmtest::rms (in));

        EXPECT_GE (gain, -12.0);
        EXPECT_LE (gain, 1.0);
        EXPECT_LT (out.peakDb, -1.0);
        if (saw)
            EXPECT_LE (out.highDb, -60.0);

        table << "  " << std::left << std::setw (6) << input.name << std::right << std::setw (6) << gain
              << " dB  peak " << std::setw (5) << out.peakDb << " dBFS";
        if (saw)
            table << "  >20k " << std::setw (6) << out.highDb << " dB";

        if (input.steady)
        {
            // four seconds of the same input: nothing in it moves by itself
            const juce::AudioBuffer<float> firstSeconds (const_cast<float* const*> (in.getArrayOfReadPointers()), 2,
                                                         static_cast<int> (4.0 * sampleRate));
            const auto unmoved = measure (render (still, firstSeconds), false, true);
            // The noise's own flicker and the modulation's movement add up
            // like independent deviations, so the modulation's share is what
            // remains in quadrature. Six decibels, on average over every
            // sixth-octave band, is movement no listener misses.
            const double heard = std::sqrt (std::max (0.0, out.movement * out.movement
                                                               - unmoved.movement * unmoved.movement));
            EXPECT_GE (heard, 6.0) << "movement " << out.movement << " dB, unmodulated " << unmoved.movement << " dB";

            table << "  level swing " << std::setw (4) << out.levelSwing << " dB  brightness swing "
                  << std::setw (3) << out.brightnessSwing << " oct  movement " << std::setw (4) << heard << " dB";
        }
        table << "\n";
    }
    std::cout << table.str();
}

// The measuring instrument itself: the inputs have the figures stated
// above, and a gate switched without smoothing shows up above 20 kHz.
TEST (FactoryPresetSoundInputs, HaveTheirFiguresAndClicksShowAbove20kHz)
{
    const int n = static_cast<int> (4.0 * sampleRate);
    auto saw = sawChord (n);
    EXPECT_NEAR (qmtest::decibels (qmtest::rms (saw)), -12.0, 0.01);
    EXPECT_NEAR (qmtest::decibels (qmtest::peak (saw)), -2.8, 0.1);
    EXPECT_LT (sm::energyAboveDb (saw, sampleRate, 20000.0), -100.0);
    EXPECT_NEAR (qmtest::decibels (qmtest::rms (whiteNoise (n))), -12.0, 0.05);
    EXPECT_NEAR (qmtest::decibels (qmtest::peak (drumLoop (n))), -3.0, 0.01);

    // eighth-note gates, 12 dB deep, switched on one sample
    for (int i = 0; i < n; ++i)
        if ((i / 3000) % 2 == 1)
            for (int ch = 0; ch < 2; ++ch)
                saw.setSample (ch, i, saw.getSample (ch, i) * 0.25f);
    EXPECT_GT (sm::energyAboveDb (saw, sampleRate, 20000.0), -60.0);
}

INSTANTIATE_TEST_SUITE_P (Factory, FactoryPresetSound, ::testing::ValuesIn (presetNames()),
                          [] (const auto& info)
                          {
                              auto name = info.param;
                              for (auto& c : name)
                                  if (! std::isalnum (static_cast<unsigned char> (c)))
                                      c = '_';
                              return name;
                          });
} // namespace

#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "host/StateDocumentIO.h"
#include "host/VST3TestHost.h"
#include "support/SoundMeasures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

// Every factory preset, rendered through the built bundle as a musician would
// hear it in a song at 120 beats per minute with the transport playing, on
// six inputs: a band-limited saw chord, a drum loop, a speech-like voice, a
// bass line of saws and a 220 Hz sine, all at -6 dBFS peak, and white noise;
// and, for the presets made to follow the song's tempo, at 90 and 140 beats
// per minute.
namespace
{
using json = nlohmann::json;
namespace sm = soundmeasures;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double songBpm = 120.0;
// the peak of every musical input: -6 dBFS
const float inputPeak = std::pow (10.0f, -6.0f / 20.0f);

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
// periods) set the chord's crest factor (9.2 dB).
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
        sum.applyGain (inputPeak / qmtest::peak (sum));
        return sum;
    }();

    return repeated (second, numSamples);
}

// One bar of drums at 120 beats per minute, built from decaying sines and
// noise and repeated: kick, snare on two and four, closed hats on the
// eighths (a little right of centre) and an open hat before the bar line.
juce::AudioBuffer<float> drumLoop (int numSamples)
{
    static const juce::AudioBuffer<float> bar = []
    {
        const int sixteenth = static_cast<int> (sampleRate * 60.0 / songBpm / 4.0);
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

        b.applyGain (inputPeak / qmtest::peak (b));
        return b;
    }();

    return repeated (bar, numSamples);
}

// A voice without words: buzzing syllables through vowel formants with gaps
// between them (qmtest::speechLike), one phrase built and tiled.
juce::AudioBuffer<float> speech (int numSamples)
{
    static const auto phrase = qmtest::speechLike (sampleRate, static_cast<int> (1.5 * sampleRate), inputPeak, 1);
    return repeated (phrase, numSamples);
}

// One bar of eighth-note saws at 120 beats per minute, low in the bass
// (49 to 82 Hz), repeated.
juce::AudioBuffer<float> bassLine (int numSamples)
{
    static const auto bar = qmtest::sawBassLine ({ 55.0, 55.0, 65.41, 55.0, 82.41, 73.42, 65.41, 49.0 }, 0.25, sampleRate,
                                                 static_cast<int> (2.0 * sampleRate), inputPeak, 1);
    return repeated (bar, numSamples);
}

// A pure, low tone: any sudden change of its level or shape shows up high
// above it as a click.
juce::AudioBuffer<float> sine220 (int numSamples)
{
    return qmtest::sine (220.0, sampleRate, numSamples, inputPeak);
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
    bool steady;      // a held sound: any movement heard in it is the preset's
    bool wholeCycle;  // rendered over the preset's whole slowest cycle, else over four bars at most
};

const Input inputs[] = { { "saw", sawChord, true, true },    { "drums", drumLoop, false, true },
                         { "speech", speech, false, false }, { "bass", bassLine, false, false },
                         { "sine", sine220, false, false },  { "noise", whiteNoise, true, true } };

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

// What the preset's curves do while they modulate something.
struct CurveUse
{
    double cycleSeconds;  // at the tempo asked for
    double startPhase;    // of the left channel, 0..1
    bool redraws;         // drawn anew at random at every cycle
};

std::vector<CurveUse> modulatingCurves (const json& preset, double bpm)
{
    static const double divisors[] = { 3840, 1920, 960, 720, 480, 360, 240, 180, 120, 90, 60, 45, 30, 22.5, 15, 7.5 };
    std::vector<CurveUse> uses;
    for (int n = 1; n <= 4; ++n)
    {
        const bool modulates = std::any_of (preset["modulation"].begin(), preset["modulation"].end(),
                                            [n] (const json& m) { return m["src"].get<int>() == brlg::ModSource::curves[n - 1]; });
        if (! modulates)
            continue;

        const auto key = [n] (const char* suffix) { return brlg::ids::curve (n, suffix).toStdString(); };
        const auto& params = preset["audio_params"];
        const int timeMode = static_cast<int> (preset["non_audio"]["misc"][key ("_timemode")].get<double>());
        CurveUse use {};
        if (timeMode == brlg::TimeMode::hertz)
        {
            use.cycleSeconds = 1.0 / params[key ("_rate")].get<double>();
        }
        else
        {
            const int beat = static_cast<int> (params[key ("_beat")].get<double>());
            const double factor = timeMode == brlg::TimeMode::beatTwoThirds ? 2.0 / 3.0
                                  : timeMode == brlg::TimeMode::triplet ? 1.5 : 1.0;
            use.cycleSeconds = (beat >= 1 && beat <= 16 ? divisors[beat - 1] : 60.0) / bpm / factor;
        }
        use.startPhase = preset["mseg_data"][n - 1].value ("phase_left", 0.0);
        use.redraws = params[key ("_rand")].get<double>() > 0.5;
        uses.push_back (use);
    }
    return uses;
}

// One cycle of the preset's slowest curve that modulates something at the
// song's tempo, in seconds (at least four, at most 32): long enough to hear
// every part of it.
double slowestCycle (const json& preset)
{
    double longest = 4.0;
    for (const auto& use : modulatingCurves (preset, songBpm))
        longest = std::max (longest, use.cycleSeconds);
    return std::min (32.0, std::ceil (longest * 2.0) / 2.0);
}

// The preset through a fresh instance of the bundle, from the song's start
// with the transport playing.
juce::AudioBuffer<float> render (const json& preset, const juce::AudioBuffer<float>& input, double bpm = songBpm)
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

// The first samples of a buffer, and the samples from a start on, without
// copying.
juce::AudioBuffer<float> firstSamples (const juce::AudioBuffer<float>& b, int numSamples)
{
    return juce::AudioBuffer<float> (const_cast<float* const*> (b.getArrayOfReadPointers()), b.getNumChannels(),
                                     std::min (numSamples, b.getNumSamples()));
}

juce::AudioBuffer<float> samplesFrom (const juce::AudioBuffer<float>& b, int start)
{
    return juce::AudioBuffer<float> (const_cast<float* const*> (b.getArrayOfReadPointers()), b.getNumChannels(),
                                     start, std::max (0, b.getNumSamples() - start));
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

// ---------------------------------------------------------------------------
// Clicks

// Clicks are counted above 5 kHz, where the sine puts nothing.
constexpr double clickHz = 5000.0;

double harshestClickDb (const juce::AudioBuffer<float>& rendered)
{
    const double inputRms = inputPeak / std::sqrt (2.0);
    return sm::harshestClickDb (rendered, sampleRate, clickHz, inputRms);
}

// The yardstick: the sine whose level drops by 1 dB from one sample to the
// next, at a crest of the wave, where a step of its level jumps furthest.
double oneDecibelStepClickDb()
{
    static const double figure = []
    {
        auto b = sine220 (static_cast<int> (sampleRate));
        // the crest after half a second: sin (2 pi 220 i / 48000) = 1
        const double period = sampleRate / 220.0;
        const int crest = static_cast<int> (std::lround ((std::ceil (0.5 * sampleRate / period) + 0.25) * period));
        for (int ch = 0; ch < 2; ++ch)
            b.applyGain (ch, crest, b.getNumSamples() - crest, std::pow (10.0f, -1.0f / 20.0f));
        return harshestClickDb (b);
    }();
    return figure;
}

// ---------------------------------------------------------------------------
// Tempo

// How the sound moves: per window of 2048 samples every 512, the level of
// each sixth-octave band from 200 Hz to 12.7 kHz (fine enough to see a
// comb's notches move) on both channels, in dB.
struct Trajectory
{
    static constexpr int size = 2048, hop = 512, bands = 37;
    std::vector<std::array<double, 2 * bands>> frames;

    explicit Trajectory (const juce::AudioBuffer<float>& b)
    {
        // the FFT bins within a twelfth of an octave of each band's centre
        std::array<std::vector<size_t>, bands> binsOfBand;
        for (int band = 0; band < bands; ++band)
        {
            const double centre = 1000.0 * std::pow (2.0, (band - 14) / 6.0);
            for (size_t k = 1; k <= size / 2; ++k)
            {
                const double f = static_cast<double> (k) * sampleRate / size;
                if (f >= centre * std::pow (2.0, -1.0 / 12.0) && f < centre * std::pow (2.0, 1.0 / 12.0))
                    binsOfBand[(size_t) band].push_back (k);
            }
        }

        const auto window = sm::hann (size);
        sm::PowerSpectrum spectrum (size);
        std::vector<double> power;
        for (int start = 0; start + size <= b.getNumSamples(); start += hop)
        {
            std::array<double, 2 * bands> frame {};
            for (int ch = 0; ch < 2; ++ch)
            {
                spectrum.compute (b.getReadPointer (ch, start), window, power);
                for (int band = 0; band < bands; ++band)
                {
                    double sum = 0.0;
                    for (const auto k : binsOfBand[(size_t) band])
                        sum += power[k];
                    frame[(size_t) (ch * bands + band)] = 10.0 * std::log10 (sum + 1.0e-30);
                }
            }
            frames.push_back (frame);
        }
    }

    double loudest() const
    {
        double m = -300.0;
        for (const auto& f : frames)
            m = std::max (m, *std::max_element (f.begin(), f.end()));
        return m;
    }

    // the frame at a time in seconds (the centre of the window), between
    // frames by straight lines; false outside the frames
    bool at (double seconds, std::array<double, 2 * bands>& frame) const
    {
        const double index = (seconds * sampleRate - 0.5 * size) / hop;
        const auto i = static_cast<size_t> (std::max (0.0, std::floor (index)));
        if (index < 0.0 || i + 1 >= frames.size())
            return false;
        const double w = index - static_cast<double> (i);
        for (size_t k = 0; k < frame.size(); ++k)
            frame[k] = (1.0 - w) * frames[i][k] + w * frames[i + 1][k];
        return true;
    }
};

// The mean difference in dB between the slow rendering's trajectory and the
// fast one's read at the slow one's times multiplied by `timeFactor`, each
// band floored at `floorDb`, so that a band a filter closes means nothing.
double trajectoryDistance (const Trajectory& slow, const Trajectory& fast, double timeFactor, double floorDb)
{
    double sum = 0.0;
    int count = 0;
    std::array<double, 2 * Trajectory::bands> other {};
    for (size_t i = 0; i < slow.frames.size(); ++i)
    {
        const double seconds = (static_cast<double> (i) * Trajectory::hop + 0.5 * Trajectory::size) / sampleRate;
        if (! fast.at (seconds * timeFactor, other))
            continue;
        for (size_t k = 0; k < other.size(); ++k)
            sum += std::abs (std::max (slow.frames[i][k], floorDb) - std::max (other[k], floorDb));
        count += static_cast<int> (other.size());
    }
    return count > 0 ? sum / count : 0.0;
}

// A held probe whose trajectory stands still: sines on the trajectory's FFT
// bins, at least three bins apart (so that the Hann window's leakage of one
// never reaches another's bins), about a sixth of an octave apart from
// 211 Hz up, equal in level, -6 dBFS peak. Each band's power is then the
// same in every window, and whatever moves is the preset's.
juce::AudioBuffer<float> bandProbe (int numSamples)
{
    static const juce::AudioBuffer<float> period = []
    {
        constexpr int n = Trajectory::size;
        juce::AudioBuffer<float> b (1, n);
        b.clear();
        juce::Random random (99);
        for (int k = 9; k * sampleRate / n < 12700.0;
             k = std::max (k + 3, static_cast<int> (std::lround (k * std::pow (2.0, 1.0 / 6.0)))))
        {
            const double phase = juce::MathConstants<double>::twoPi * random.nextDouble();
            for (int i = 0; i < n; ++i)
                b.addSample (0, i, static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * k * i / n + phase)));
        }
        b.applyGain (inputPeak / b.getMagnitude (0, 0, n));
        return b;
    }();
    return repeated (period, numSamples);
}

struct TempoFit
{
    double seconds = 0;     // of the rendering at the faster tempo
    double followed = 0;    // distance with the time scaled by the tempo (dB)
    double unfollowed = 0;  // distance with the same time at both tempi (dB)
};

// The held probe at 90 and at 140 beats per minute. A movement that
// follows the tempo runs 140 / 90 times faster at 140, so the trajectory at
// 90 matches the one at 140 read at 90 / 140 of its times, and the same
// times match only where nothing moves. The faster rendering lasts four
// seconds or one cycle of the quickest curve if that is longer (at most
// eight), but ends before a curve first redraws itself at random, when the
// two renderings part ways by chance.
TempoFit tempoFit (const json& preset)
{
    constexpr double slowBpm = 90.0, fastBpm = 140.0;
    const auto uses = modulatingCurves (preset, fastBpm);
    double quickest = 8.0, firstRedraw = 1.0e9;
    for (const auto& use : uses)
    {
        quickest = std::min (quickest, use.cycleSeconds);
        if (use.redraws)
            firstRedraw = std::min (firstRedraw, (1.0 - use.startPhase) * use.cycleSeconds);
    }

    TempoFit fit;
    fit.seconds = std::min (std::max (4.0, quickest), firstRedraw);
    const auto fastRendering = render (preset, bandProbe (static_cast<int> (fit.seconds * sampleRate)), fastBpm);
    const auto slowRendering = render (preset, bandProbe (static_cast<int> (fit.seconds * fastBpm / slowBpm * sampleRate)),
                                       slowBpm);
    const Trajectory fast (fastRendering), slow (slowRendering);
    const double floorDb = std::max (fast.loudest(), slow.loudest()) - 40.0;
    fit.followed = trajectoryDistance (slow, fast, slowBpm / fastBpm, floorDb);
    fit.unfollowed = trajectoryDistance (slow, fast, 1.0, floorDb);
    return fit;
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
// input's (on the sine no more than 1 dB above), its peak at or below
// -1 dBFS. On the saw chord, which holds nothing above 20 kHz, whatever
// energy lies there came from steps in the modulation (clicks) and stays
// 60 dB below the whole. On the sine, no click
// is harsher than the sine's level dropping by 1 dB at once. On the two held
// inputs the spectrum moves clearly more than with the preset's modulation
// removed. A preset filed under "Sync to Track" moves with the song's tempo.
TEST_P (FactoryPresetSound, LevelsPeaksClicksMovementAndTempo)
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
        const bool saw = input.make == sawChord, sine = input.make == sine220;
        const double length = input.wholeCycle ? seconds : std::min (seconds, 8.0);
        const auto in = input.make (static_cast<int> (length * sampleRate));
        const auto rendered = render (preset, in);
        const auto out = measure (rendered, saw, input.steady);
        const double gain = out.rmsDb - qmtest::decibels (qmtest::rms (in));

        // A lone tone between a formant filter's or a comb's resonances is
        // meant to fade; boosting it is still a fault.
        if (! sine)
            EXPECT_GE (gain, -12.0);
        EXPECT_LE (gain, 1.0);
        EXPECT_LE (out.peakDb, -1.0);
        if (saw)
            EXPECT_LE (out.highDb, -60.0);

        table << "  " << std::left << std::setw (6) << input.name << std::right << std::setw (6) << gain
              << " dB  peak " << std::setw (5) << out.peakDb << " dBFS";
        if (saw)
            table << "  >20k " << std::setw (6) << out.highDb << " dB";

        if (sine)
        {
            // the first half second, while the curves' smoothing glides from
            // the load to where the song stands, is left out
            const double click = harshestClickDb (samplesFrom (rendered, static_cast<int> (0.5 * sampleRate)));
            EXPECT_LE (click, oneDecibelStepClickDb()) << "a 1 dB step clicks at " << oneDecibelStepClickDb() << " dB";
            table << "  click " << std::setw (6) << click << " dB (1 dB step " << oneDecibelStepClickDb() << ")";
        }

        if (input.steady)
        {
            // four seconds of the same input: nothing in it moves by itself
            const auto unmoved = measure (render (still, firstSamples (in, static_cast<int> (4.0 * sampleRate))), false, true);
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

    if (preset["non_audio"]["string"]["preset_category"] == "Sync to Track")
    {
        // The movement differs clearly between the tempi at the same times,
        // and following the tempo, the trajectories match at least twice as
        // closely with the time scaled.
        const auto fit = tempoFit (preset);
        EXPECT_GE (fit.unfollowed, 1.0) << "the tempo moves nothing";
        EXPECT_LE (fit.followed, 0.5 * fit.unfollowed)
            << "with the tempo " << fit.followed << " dB apart, without " << fit.unfollowed << " dB";
        table << "  tempo 90/140 bpm over " << std::setprecision (2) << fit.seconds << " s: "
              << fit.followed << " dB apart with the tempo, " << fit.unfollowed << " dB without\n";
    }
    std::cout << table.str();
}

// The measuring instruments themselves: the inputs have the figures stated
// above, a gate switched without smoothing shows up above 20 kHz, and the
// click measure finds nothing in the sine, the 1 dB step in it, and a 6 dB
// step harsher still.
TEST (FactoryPresetSoundInputs, HaveTheirFiguresAndClicksShow)
{
    const int n = static_cast<int> (4.0 * sampleRate);
    auto saw = sawChord (n);
    for (auto* make : { &sawChord, &drumLoop, &speech, &bassLine, &sine220 })
        EXPECT_NEAR (qmtest::decibels (qmtest::peak (make (n))), -6.0, 0.01);
    EXPECT_NEAR (qmtest::decibels (qmtest::rms (saw)), -15.2, 0.1);
    EXPECT_LT (sm::energyAboveDb (saw, sampleRate, 20000.0), -100.0);
    EXPECT_NEAR (qmtest::decibels (qmtest::rms (whiteNoise (n))), -12.0, 0.05);
    // the voice's gaps: a fifth of its time or more is silent
    const auto voice = speech (n);
    int silent = 0;
    for (int i = 0; i < n; ++i)
        silent += std::abs (voice.getSample (0, i)) < 1.0e-4f ? 1 : 0;
    EXPECT_GT (silent, n / 5);

    // eighth-note gates, 12 dB deep, switched on one sample
    for (int i = 0; i < n; ++i)
        if ((i / 3000) % 2 == 1)
            for (int ch = 0; ch < 2; ++ch)
                saw.setSample (ch, i, saw.getSample (ch, i) * 0.25f);
    EXPECT_GT (sm::energyAboveDb (saw, sampleRate, 20000.0), -60.0);

    const double clean = harshestClickDb (sine220 (n));
    auto stepped = sine220 (n);
    stepped.applyGain (n / 2 + 54, n / 2 - 54, 0.5f);  // at a crest (i = 54.5 + k * 218.18)
    EXPECT_LT (clean, -90.0);
    EXPECT_GT (oneDecibelStepClickDb(), clean + 30.0);
    EXPECT_GT (harshestClickDb (stepped), oneDecibelStepClickDb() + 10.0);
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

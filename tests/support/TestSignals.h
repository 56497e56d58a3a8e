#pragma once

// Test signals, level measurements and parameter setters shared by the tests
// and the benchmarks, so that every one of them means the same thing by
// "noise at 0.5" or "RMS". Everything is deterministic: the same arguments
// give the same samples, bit for bit, on every run.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace qmtest
{

// Uniform white noise in [-level, level), a different sequence on each
// channel (channel 0 drawn first, then channel 1, ...). level 0.5 gives
// exactly the samples of nextFloat() - 0.5.
inline juce::AudioBuffer<float> noise (int numSamples, juce::int64 seed, float level = 0.5f, int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    juce::Random random (seed);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
    return b;
}

// The same noise as one channel of samples.
inline std::vector<float> noiseSamples (size_t numSamples, juce::int64 seed, float level = 0.5f)
{
    juce::Random random (seed);
    std::vector<float> v (numSamples);
    for (auto& x : v)
        x = level * (2.0f * random.nextFloat() - 1.0f);
    return v;
}

// A sine of the given frequency and amplitude, the same on every channel,
// computed in double precision from the sample index (no drifting phase).
inline juce::AudioBuffer<float> sine (double hz, double sampleRate, int numSamples, float level = 1.0f,
                                      int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = level * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate);
        for (int ch = 0; ch < numChannels; ++ch)
            b.setSample (ch, i, v);
    }
    return b;
}

// Adds a band-limited sawtooth (rising, starting at zero) to every channel of
// the buffer: the harmonics of hz up to maxHz (default: up to 20 kHz and below
// Nyquist), each at level * 2 / (pi * k), so there is nothing to alias. Its
// RMS is about level / sqrt (3); its sampled peak up to about 1.18 * level
// (the harmonics' ripple at the jump). Summing several gives a chord.
inline void addBandLimitedSaw (juce::AudioBuffer<float>& buffer, double hz, double sampleRate, float level = 1.0f,
                               double maxHz = 20000.0)
{
    const double top = std::min (maxHz, 0.5 * sampleRate * 0.999);
    const int harmonics = (int) std::floor (top / hz);
    if (harmonics < 1)
        return;

    // sin (k w n) for every k by the Chebyshev recurrence
    // sin (k x) = 2 cos (x) sin ((k - 1) x) - sin ((k - 2) x)
    const double w = juce::MathConstants<double>::twoPi * hz / sampleRate;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double x = std::fmod (w * i, juce::MathConstants<double>::twoPi);
        const double twoCos = 2.0 * std::cos (x);
        double previous = 0.0, current = std::sin (x), sum = 0.0;
        for (int k = 1; k <= harmonics; ++k)
        {
            sum += ((k & 1) != 0 ? current : -current) / k;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        // sum of (-1)^(k+1) sin (k x) / k is x / 2 on (-pi, pi): a saw rising
        // from 0 through 1 at half the period, down to -1, back up to 0
        const auto v = (float) (level * 2.0 / juce::MathConstants<double>::pi * sum);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.addSample (ch, i, v);
    }
}

inline juce::AudioBuffer<float> bandLimitedSaw (double hz, double sampleRate, int numSamples, float level = 1.0f,
                                                int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    b.clear();
    addBandLimitedSaw (b, hz, sampleRate, level);
    return b;
}

// A bass line of band-limited saws: one note per step of stepSeconds, its
// frequency from notesHz in turn, each rising over 3 ms, sinking 3 dB while
// held and fading out over 10 ms at 85 % of its step, so the line neither
// clicks nor runs its notes together. Every channel the same; peak `level`.
inline juce::AudioBuffer<float> sawBassLine (const std::vector<double>& notesHz, double stepSeconds, double sampleRate,
                                             int numSamples, float level, int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    b.clear();
    const int step = (int) std::lround (stepSeconds * sampleRate);
    const int held = (int) std::lround (0.85 * step);
    const double attack = 0.003 * sampleRate, release = 0.010 * sampleRate;
    juce::AudioBuffer<float> note (1, held);
    for (int start = 0, k = 0; start < numSamples && ! notesHz.empty(); start += step, ++k)
    {
        note.clear();
        addBandLimitedSaw (note, notesHz[(size_t) k % notesHz.size()], sampleRate);
        const int n = std::min (held, numSamples - start);
        for (int i = 0; i < n; ++i)
        {
            const double sink = std::pow (10.0, -3.0 / 20.0 * i / held);
            const double fadeIn = std::min (1.0, i / attack);
            const double fadeOut = std::min (1.0, (held - i) / release);
            const auto v = (float) (note.getSample (0, i) * sink * fadeIn * fadeOut);
            for (int ch = 0; ch < numChannels; ++ch)
                b.setSample (ch, start + i, v);
        }
    }
    const float top = b.getMagnitude (0, 0, numSamples);
    if (top > 0.0f)
        b.applyGain (level / top);
    return b;
}

// Speech-like sound: syllables of a buzzing voice, a pulse train at a gently
// falling pitch through three vowel formants (two-pole resonators at the
// formant frequencies of a, i, o, e and u), each syllable faded in and out
// and followed by a gap of silence; the phrase lasts 1.5 s and repeats. Every
// channel the same; peak `level`.
inline juce::AudioBuffer<float> speechLike (double sampleRate, int numSamples, float level, int numChannels = 2)
{
    struct Syllable { double formants[3], seconds, gapSeconds, fromHz, toHz; };
    static const Syllable phrase[] = { { { 730, 1090, 2440 }, 0.18, 0.06, 130, 115 },
                                       { { 270, 2290, 3010 }, 0.12, 0.04, 140, 135 },
                                       { { 570, 840, 2410 }, 0.25, 0.15, 120, 100 },
                                       { { 530, 1840, 2480 }, 0.15, 0.05, 125, 120 },
                                       { { 300, 870, 2240 }, 0.20, 0.30, 110, 95 } };
    const double bandwidths[3] = { 90.0, 110.0, 170.0 }, gains[3] = { 1.0, 0.6, 0.35 };

    juce::AudioBuffer<float> b (numChannels, numSamples);
    b.clear();
    double y1[3] = {}, y2[3] = {};
    int i = 0;
    for (size_t k = 0; i < numSamples; ++k)
    {
        const auto& s = phrase[k % std::size (phrase)];
        const int length = (int) std::lround (s.seconds * sampleRate);
        const int fade = (int) std::lround (0.02 * sampleRate);
        double a1[3], a2[3], b0[3];
        for (int f = 0; f < 3; ++f)
        {
            const double r = std::exp (-juce::MathConstants<double>::pi * bandwidths[f] / sampleRate);
            a1[f] = 2.0 * r * std::cos (juce::MathConstants<double>::twoPi * s.formants[f] / sampleRate);
            a2[f] = -r * r;
            b0[f] = gains[f] * (1.0 - r);
        }
        double phase = 1.0;  // a pulse on the syllable's first sample
        for (int j = 0; j < length && i < numSamples; ++j, ++i)
        {
            const double hz = s.fromHz + (s.toHz - s.fromHz) * j / length;
            const double pulse = phase >= 1.0 ? 1.0 : 0.0;
            phase = (phase >= 1.0 ? phase - 1.0 : phase) + hz / sampleRate;
            const double envelope = std::min (1.0, std::min ((double) j / fade, (double) (length - j) / fade));
            double v = 0.0;
            for (int f = 0; f < 3; ++f)
            {
                const double y = b0[f] * pulse * envelope + a1[f] * y1[f] + a2[f] * y2[f];
                y2[f] = y1[f];
                y1[f] = y;
                v += y;
            }
            for (int ch = 0; ch < numChannels; ++ch)
                b.setSample (ch, i, (float) v);
        }
        // the resonators ring out into the gap
        const int gap = (int) std::lround (s.gapSeconds * sampleRate);
        for (int j = 0; j < gap && i < numSamples; ++j, ++i)
        {
            double v = 0.0;
            for (int f = 0; f < 3; ++f)
            {
                const double y = a1[f] * y1[f] + a2[f] * y2[f];
                y2[f] = y1[f];
                y1[f] = y;
                v += y;
            }
            for (int ch = 0; ch < numChannels; ++ch)
                b.setSample (ch, i, (float) v);
        }
    }
    const float top = b.getMagnitude (0, 0, numSamples);
    if (top > 0.0f)
        b.applyGain (level / top);
    return b;
}

// Root mean square of one channel over [start, start + length).
inline double rms (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    if (length <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
    return std::sqrt (sum / length);
}

// Root mean square over every sample of every channel.
inline double rms (const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    const auto n = (double) b.getNumChannels() * b.getNumSamples();
    return n > 0.0 ? std::sqrt (sum / n) : 0.0;
}

// Largest absolute sample of every channel.
inline float peak (const juce::AudioBuffer<float>& b)
{
    float m = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        m = std::max (m, b.getMagnitude (ch, 0, b.getNumSamples()));
    return m;
}

// Level in dB relative to full scale (1.0); -inf for silence.
inline double decibels (double gain) { return 20.0 * std::log10 (gain); }

// The bits of a float: two samples are the same only when these are.
inline std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

// Same size and the same bits in every sample (+0 and -0 differ, NaNs compare).
inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// Folds the bits of every sample (channel by channel) into a running 64-bit
// FNV-1a hash: equal hashes after a change to the code mean the output did not
// move by a single bit.
constexpr std::uint64_t hashStart = 0xcbf29ce484222325ull;

inline std::uint64_t hashSamples (const juce::AudioBuffer<float>& b, std::uint64_t hash = hashStart)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto bits = bitsOf (b.getSample (ch, i));
            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
    return hash;
}

// Sets a parameter to a plain (unnormalised) value as the host would,
// listeners and all.
inline void setPlain (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float plain)
{
    auto* p = parameters.getParameter (id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

// The plain value a parameter holds now.
inline float getPlain (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    return parameters.getRawParameterValue (id)->load();
}

} // namespace qmtest

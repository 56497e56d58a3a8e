#pragma once

// Test signals, level measurements and parameter setters shared by the tests
// and the benchmarks, so that every one of them means the same thing by
// "noise at 0.5" or "RMS". Everything is deterministic: the same arguments
// give the same samples, bit for bit, on every run.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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

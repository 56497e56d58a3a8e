#pragma once

#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What a listener would notice, measured, for tests that cannot listen: the
// share of energy above a frequency, and how level, brightness and the
// spectrum's shape move over time in short windows. Levels and peaks of whole
// buffers are in TestSignals.h.
namespace soundmeasures
{

// Decibels with silence held at -240 dB, so that differences stay finite.
inline double levelDb (double gain)
{
    return qmtest::decibels (std::max (gain, 1.0e-12));
}

// The power spectrum of windowed real frames of one size, through an
// iterative radix-2 FFT on separate real and imaginary arrays with its tables
// computed once (fast enough to analyse minutes of audio in a test).
class PowerSpectrum
{
public:
    explicit PowerSpectrum (int size) : n (static_cast<size_t> (size)), re (n), im (n), reversed (n), cosines (n / 2), sines (n / 2)
    {
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;
            j ^= bit;
            reversed[i] = j;
        }
        for (size_t k = 0; k < n / 2; ++k)
        {
            const double angle = -2.0 * juce::MathConstants<double>::pi * static_cast<double> (k) / static_cast<double> (n);
            cosines[k] = std::cos (angle);
            sines[k] = std::sin (angle);
        }
    }

    // power[k] for k = 0 .. size / 2 of x[i] * window[i]
    void compute (const float* x, const std::vector<double>& window, std::vector<double>& power)
    {
        for (size_t i = 0; i < n; ++i)
        {
            re[reversed[i]] = x[i] * window[i];
            im[reversed[i]] = 0.0;
        }

        std::vector<double> wr (n / 2), wi (n / 2);
        for (size_t half = 1; half < n; half <<= 1)
        {
            const size_t stride = n / (2 * half);
            for (size_t k = 0; k < half; ++k)
            {
                wr[k] = cosines[k * stride];
                wi[k] = sines[k * stride];
            }
            for (size_t start = 0; start < n; start += 2 * half)
            {
                double* er = re.data() + start;
                double* ei = im.data() + start;
                double* orr = er + half;
                double* oi = ei + half;
                for (size_t k = 0; k < half; ++k)
                {
                    const double tr = orr[k] * wr[k] - oi[k] * wi[k];
                    const double ti = orr[k] * wi[k] + oi[k] * wr[k];
                    orr[k] = er[k] - tr;
                    oi[k] = ei[k] - ti;
                    er[k] += tr;
                    ei[k] += ti;
                }
            }
        }

        power.resize (n / 2 + 1);
        for (size_t k = 0; k <= n / 2; ++k)
            power[k] = re[k] * re[k] + im[k] * im[k];
    }

private:
    size_t n;
    std::vector<double> re, im;
    std::vector<size_t> reversed;
    std::vector<double> cosines, sines;
};

// The four-term Blackman-Harris window of `size` samples.
inline std::vector<double> blackmanHarris (int size)
{
    std::vector<double> window (static_cast<size_t> (size));
    for (int i = 0; i < size; ++i)
    {
        const double t = 2.0 * juce::MathConstants<double>::pi * i / size;
        window[(size_t) i] = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
    }
    return window;
}

// The Hann window of `size` samples.
inline std::vector<double> hann (int size)
{
    std::vector<double> window (static_cast<size_t> (size));
    for (int i = 0; i < size; ++i)
        window[(size_t) i] = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size);
    return window;
}

// Power per FFT bin, averaged over half-overlapping frames of all channels
// (Welch's method). The four-term Blackman-Harris window keeps the leakage
// of strong low partials some 90 dB down, far below what the tests look for.
inline std::vector<double> averagePowerSpectrum (const juce::AudioBuffer<float>& b, int fftSize)
{
    const auto window = blackmanHarris (fftSize);

    PowerSpectrum spectrum (fftSize);
    std::vector<double> sum (static_cast<size_t> (fftSize / 2 + 1), 0.0), frame;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int start = 0; start + fftSize <= b.getNumSamples(); start += fftSize / 2)
        {
            spectrum.compute (b.getReadPointer (ch, start), window, frame);
            for (size_t k = 0; k < sum.size(); ++k)
                sum[k] += frame[k];
        }
    return sum;
}

// The energy above `hz` relative to all the energy, in dB.
inline double energyAboveDb (const juce::AudioBuffer<float>& b, double sampleRate, double hz)
{
    constexpr int fftSize = 8192;
    const auto power = averagePowerSpectrum (b, fftSize);
    double total = 0.0, above = 0.0;
    for (size_t k = 1; k < power.size(); ++k)
    {
        total += power[k];
        if (static_cast<double> (k) * sampleRate / fftSize > hz)
            above += power[k];
    }
    return total > 0.0 ? 10.0 * std::log10 (std::max (above / total, 1.0e-30)) : -300.0;
}

// The harshest click in a rendering of a low, pure tone: over windows of 256
// samples (5.3 ms at 48 kHz, short enough to catch one edge of a gate alone)
// every 64 samples, the energy above `hz` relative to the window's whole
// energy, in dB, at its largest. A tone far below `hz` puts nothing there
// (the Blackman-Harris window keeps its leakage some 90 dB down), so what is
// there came from a sudden change. Windows more than 40 dB below
// `referenceRms` are left out: a step in a level that low goes unheard.
inline double harshestClickDb (const juce::AudioBuffer<float>& b, double sampleRate, double hz, double referenceRms)
{
    constexpr int size = 256, hop = 64;
    const auto window = blackmanHarris (size);
    // a frame at RMS level r holds r^2 times this much windowed energy
    double windowPower = 0.0;
    for (const double w : window)
        windowPower += w * w;
    const double quietest = referenceRms * referenceRms * 1.0e-4 * windowPower;
    const int first = static_cast<int> (std::ceil (hz * size / sampleRate));

    PowerSpectrum spectrum (size);
    std::vector<double> power;
    double harshest = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int start = 0; start + size <= b.getNumSamples(); start += hop)
        {
            spectrum.compute (b.getReadPointer (ch, start), window, power);
            double total = 0.0, above = 0.0;
            for (size_t k = 0; k < power.size(); ++k)
            {
                total += power[k];
                if (static_cast<int> (k) >= first)
                    above += power[k];
            }
            // Parseval: the windowed frame's energy is about twice the
            // half spectrum's power, over the size
            if (2.0 * total / size < quietest)
                continue;
            harshest = std::max (harshest, above / total);
        }
    return 10.0 * std::log10 (std::max (harshest, 1.0e-30));
}

// Level (dB RMS) and brightness (spectral centroid, in octaves above 1 kHz,
// counted from 20 Hz to 20 kHz) of one channel in consecutive windows.
struct Track
{
    std::vector<double> levelDb, centroidOctaves;
    // per window, the level in dB of each sixth-octave band from 200 Hz to
    // 12.7 kHz: how the spectrum's shape moves. Sixth octaves are about as
    // fine as the ear's own bands in the midrange, fine enough to see a
    // comb's teeth or a notch move.
    std::vector<std::vector<double>> bandsDb;
};

inline Track track (const juce::AudioBuffer<float>& b, int channel, double sampleRate, double windowSeconds,
                    double skipSeconds)
{
    const int window = static_cast<int> (windowSeconds * sampleRate);
    // the brightness comes from the largest power-of-two stretch of each window
    int fftSize = 1;
    while (fftSize * 2 <= window)
        fftSize <<= 1;

    const auto hannWindow = hann (fftSize);

    Track t;
    PowerSpectrum spectrum (fftSize);
    std::vector<double> power;
    for (int start = static_cast<int> (skipSeconds * sampleRate); start + window <= b.getNumSamples(); start += window)
    {
        const auto* x = b.getReadPointer (channel, start);
        double sum = 0.0;
        for (int i = 0; i < window; ++i)
            sum += static_cast<double> (x[i]) * x[i];
        t.levelDb.push_back (levelDb (std::sqrt (sum / window)));

        spectrum.compute (x, hannWindow, power);
        double weighted = 0.0, total = 0.0;
        for (int k = 1; k <= fftSize / 2; ++k)
        {
            const double f = k * sampleRate / fftSize;
            if (f < 20.0 || f > 20000.0)
                continue;
            const double p = power[(size_t) k];
            weighted += f * p;
            total += p;
        }
        t.centroidOctaves.push_back (total > 0.0 ? std::log2 (weighted / total / 1000.0) : 0.0);

        std::vector<double> bands;
        for (int band = -14; band <= 22; ++band)
        {
            const double centre = 1000.0 * std::pow (2.0, band / 6.0);
            const double from = centre * std::pow (2.0, -1.0 / 12.0), to = centre * std::pow (2.0, 1.0 / 12.0);
            double sum = 0.0;
            for (int k = static_cast<int> (std::ceil (from * fftSize / sampleRate)); k * sampleRate / fftSize < to; ++k)
                sum += power[(size_t) k];
            bands.push_back (10.0 * std::log10 (sum + 1.0e-30));
        }
        t.bandsDb.push_back (std::move (bands));
    }
    return t;
}

// How far a series moves: its 90th percentile minus its 10th, so that a
// single outlier counts for nothing.
inline double swing (std::vector<double> values)
{
    if (values.size() < 2)
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto at = [&] (double q) { return values[static_cast<size_t> (q * static_cast<double> (values.size() - 1))]; };
    return at (0.9) - at (0.1);
}

// The brightness swing of a track over the windows no more than rangeDb
// below its loudest: a gate's nearly silent gaps carry no brightness.
inline double brightnessSwing (const Track& t, double rangeDb = 30.0)
{
    const double loudest = *std::max_element (t.levelDb.begin(), t.levelDb.end());
    std::vector<double> heard;
    for (size_t i = 0; i < t.levelDb.size(); ++i)
        if (t.levelDb[i] >= loudest - rangeDb)
            heard.push_back (t.centroidOctaves[i]);
    return swing (heard);
}

// How much the spectrum's shape moves: the swing of every sixth-octave band
// over the windows, averaged over the bands. Band levels are counted from
// rangeDb below the loudest band of the whole track, so that a band deep in
// a filter's stop band, whose level means nothing to a listener, adds nothing.
inline double spectralMovement (const Track& t, double rangeDb = 50.0)
{
    if (t.bandsDb.empty())
        return 0.0;
    double loudest = -300.0;
    for (const auto& window : t.bandsDb)
        loudest = std::max (loudest, *std::max_element (window.begin(), window.end()));

    double sum = 0.0;
    for (size_t band = 0; band < t.bandsDb.front().size(); ++band)
    {
        std::vector<double> series;
        for (const auto& window : t.bandsDb)
            series.push_back (std::max (window[band], loudest - rangeDb));
        sum += swing (series);
    }
    return sum / static_cast<double> (t.bandsDb.front().size());
}

} // namespace soundmeasures

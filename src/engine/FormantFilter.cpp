#include "FormantFilter.h"
#include "ParameterIds.h"
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace brlg
{

namespace
{
// Formant frequency (Hz) and level (dB) of the five vowels, in the order the
// formant knob sweeps them: A, I, O, E, U.
constexpr float vowels[FormantFilter::numVowels][FormantFilter::numFormants][2] {
    { { 1000.0f, 23.4f }, { 1364.0f, 19.4f }, { 2604.0f, 4.6f } },
    { { 320.0f, 23.4f }, { 3248.0f, 21.4f }, { 2600.0f, 5.7f } },
    { { 518.0f, 25.0f }, { 964.0f, 24.96f }, { 2700.0f, 7.0f } },
    { { 500.0f, 25.1f }, { 2300.0f, 24.4f }, { 2700.0f, 6.2f } },
    { { 326.0f, 26.4f }, { 800.0f, 24.0f }, { 2450.0f, 6.0f } },
};

// Q of every formant peak and the starting level before the first control step.
constexpr float peakQ = 2.02f;
constexpr float initialPeakGainDb = 23.4f;

// The shelves pull the region above the formants back by 12 dB each, so the
// boosted peaks do not leave the top end harsh.
constexpr float shelfQ = 0.85f;
constexpr float shelfFrequency = 120.0f;
constexpr float shelfGainDb = -12.0f;
} // namespace

FormantFilter::FormantFilter()
{
    for (int r = 0; r < numVowels; ++r)
        for (int j = 0; j < numFormants; ++j)
            for (int k = 0; k < 2; ++k)
                vowelTable[r][j][k] = vowels[r][j][k];

    for (auto& formantPeaks : peaks)
        for (auto& channelPeaks : formantPeaks)
            for (auto& peak : channelPeaks)
            {
                peak.setQ (peakQ);
                peak.setGainDb (initialPeakGainDb);
            }

    for (int stage = 0; stage < 2; ++stage)
    {
        shelves[0][stage].setLinkedFilter (&shelves[1][stage]);
        shelves[0][stage].setParameters (shelfQ, shelfFrequency, shelfGainDb);
    }

    reset();
}

void FormantFilter::attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number)
{
    enabled = parameters.getRawParameterValue (ids::filter (number, "_enabled"));
    formant = parameters.getRawParameterValue (ids::filter (number, "_formant"));
}

void FormantFilter::prepare (float sampleRate)
{
    // channel 0's shelves first: they recompute and refresh channel 1's
    for (int channel = 0; channel < 2; ++channel)
        for (auto& shelf : shelves[channel])
            shelf.setSampleRate (sampleRate);

    for (auto& formantPeaks : peaks)
        for (auto& channelPeaks : formantPeaks)
            for (auto& peak : channelPeaks)
                peak.setSampleRate (sampleRate);
}

void FormantFilter::reset()
{
    for (auto& formantPeaks : peaks)
        for (auto& channelPeaks : formantPeaks)
            for (auto& peak : channelPeaks)
                peak.reset();

    for (auto& channelShelves : shelves)
        for (auto& shelf : channelShelves)
            shelf.reset();
}

void FormantFilter::interpolateVowel (float position, float* frequencies, float* gains) const noexcept
{
    int s = 0;
    float frac = 0.0f;
    // NaN fails the test as well and is held at the first vowel
    if (position > 0.0f)
    {
        const float t = juce::jmin (position, 1.0f) * 4.0f;
        s = static_cast<int> (t);
        frac = t - static_cast<float> (s);
        if (s > 3)
        {
            s = 3;
            frac = 1.0f;
        }
    }

    for (int j = 0; j < numFormants; ++j)
    {
        const auto* from = vowelTable[s][j];
        const auto* to = vowelTable[s + 1][j];
        frequencies[j] = from[0] + (to[0] - from[0]) * frac;
        gains[j] = from[1] + (to[1] - from[1]) * frac;
    }
}

void FormantFilter::updateControl (int i) noexcept
{
    const float value = formant != nullptr ? formant->load (std::memory_order_relaxed) : 0.0f;

    for (int c = 0; c < 2; ++c)
    {
        float p = value;
        if (formantModulation != nullptr && c < formantModulation->getNumChannels() && i < formantModulation->getNumSamples())
            p += formantModulation->getSample (c, i);
        displayPosition[c].store (p, std::memory_order_relaxed);

        float frequencies[numFormants], gains[numFormants];
        interpolateVowel (p, frequencies, gains);

        for (int j = 0; j < numFormants; ++j)
        {
            auto& first = peaks[j][c][0];
            // gain before frequency: only the frequency setter recomputes
            first.setGainDb (gains[j]);
            first.setFrequency (frequencies[j]);
            peaks[j][c][1].copyCoefficients (first);
        }
    }
}

void FormantFilter::process (juce::dsp::AudioBlock<float>& block)
{
    if (block.getNumChannels() < 2 || enabled == nullptr)
        return;

    const int n = static_cast<int> (block.getNumSamples());
    float* channels[2] { block.getChannelPointer (0), block.getChannelPointer (1) };

    // The switch is read once per control step: a slot switched off skips
    // whole steps, control update included.
    for (int start = 0; start < n; start += controlInterval)
    {
        if (enabled->load (std::memory_order_relaxed) < 0.5f)
            continue;

        updateControl (start);
        const int end = juce::jmin (n, start + controlInterval);
#if defined(__SSE2__)
        processPairs (channels[0], channels[1], start, end);
#else
        for (int i = start; i < end; ++i)
        {
            for (int c = 0; c < 2; ++c)
            {
                const double x = channels[c][i];

                // two banks of three parallel peaks; dividing each sum by three
                // keeps the level of the flat regions at unity
                const double a = (peaks[0][c][0].processSample (x)
                                  + peaks[1][c][0].processSample (x)
                                  + peaks[2][c][0].processSample (x)) / 3.0;
                const double b = (peaks[0][c][1].processSample (a)
                                  + peaks[1][c][1].processSample (a)
                                  + peaks[2][c][1].processSample (a)) / 3.0;
                const double y = shelves[c][0].processSample (shelves[c][1].processSample (b));

                channels[c][i] = static_cast<float> (y);
            }
        }
#endif
    }
}

#if defined(__SSE2__)
// The same sections as processSample, left in lane 0 and right in lane 1 of
// one register: each lane performs exactly the scalar operations in the same
// order (no fused multiply-add), so the result is the same to the bit, at
// about half the cost of running the channels one after the other.
void FormantFilter::processPairs (float* left, float* right, int start, int end) noexcept
{
    struct Bell
    {
        __m128d a1, a2, a3, m1, w1, w2;
    };
    struct Shelf
    {
        __m128d a1, a2, b0, b1, b2, w1, w2;
    };

    Bell bells[2][numFormants];
    for (int stage = 0; stage < 2; ++stage)
        for (int j = 0; j < numFormants; ++j)
        {
            const auto& l = peaks[j][0][stage];
            const auto& r = peaks[j][1][stage];
            bells[stage][j] = { _mm_set_pd (r.svfA1, l.svfA1), _mm_set_pd (r.svfA2, l.svfA2), _mm_set_pd (r.svfA3, l.svfA3),
                                _mm_set_pd (r.svfM1, l.svfM1), _mm_set_pd (r.w1, l.w1), _mm_set_pd (r.w2, l.w2) };
        }

    // shelfPair[0] runs first: it is each channel's shelves[c][1]
    Shelf shelfPair[2];
    for (int k = 0; k < 2; ++k)
    {
        const auto& l = shelves[0][1 - k];
        const auto& r = shelves[1][1 - k];
        shelfPair[k] = { _mm_set_pd (r.a1, l.a1), _mm_set_pd (r.a2, l.a2), _mm_set_pd (r.b0, l.b0), _mm_set_pd (r.b1, l.b1),
                         _mm_set_pd (r.b2, l.b2), _mm_set_pd (r.w1, l.w1), _mm_set_pd (r.w2, l.w2) };
    }

    const __m128d two = _mm_set1_pd (2.0);
    const __m128d three = _mm_set1_pd (3.0);

    const auto bell = [two] (Bell& s, __m128d x) noexcept
    {
        const __m128d v3 = _mm_sub_pd (x, s.w2);
        const __m128d v1 = _mm_add_pd (_mm_mul_pd (s.a1, s.w1), _mm_mul_pd (s.a2, v3));
        const __m128d v2 = _mm_add_pd (_mm_add_pd (s.w2, _mm_mul_pd (s.a2, s.w1)), _mm_mul_pd (s.a3, v3));
        s.w1 = _mm_sub_pd (_mm_mul_pd (two, v1), s.w1);
        s.w2 = _mm_sub_pd (_mm_mul_pd (two, v2), s.w2);
        return _mm_add_pd (x, _mm_mul_pd (s.m1, v1));
    };

    const auto shelf = [] (Shelf& s, __m128d x) noexcept
    {
        const __m128d w = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (s.a1, s.w1)), _mm_mul_pd (s.a2, s.w2));
        const __m128d y = _mm_add_pd (_mm_add_pd (_mm_mul_pd (s.b0, w), _mm_mul_pd (s.b1, s.w1)), _mm_mul_pd (s.b2, s.w2));
        s.w2 = s.w1;
        s.w1 = w;
        return y;
    };

    for (int i = start; i < end; ++i)
    {
        const __m128d x = _mm_set_pd (static_cast<double> (right[i]), static_cast<double> (left[i]));
        const __m128d a = _mm_div_pd (_mm_add_pd (_mm_add_pd (bell (bells[0][0], x), bell (bells[0][1], x)), bell (bells[0][2], x)), three);
        const __m128d b = _mm_div_pd (_mm_add_pd (_mm_add_pd (bell (bells[1][0], a), bell (bells[1][1], a)), bell (bells[1][2], a)), three);
        const __m128d y = shelf (shelfPair[1], shelf (shelfPair[0], b));
        left[i] = static_cast<float> (_mm_cvtsd_f64 (y));
        right[i] = static_cast<float> (_mm_cvtsd_f64 (_mm_unpackhi_pd (y, y)));
    }

    for (int stage = 0; stage < 2; ++stage)
        for (int j = 0; j < numFormants; ++j)
        {
            auto& l = peaks[j][0][stage];
            auto& r = peaks[j][1][stage];
            const auto& s = bells[stage][j];
            l.w1 = _mm_cvtsd_f64 (s.w1);
            r.w1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (s.w1, s.w1));
            l.w2 = _mm_cvtsd_f64 (s.w2);
            r.w2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (s.w2, s.w2));
        }

    for (int k = 0; k < 2; ++k)
    {
        auto& l = shelves[0][1 - k];
        auto& r = shelves[1][1 - k];
        const auto& s = shelfPair[k];
        l.w1 = _mm_cvtsd_f64 (s.w1);
        r.w1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (s.w1, s.w1));
        l.w2 = _mm_cvtsd_f64 (s.w2);
        r.w2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (s.w2, s.w2));
    }
}
#endif

} // namespace brlg

#include "VAMultiModeFilter.h"
#include "ParameterIds.h"
#include "CutoffModulation.h"

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace brlg
{

namespace
{
// The prewarp argument pi * fc / fs reaches the tangent's pole at half the
// sample rate, where the approximation turns negative and the ladder becomes
// unstable. Below 44.1 kHz the 20 kHz top of the frequency range lies past
// that point, so the cutoff used for the coefficients stops just short of it;
// at 44.1 kHz and above the whole range stays untouched.
constexpr double maxCutoffRatio = 0.48;

float modulationAt (const juce::AudioBuffer<float>* buffer, int channel, int i) noexcept
{
    if (buffer == nullptr || i >= buffer->getNumSamples() || channel >= buffer->getNumChannels())
        return 0.0f;
    return buffer->getReadPointer (channel)[i];
}
} // namespace

VAMultiModeFilter::~VAMultiModeFilter()
{
    if (listenedTree.isValid())
        listenedTree.removeListener (&typeListener);
}

double VAMultiModeFilter::tanApprox (double t) noexcept
{
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    return t * (t6 - 378.0 * t4 + 17325.0 * t2 - 135135.0)
         / (28.0 * t6 - 3150.0 * t4 + 62370.0 * t2 - 135135.0);
}

void VAMultiModeFilter::attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree,
                                const juce::String& number)
{
    typeKey = juce::Identifier (ids::filter (number, "_type"));
    frequency = parameters.getRawParameterValue (ids::filter (number, "_freq"));
    resonance = parameters.getRawParameterValue (ids::filter (number, "_res"));
    enabled = parameters.getRawParameterValue (ids::filter (number, "_enabled"));

    if (listenedTree.isValid())
        listenedTree.removeListener (&typeListener);
    listenedTree = filterTree;

    typeListener.callback = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        if (property != typeKey)
            return;
        type.store (static_cast<int> (tree.getProperty (property)), std::memory_order_relaxed);
        for (auto& last : lastCutoff)
            last.store (-1.0f, std::memory_order_relaxed);
    };
    listenedTree.addListener (&typeListener);
}

void VAMultiModeFilter::setType (int code)
{
    type.store (code, std::memory_order_relaxed);
    for (auto& last : lastCutoff)
        last.store (-1.0f, std::memory_order_relaxed);
}

void VAMultiModeFilter::setModulationBuffers (juce::AudioBuffer<float>* frequencyBuffer, juce::AudioBuffer<float>* resonanceBuffer)
{
    frequencyModulation = frequencyBuffer;
    resonanceModulation = resonanceBuffer;
}

void VAMultiModeFilter::prepare (float newSampleRate)
{
    if (! (newSampleRate > 0.0f))
    {
        // without a usable rate the module passes audio through
        sampleRate = -1.0f;
        inverseSampleRate = -1.0f;
        ramp.prepare (0);
        return;
    }

    sampleRate = newSampleRate;
    inverseSampleRate = 1.0f / newSampleRate;
    ramp.prepare (static_cast<int> (std::floor (static_cast<double> (newSampleRate) * 0.01)));
    rampStarted = false;
    for (auto& last : lastCutoff)
        last.store (-1.0f, std::memory_order_relaxed);
}

void VAMultiModeFilter::reset()
{
    for (auto& stage : stages)
        stage.reset();
}

void VAMultiModeFilter::updateControl (int i)
{
    // 1. the linear cutoff ramp, advanced by one control interval
    const float t = frequency->load (std::memory_order_relaxed);
    if (! rampStarted)
    {
        ramp.startAt (t);
        rampStarted = true;
    }
    else
    {
        ramp.setTarget (t);
    }
    ramp.advance (controlInterval);
    const float rampCurrent = ramp.getCurrent();

    // 2. per-channel cutoff and resonance with their modulation
    const float res = resonance->load (std::memory_order_relaxed);
    controlEnabled = enabled->load (std::memory_order_relaxed) != 0.0f;

    for (int c = 0; c < 2; ++c)
    {
        float fc = rampCurrent;
        const float m = modulationAt (frequencyModulation, c, i);
        if (m != 0.0f)
        {
            // fmin/fmax also turn a NaN from the modulation into a limit
            const auto modulated = static_cast<float> (static_cast<double> (rampCurrent) * cutoffModulationRatio (m));
            fc = std::fmin (std::fmax (modulated, 20.0f), 20000.0f);
        }
        cutoff[c] = fc;

        const float k = (res + modulationAt (resonanceModulation, c, i)) * 4.0f;
        feedback[c] = std::fmin (std::fmax (k, 0.0f), 4.0f);

        displayCutoff[c].store (cutoff[c], std::memory_order_relaxed);
        displayResonance[c].store (feedback[c] * 0.25f, std::memory_order_relaxed);

        if (controlEnabled
            && (cutoff[c] != lastCutoff[c].load (std::memory_order_relaxed) || feedback[c] != lastFeedback[c]))
        {
            lastCutoff[c].store (cutoff[c], std::memory_order_relaxed);
            lastFeedback[c] = feedback[c];
            computeCoefficients (c);
        }
    }

    // 3. the output mix of the ladder's taps
    if (type.load (std::memory_order_relaxed) == FilterType::highPass24)
    {
        // binomial taps of (1 - H)^4: input, -4 y1, 6 y2, -4 y3, y4
        mix[0] = 1.0f; mix[1] = -4.0f; mix[2] = 6.0f; mix[3] = -4.0f; mix[4] = 1.0f;
    }
    else
    {
        mix[0] = 0.0f; mix[1] = 0.0f; mix[2] = 0.0f; mix[3] = 0.0f; mix[4] = 1.0f;
    }
}

void VAMultiModeFilter::computeCoefficients (int c) noexcept
{
    const double fs = sampleRate;
    const double T = inverseSampleRate;
    const double fc = std::fmin (static_cast<double> (cutoff[c]), maxCutoffRatio * fs);

    // bilinear prewarp: wa = (2 / T) tan (wd T / 2), g = wa T / 2
    const double t = fc * juce::MathConstants<double>::twoPi * T * 0.5;
    const double g = tanApprox (t) * (2.0 * fs) * T * 0.5;
    const double G = g / (1.0 + g);

    auto* s = stages + 4 * c;
    for (int n = 0; n < 4; ++n)
        s[n].alpha = G;

    // Each stage's state enters the resonance feedback weighted by the gain
    // of the stages after it: G^3, G^2, G, 1, all over (1 + g).
    s[0].beta = G * G * G / (1.0 + g);
    s[1].beta = G * G / (1.0 + g);
    s[2].beta = G / (1.0 + g);
    s[3].beta = 1.0 / (1.0 + g);

    const double G4 = G * G * G * G;
    inputGain[c] = 1.0 / (1.0 + static_cast<double> (feedback[c]) * G4);
}

void VAMultiModeFilter::processStereo (float* left, float* right, int numSamples) noexcept
{
#if defined(__SSE2__)
    // Both ladders in one register, left in lane 0 and right in lane 1. Each
    // lane performs exactly the scalar operations below in the same order (no
    // fused multiply-add), so the output is the same to the bit for half the
    // instructions.
    const auto pair = [] (double l, double r) noexcept { return _mm_set_pd (r, l); };
    __m128d alpha[4], beta[4], state[4];
    for (int n = 0; n < 4; ++n)
    {
        alpha[n] = pair (stages[n].alpha, stages[4 + n].alpha);
        beta[n] = pair (stages[n].beta, stages[4 + n].beta);
        state[n] = pair (stages[n].state, stages[4 + n].state);
    }

    const __m128d k = pair (feedback[0], feedback[1]);
    const __m128d gain = pair (inputGain[0], inputGain[1]);
    const __m128d a = _mm_set1_pd (mix[0]), b = _mm_set1_pd (mix[1]), c = _mm_set1_pd (mix[2]),
                  d = _mm_set1_pd (mix[3]), e = _mm_set1_pd (mix[4]);

    for (int i = 0; i < numSamples; ++i)
    {
        const __m128d s = _mm_add_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (state[0], beta[0]), _mm_mul_pd (state[1], beta[1])),
                                                  _mm_mul_pd (state[2], beta[2])),
                                      _mm_mul_pd (state[3], beta[3]));
        const __m128d x = pair (static_cast<double> (left[i]), static_cast<double> (right[i]));
        const __m128d u = _mm_mul_pd (_mm_sub_pd (x, _mm_mul_pd (k, s)), gain);

        __m128d y[4];
        __m128d in = u;
        for (int n = 0; n < 4; ++n)
        {
            const __m128d v = _mm_mul_pd (_mm_sub_pd (in, state[n]), alpha[n]);
            const __m128d lp = _mm_add_pd (state[n], v);
            state[n] = _mm_add_pd (lp, v);
            y[n] = lp;
            in = lp;
        }

        const __m128d out = _mm_add_pd (_mm_add_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (a, u), _mm_mul_pd (b, y[0])),
                                                                _mm_mul_pd (c, y[1])),
                                                     _mm_mul_pd (d, y[2])),
                                          _mm_mul_pd (e, y[3]));
        left[i] = static_cast<float> (_mm_cvtsd_f64 (out));
        right[i] = static_cast<float> (_mm_cvtsd_f64 (_mm_unpackhi_pd (out, out)));
    }

    for (int n = 0; n < 4; ++n)
    {
        stages[n].state = _mm_cvtsd_f64 (state[n]);
        stages[4 + n].state = _mm_cvtsd_f64 (_mm_unpackhi_pd (state[n], state[n]));
    }
#else
    // Both ladders run in the same loop: each is one long chain of dependent
    // operations per sample, and two independent chains side by side keep
    // the processor busy while the other one waits for its results.
    auto& l0 = stages[0];
    auto& l1 = stages[1];
    auto& l2 = stages[2];
    auto& l3 = stages[3];
    auto& r0 = stages[4];
    auto& r1 = stages[5];
    auto& r2 = stages[6];
    auto& r3 = stages[7];

    const double kL = feedback[0], kR = feedback[1];
    const double gainL = inputGain[0], gainR = inputGain[1];
    const double a = mix[0], b = mix[1], c = mix[2], d = mix[3], e = mix[4];

    for (int n = 0; n < numSamples; ++n)
    {
        const double sL = l0.getFeedbackOutput() + l1.getFeedbackOutput() + l2.getFeedbackOutput() + l3.getFeedbackOutput();
        const double sR = r0.getFeedbackOutput() + r1.getFeedbackOutput() + r2.getFeedbackOutput() + r3.getFeedbackOutput();
        const double uL = (static_cast<double> (left[n]) - kL * sL) * gainL;
        const double uR = (static_cast<double> (right[n]) - kR * sR) * gainR;
        const double y1L = l0.process (uL);
        const double y1R = r0.process (uR);
        const double y2L = l1.process (y1L);
        const double y2R = r1.process (y1R);
        const double y3L = l2.process (y2L);
        const double y3R = r2.process (y2R);
        const double y4L = l3.process (y3L);
        const double y4R = r3.process (y3R);
        left[n] = static_cast<float> (a * uL + b * y1L + c * y2L + d * y3L + e * y4L);
        right[n] = static_cast<float> (a * uR + b * y1R + c * y2R + d * y3R + e * y4R);
    }
#endif
}

void VAMultiModeFilter::processChannel (int c, float* samples, int numSamples) noexcept
{
    auto& s0 = stages[4 * c];
    auto& s1 = stages[4 * c + 1];
    auto& s2 = stages[4 * c + 2];
    auto& s3 = stages[4 * c + 3];

    const double k = feedback[c];
    const double gain = inputGain[c];
    const double a = mix[0], b = mix[1], cc = mix[2], d = mix[3], e = mix[4];

    for (int n = 0; n < numSamples; ++n)
    {
        const double S = s0.getFeedbackOutput() + s1.getFeedbackOutput() + s2.getFeedbackOutput() + s3.getFeedbackOutput();
        const double u = (static_cast<double> (samples[n]) - k * S) * gain;
        const double y1 = s0.process (u);
        const double y2 = s1.process (y1);
        const double y3 = s2.process (y2);
        const double y4 = s3.process (y3);
        samples[n] = static_cast<float> (a * u + b * y1 + cc * y2 + d * y3 + e * y4);
    }
}

void VAMultiModeFilter::process (juce::dsp::AudioBlock<float>& block)
{
    if (frequency == nullptr || resonance == nullptr || enabled == nullptr || ! (sampleRate > 0.0f))
        return;

    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = juce::jmin (2, static_cast<int> (block.getNumChannels()));

    // the control steps restart at index 0 of every block
    for (int start = 0; start < numSamples; start += controlInterval)
    {
        updateControl (start);
        if (! controlEnabled)
            continue;

        const int length = juce::jmin (controlInterval, numSamples - start);
        if (numChannels == 2)
            processStereo (block.getChannelPointer (0) + start, block.getChannelPointer (1) + start, length);
        else if (numChannels == 1)
            processChannel (0, block.getChannelPointer (0) + start, length);
    }
}

} // namespace brlg

#include "StereoCombFilter.h"
#include "CutoffModulation.h"
#include "ParameterIds.h"
#include <cmath>

namespace brlg
{

namespace
{
// The audible band the delay is tuned over; the lines hold one period of the
// lowest cutoff plus 1 %.
constexpr float minCutoff = 20.0f;
constexpr float maxCutoff = 20000.0f;
// 40 ms cutoff glide, the constant as the single-precision 0.04f
constexpr double rampSeconds = 0.039999999105930328;

int signForType (int code) noexcept { return code == FilterType::combMinus ? -1 : 1; }

float modulationAt (const juce::AudioBuffer<float>* buffer, int channel, int i) noexcept
{
    if (buffer == nullptr || channel >= buffer->getNumChannels() || i >= buffer->getNumSamples())
        return 0.0f;
    return buffer->getSample (channel, i);
}
} // namespace

StereoCombFilter::~StereoCombFilter()
{
    if (listenedTree.isValid())
        listenedTree.removeListener (&typeListener);
}

void StereoCombFilter::attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& filterTree, const juce::String& number)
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
        if (property == typeKey)
            setType (static_cast<int> (tree.getProperty (property)));
    };
    listenedTree.addListener (&typeListener);
}

void StereoCombFilter::setType (int code) noexcept
{
    type.store (code, std::memory_order_relaxed);
    sign.store (signForType (code), std::memory_order_relaxed);
}

void StereoCombFilter::setModulationBuffers (juce::AudioBuffer<float>* frequencyBuffer, juce::AudioBuffer<float>* resonanceBuffer)
{
    frequencyModulation = frequencyBuffer;
    resonanceModulation = resonanceBuffer;
}

void StereoCombFilter::prepare (float rate)
{
    sampleRate = rate;
    // one period of 20 Hz plus 1 %, in single precision and truncated
    const float length = rate / minCutoff * 1.01f;
    delayLength = length > 0.0f ? static_cast<size_t> (length) : 0;
    for (auto& line : delayLines)
        std::vector<float> (delayLength, 0.0f).swap (line);
    // the new lines are empty, so any position in them is as good as another
    // and 0 is always inside
    writePosition = 0;

    ramp.prepare (static_cast<int> (std::floor (static_cast<double> (rate) * rampSeconds)));
    rampNeedsStart = true;
}

void StereoCombFilter::reset()
{
    writePosition = 0;
    clearLines();
}

void StereoCombFilter::clearLines() noexcept
{
    for (auto& line : delayLines)
        std::fill (line.begin(), line.end(), 0.0f);
}

void StereoCombFilter::advanceWritePosition() noexcept
{
    if (++writePosition >= static_cast<int> (delayLength))
        writePosition = 0;
}

void StereoCombFilter::updateControl (int c, int i) noexcept
{
    float fc = ramp.getCurrent();
    const float m = modulationAt (frequencyModulation, c, i);
    if (m != 0.0f)
        fc = static_cast<float> (static_cast<double> (ramp.getCurrent()) * cutoffModulationRatio (m));
    fc = juce::jlimit (minCutoff, maxCutoff, fc);

    // One period of the cutoff, read from at least one sample back (below
    // that the read would reach the slot about to be overwritten, at rates
    // under the top cutoff) and at most the line's length.
    const float delayTime = 1.0f / fc;
    delaySamples[c] = juce::jlimit (1.0f, static_cast<float> (delayLength), delayTime * sampleRate);

    const float r = resonance->load (std::memory_order_relaxed) + modulationAt (resonanceModulation, c, i);
    // Beyond unity the loop would grow without bound; r outside 0..2 (from
    // modulation) drives the law far below -1.
    feedbackGain[c] = juce::jlimit (-1.0f, 1.0f, feedbackLaw (r));

    displayCutoff[c].store (fc, std::memory_order_relaxed);
    displayFeedback[c].store (r, std::memory_order_relaxed);
}

void StereoCombFilter::process (juce::dsp::AudioBlock<float>& block)
{
    // Before the first prepare the lines cannot hold an interpolated read.
    if (delayLength < 2 || block.getNumChannels() < 2 || frequency == nullptr)
        return;

    const int n = static_cast<int> (block.getNumSamples());
    const int length = static_cast<int> (delayLength);
    float* channels[2] { block.getChannelPointer (0), block.getChannelPointer (1) };
    float* lines[2] { delayLines[0].data(), delayLines[1].data() };
    const float recirculationSign = static_cast<float> (sign.load (std::memory_order_relaxed));

    if (rampNeedsStart)
    {
        ramp.startAt (frequency->load (std::memory_order_relaxed));
        rampNeedsStart = false;
    }

    // the delay and gain of the previous block are not carried over: the
    // first processed index of this block computes them
    bool controlDone = false;

    for (int i = 0; i < n; ++i)
    {
        if (enabled->load (std::memory_order_relaxed) < 0.5f)
            continue;

        ramp.setTarget (frequency->load (std::memory_order_relaxed));
        ramp.advance (1);

        const bool controlStep = i % controlInterval == 0 || ! controlDone;
        controlDone = true;

        for (int c = 0; c < 2; ++c)
        {
            if (controlStep)
                updateControl (c, i);

            float* line = lines[c];
            const float x = channels[c][i];

            // Interpolated read one delay back. The delay never exceeds the
            // line, so a single wrap brings both taps inside it.
            const float p = static_cast<float> (writePosition) - delaySamples[c];
            const float base = std::floor (p);
            const float frac = p - base;
            int i0 = static_cast<int> (base);
            if (i0 < 0)
                i0 += length;
            int i1 = i0 + 1;
            if (i1 >= length)
                i1 -= length;
            float d = line[i0] + (line[i1] - line[i0]) * frac;

            const float w = d * feedbackGain[c] * recirculationSign + x;
            if (std::isfinite (w))
            {
                line[writePosition] = w;
            }
            else
            {
                // A non-finite sample would recirculate forever: start over
                // from silence.
                clearLines();
                d = 0.0f;
            }

            channels[c][i] = (d + x) * 0.5f;
        }

        advanceWritePosition();
    }
}

} // namespace brlg

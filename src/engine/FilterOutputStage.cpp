#include "FilterOutputStage.h"
#include "ParameterIds.h"

#include <cmath>

namespace brlg
{

namespace
{
// Modulation of one channel over a block, or null when the buffer cannot
// cover it (the stage then runs unmodulated).
const float* modulationChannel (const juce::AudioBuffer<float>* buffer, int channel, int numSamples) noexcept
{
    if (buffer == nullptr || channel >= buffer->getNumChannels() || buffer->getNumSamples() < numSamples)
        return nullptr;
    return buffer->getReadPointer (channel);
}

// Drives one channel of a control step with a fixed amount d: d >= 1 is
// fully saturated, 0.01 < d < 1 a blend of d parts saturated and (1 - d)
// parts dry (summed in double), and anything less leaves the samples alone.
// The choice is made once per step, so each loop is branch-free.
void driveSamples (float* x, int numSamples, float d) noexcept
{
    if (d >= 1.0f)
    {
        const float k = 3.5f * d;
        for (int i = 0; i < numSamples; ++i)
            x[i] = fastTanh (k * x[i]);
    }
    else if (d > 0.01f)
    {
        const double dd = d;
        const double dry = 1.0 - dd;
        for (int i = 0; i < numSamples; ++i)
            x[i] = static_cast<float> (dd * static_cast<double> (fastTanh (3.5f * x[i])) + dry * static_cast<double> (x[i]));
    }
}
} // namespace

void FilterOutputStage::attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number)
{
    drive = parameters.getRawParameterValue (ids::filter (number, "_drive"));
    volume = parameters.getRawParameterValue (ids::filter (number, "_vol"));
    pan = parameters.getRawParameterValue (ids::filter (number, "_pan"));
    enabled = parameters.getRawParameterValue (ids::filter (number, "_enabled"));
}

void FilterOutputStage::setModulationBuffers (juce::AudioBuffer<float>* driveBuffer, juce::AudioBuffer<float>* volumeBuffer,
                                              juce::AudioBuffer<float>* panBuffer)
{
    driveModulation = driveBuffer;
    volumeModulation = volumeBuffer;
    panModulation = panBuffer;
}

void FilterOutputStage::process (juce::dsp::AudioBlock<float>& block)
{
    if (drive == nullptr || volume == nullptr || pan == nullptr || enabled == nullptr || block.getNumChannels() < 2)
        return;

    const auto numSamples = static_cast<int> (block.getNumSamples());
    float* left = block.getChannelPointer (0);
    float* right = block.getChannelPointer (1);

    const float* driveMod[2] { modulationChannel (driveModulation, 0, numSamples),
                               modulationChannel (driveModulation, 1, numSamples) };
    const float* volumeMod[2] { modulationChannel (volumeModulation, 0, numSamples),
                                modulationChannel (volumeModulation, 1, numSamples) };
    // pan follows channel 0 of its modulation only: one position for both sides
    const float* panMod = modulationChannel (panModulation, 0, numSamples);

    // Modulation and parameters are read once per control interval. A
    // parameter moved from another thread therefore lands at the next step
    // boundary, at most 32 samples (0.7 ms at 44.1 kHz) later.
    for (int c = 0; c < numSamples; c += controlInterval)
    {
        const int length = juce::jmin (numSamples - c, controlInterval);
        float* l = left + c;
        float* r = right + c;

        // drive, floored at 0 but open above 1 so modulation can push it harder
        const float driveValue = drive->load (std::memory_order_relaxed);
        const float dL = std::fmax (driveValue + (driveMod[0] != nullptr ? driveMod[0][c] : 0.0f), 0.0f);
        const float dR = std::fmax (driveValue + (driveMod[1] != nullptr ? driveMod[1][c] : 0.0f), 0.0f);
        displayDrive[0].store (dL, std::memory_order_relaxed);
        displayDrive[1].store (dR, std::memory_order_relaxed);

        if (enabled->load (std::memory_order_relaxed) != 0.0f)
        {
            driveSamples (l, length, dL);
            driveSamples (r, length, dR);
        }

        // Cross-feed pan: the side panned away from is moved into the other
        // one instead of only being attenuated, so nothing is lost at the ends.
        const float panModulationValue = panMod != nullptr ? 2.0f * panMod[c] : 0.0f;
        const float p = std::fmin (std::fmax (pan->load (std::memory_order_relaxed) + panModulationValue, -1.0f), 1.0f);
        displayPan.store (p, std::memory_order_relaxed);
        if (p > 0.0f)
        {
            const float keep = 1.0f - p;
            for (int i = 0; i < length; ++i)
            {
                r[i] = r[i] + p * l[i];
                l[i] = l[i] * keep;
            }
        }
        else if (p < 0.0f)
        {
            const float keep = 1.0f + p;
            for (int i = 0; i < length; ++i)
            {
                const float oldR = r[i];
                r[i] = oldR * keep;
                l[i] = l[i] - p * oldR;
            }
        }

        // Volume: one unit of modulation spans the parameter's 70 dB range;
        // -55 dB and below is silence.
        const float volumeValue = volume->load (std::memory_order_relaxed);
        float* out[2] { l, r };
        for (int k = 0; k < 2; ++k)
        {
            const float v = volumeValue + (volumeMod[k] != nullptr ? 70.0f * volumeMod[k][c] : 0.0f);
            if (v != lastVolumeDb[k])
            {
                lastVolumeDb[k] = v;
                gain[k] = v > -55.0f ? std::pow (10.0f, 0.05f * v) : 0.0f;
                displayVolumeDb[k].store (v, std::memory_order_relaxed);
            }
            const float g = gain[k];
            for (int i = 0; i < length; ++i)
                out[k][i] = out[k][i] * g;
        }
    }
}

} // namespace brlg

#include "FilterOutputStage.h"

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

float driveSample (float x, float d) noexcept
{
    if (d >= 1.0f)
        return fastTanh (3.5f * d * x);
    if (d > 0.01f)
    {
        // d parts saturated, (1 - d) parts dry
        const double dd = d;
        return static_cast<float> (dd * static_cast<double> (fastTanh (3.5f * x)) + (1.0 - dd) * static_cast<double> (x));
    }
    return x;
}
} // namespace

void FilterOutputStage::attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& number)
{
    drive = parameters.getRawParameterValue ("fil" + number + "_drive");
    volume = parameters.getRawParameterValue ("fil" + number + "_vol");
    pan = parameters.getRawParameterValue ("fil" + number + "_pan");
    enabled = parameters.getRawParameterValue ("fil" + number + "_enabled");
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

    // modulation is read once per control interval, parameters every sample
    for (int c = 0; c < numSamples; c += controlInterval)
    {
        const float driveModL = driveMod[0] != nullptr ? driveMod[0][c] : 0.0f;
        const float driveModR = driveMod[1] != nullptr ? driveMod[1][c] : 0.0f;
        const float panModulationValue = panMod != nullptr ? 2.0f * panMod[c] : 0.0f;
        const float volumeModulationDb[2] { volumeMod[0] != nullptr ? 70.0f * volumeMod[0][c] : 0.0f,
                                            volumeMod[1] != nullptr ? 70.0f * volumeMod[1][c] : 0.0f };
        const int end = juce::jmin (numSamples, c + controlInterval);

        for (int i = c; i < end; ++i)
        {
            // drive, floored at 0 but open above 1 so modulation can push it harder
            const float driveValue = drive->load (std::memory_order_relaxed);
            const float dL = std::fmax (driveValue + driveModL, 0.0f);
            const float dR = std::fmax (driveValue + driveModR, 0.0f);
            displayDrive[0].store (dL, std::memory_order_relaxed);
            displayDrive[1].store (dR, std::memory_order_relaxed);

            float l = left[i];
            float r = right[i];
            if (enabled->load (std::memory_order_relaxed) != 0.0f)
            {
                l = driveSample (l, dL);
                r = driveSample (r, dR);
            }

            // Cross-feed pan: the side panned away from is moved into the other
            // one instead of only being attenuated, so nothing is lost at the ends.
            const float p = std::fmin (std::fmax (pan->load (std::memory_order_relaxed) + panModulationValue, -1.0f), 1.0f);
            displayPan.store (p, std::memory_order_relaxed);
            if (p > 0.0f)
            {
                r = r + p * l;
                l = l * (1.0f - p);
            }
            else if (p < 0.0f)
            {
                const float oldR = r;
                r = r * (1.0f + p);
                l = l - p * oldR;
            }

            // Volume: one unit of modulation spans the parameter's 70 dB range;
            // -55 dB and below is silence.
            const float volumeValue = volume->load (std::memory_order_relaxed);
            const float panned[2] { l, r };
            float* out[2] { left, right };
            for (int k = 0; k < 2; ++k)
            {
                const float v = volumeValue + volumeModulationDb[k];
                if (v != lastVolumeDb[k])
                {
                    lastVolumeDb[k] = v;
                    gain[k] = v > -55.0f ? std::pow (10.0f, 0.05f * v) : 0.0f;
                    displayVolumeDb[k].store (v, std::memory_order_relaxed);
                }
                out[k][i] = panned[k] * gain[k];
            }
        }
    }
}

} // namespace brlg

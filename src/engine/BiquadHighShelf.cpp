/*
 * Designs the high-shelf coefficients from Q, frequency and gain, and hands each new design to a
 * linked twin so both channels match.
 */
#include "BiquadHighShelf.h"
#include <cmath>

namespace brlg
{

void BiquadHighShelf::setSampleRate (float rate)
{
    BiquadFilter::setSampleRate (rate);
    // Only a sending shelf recomputes here; its receiver gets the design through copyCoefficients.
    if (linked != nullptr)
        computeCoefficients();
}

void BiquadHighShelf::setParameters (float q, float hz, float db)
{
    Q = q;
    frequency = hz;
    gainDb = db;
    computeCoefficients();
}

void BiquadHighShelf::computeCoefficients() noexcept
{
    constexpr float twoPi = 6.2831853f;
    // no design without a sample rate: the sections stay pass-throughs
    if (! (sampleRate > 0.0f))
        return;

    // A is the square root of the linear gain: -12 dB gives about 0.501.
    const float A = std::pow (10.0f, gainDb / 40.0f);
    const float w0 = twoPi * frequency / sampleRate;
    const float c = std::cos (w0);
    const float s = std::sin (w0);
    const float alpha = s / (2.0f * Q);
    const float k = 2.0f * std::sqrt (A) * alpha;

    // Dividing by a0 lets processSample treat a0 as 1.
    const float a0 = (A + 1.0f) - (A - 1.0f) * c + k;
    b0 = A * ((A + 1.0f) + (A - 1.0f) * c + k) / a0;
    b1 = -2.0f * A * ((A - 1.0f) + (A + 1.0f) * c) / a0;
    b2 = A * ((A + 1.0f) + (A - 1.0f) * c - k) / a0;
    a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * c) / a0;
    a2 = ((A + 1.0f) - (A - 1.0f) * c - k) / a0;

    if (linked != nullptr)
        linked->copyCoefficients (*this);
}

} // namespace brlg

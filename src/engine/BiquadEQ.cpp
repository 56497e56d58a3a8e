#include "BiquadEQ.h"
#include <algorithm>
#include <cmath>

namespace brlg
{

void BiquadEQ::setSampleRate (float rate)
{
    BiquadFilter::setSampleRate (rate);
    computeCoefficients();
}

void BiquadEQ::setFrequency (float hz)
{
    frequency = hz;
    computeCoefficients();
}

void BiquadEQ::copyCoefficients (const BiquadEQ& other) noexcept
{
    BiquadFilter::copyCoefficients (other);
    svfA1 = other.svfA1;
    svfA2 = other.svfA2;
    svfA3 = other.svfA3;
    svfM1 = other.svfM1;
}

void BiquadEQ::computeCoefficients() noexcept
{
    constexpr double pi = 3.141592653589793;
    if (! (sampleRate > 0.0f))
        return;

    // Kept just below Nyquist, where the prewarped integrator gain tan (w0 / 2)
    // would turn over; only reachable at very low sample rates.
    const double hz = std::min (static_cast<double> (frequency), 0.49 * static_cast<double> (sampleRate));
    const double w0 = 2.0 * pi * hz * static_cast<double> (inverseSampleRate);
    // A is the square root of the linear gain at the centre, where the
    // section's magnitude is exactly A^2.
    const float A = std::pow (10.0f, gainDb / 40.0f);
    const float alpha = static_cast<float> (std::sin (w0) / (2.0 * static_cast<double> (Q)));
    const float a0 = 1.0f + alpha / A;
    const double cosW0 = std::cos (w0);

    b0 = (1.0 + static_cast<double> (alpha) * A) / a0;
    b1 = -2.0 * cosW0 / a0;
    b2 = (1.0 - static_cast<double> (alpha) * A) / a0;
    a1 = b1;
    a2 = (1.0 - static_cast<double> (alpha) / A) / a0;

    // The same bell in state-variable form: damping k = 1 / (Q A) for the
    // poles, and the band-pass added with k (A^2 - 1) lifts the centre to A^2.
    const double g = std::tan (0.5 * w0);
    const double k = 1.0 / (static_cast<double> (Q) * A);
    svfA1 = 1.0 / (1.0 + g * (g + k));
    svfA2 = g * svfA1;
    svfA3 = g * svfA2;
    svfM1 = k * (static_cast<double> (A) * A - 1.0);
}

} // namespace brlg

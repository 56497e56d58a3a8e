/*
 * Stores the sample rate and its reciprocal, and copies another section's five coefficients
 * without touching this section's memory.
 */
#include "BiquadFilter.h"

namespace brlg
{

void BiquadFilter::setSampleRate (float rate)
{
    sampleRate = rate;
    inverseSampleRate = 1.0f / rate;
}

void BiquadFilter::copyCoefficients (const BiquadFilter& other) noexcept
{
    a1 = other.a1;
    a2 = other.a2;
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
}

} // namespace brlg

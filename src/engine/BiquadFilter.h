#pragma once

namespace brlg
{

// Second-order IIR section in direct form II, in double precision. The
// coefficients are normalised by a0; subclasses compute them from a design
// (peak, shelf) whenever their settings or the sample rate change.
class BiquadFilter
{
public:
    virtual ~BiquadFilter() = default;

    // w = x - a1 w1 - a2 w2; y = b0 w + b1 w1 + b2 w2
    virtual double processSample (double x) noexcept
    {
        const double w = x - a1 * w1 - a2 * w2;
        const double y = b0 * w + b1 * w1 + b2 * w2;
        w2 = w1;
        w1 = w;
        return y;
    }

    virtual void setSampleRate (float rate);

    // Clears the filter's memory; the coefficients stay.
    void reset() noexcept { w1 = w2 = 0.0; }

    // Takes over another section's coefficients, leaving this one's memory as
    // it is (used where several sections share one design).
    void copyCoefficients (const BiquadFilter& other) noexcept;

protected:
    // a pass-through until a design is computed
    double a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double w1 = 0.0, w2 = 0.0;
    float sampleRate = -1.0f;
    float inverseSampleRate = -1.0f;
};

} // namespace brlg

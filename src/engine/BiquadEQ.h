#pragma once

#include "BiquadFilter.h"

namespace brlg
{

// Peaking (bell) section after the Audio EQ Cookbook: a boost or cut of
// gainDb around the centre frequency, bandwidth set by Q. Only a frequency
// change recomputes the design, so a caller moving frequency, gain and Q
// together sets gain and Q first and the frequency last.
//
// The section runs the design as a trapezoidal state-variable filter rather
// than in direct form: the transfer function is the same bilinear bell, but
// the states are integrator memories, which stay bounded when the design is
// moved at audio rate. A direct-form section with these high-gain, narrow
// peaks pumps up without limit when its centre frequency is swept back and
// forth every few milliseconds. The direct-form coefficients are still
// computed and describe the section's response.
class BiquadEQ final : public BiquadFilter
{
public:
    double processSample (double x) noexcept override
    {
        // w1 and w2 hold the two integrators' memories
        const double v3 = x - w2;
        const double v1 = svfA1 * w1 + svfA2 * v3;
        const double v2 = w2 + svfA2 * w1 + svfA3 * v3;
        w1 = 2.0 * v1 - w1;
        w2 = 2.0 * v2 - w2;
        return x + svfM1 * v1;
    }

    void setSampleRate (float rate) override;

    void setFrequency (float hz);
    void setGainDb (float db) noexcept { gainDb = db; }
    void setQ (float q) noexcept { Q = q; }

    float getFrequency() const noexcept { return frequency; }
    float getGainDb() const noexcept { return gainDb; }
    float getQ() const noexcept { return Q; }

    void computeCoefficients() noexcept;

    // Takes over another bell's design (both forms), keeping this one's memory.
    void copyCoefficients (const BiquadEQ& other) noexcept;

    // runs the left and right sections of a stereo pair side by side
    friend class FormantFilter;

private:
    float Q = 1.0f;
    float frequency = 1.0f;
    float gainDb = 0.0f;
    // state-variable form: integrator gains and the band-pass mix
    double svfA1 = 1.0, svfA2 = 0.0, svfA3 = 0.0, svfM1 = 0.0;
};

} // namespace brlg

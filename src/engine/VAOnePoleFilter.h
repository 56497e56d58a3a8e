#pragma once

namespace brlg
{

// One stage of the ladder: a topology-preserving (trapezoidal) one-pole low
// pass. alpha is the integrator gain G = g / (1 + g) with g the prewarped
// cutoff, beta the stage's weight in the ladder's resonance feedback sum.
class VAOnePoleFilter
{
public:
    virtual ~VAOnePoleFilter();

    // One sample through the stage; returns the low-pass output.
    double process (double x) noexcept
    {
        const double v = (x - state) * alpha;
        const double lp = state + v;
        state = lp + v;
        return lp;
    }

    // The stage's share of the feedback the ladder needs before this
    // sample's update (the zero-delay feedback is solved in closed form).
    double getFeedbackOutput() const noexcept { return state * beta; }

    void reset() noexcept { state = 0.0; }

    double alpha = 1.0;
    double beta = 0.0;
    double state = 0.0;
};

} // namespace brlg

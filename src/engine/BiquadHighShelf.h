#pragma once

#include "BiquadFilter.h"

namespace brlg
{

// High-shelf section after the Audio EQ Cookbook. It can hand its design to a
// linked section (the other channel's twin), so a stereo pair computes the
// coefficients once and both sides stay identical.
class BiquadHighShelf final : public BiquadFilter
{
public:
    // Recomputes only when a linked section is set: an unlinked shelf is a
    // receiver and gets its coefficients from its partner.
    void setSampleRate (float rate) override;

    void setLinkedFilter (BiquadFilter* filter) noexcept { linked = filter; }
    void setParameters (float q, float hz, float db);

    void computeCoefficients() noexcept;

    // runs the left and right sections of a stereo pair side by side
    friend class FormantFilter;

private:
    BiquadFilter* linked = nullptr;
    float Q = 1.0f;
    float frequency = 1.0f;
    float gainDb = 0.0f;
};

} // namespace brlg

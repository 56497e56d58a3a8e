#pragma once

#include <juce_core/juce_core.h>

namespace brlg
{

// One drawn curve behind a spin lock. Placeholder until the curve model lands.
class MSEGCurveModel
{
public:
    juce::SpinLock& getLock() { return lock; }

private:
    juce::SpinLock lock;
};

} // namespace brlg

#pragma once

namespace brlg
{

// One corner of a drawn curve: x is the position in the cycle (0 to 1), y the
// output value (0 to 1).
struct MSEGPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace brlg

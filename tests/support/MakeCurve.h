#pragma once

#include "engine/MSEGCurve.h"
#include <vector>

// A curve from its points and one curvature per segment.
inline brlg::MSEGCurve makeCurve (std::vector<brlg::MSEGPoint> points, std::vector<float> curves)
{
    brlg::MSEGCurve c;
    c.points = std::move (points);
    c.curves = std::move (curves);
    return c;
}

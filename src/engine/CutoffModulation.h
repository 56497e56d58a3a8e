#pragma once

#include <cmath>

namespace brlg
{

// Frequency ratio for a cutoff modulation value m. One unit of modulation
// spans 128 semitones; the ratio 2^(e / 12) is exp(e * ln2 / 12), taken from
// a [4/4] Padé approximant of exp over the common range (|e| < 48 semitones,
// four octaves, where it is accurate to well below a cent) and from exp
// itself beyond.
inline double cutoffModulationRatio (float m)
{
    const double e = 128.0 * static_cast<double> (m);
    const double f = e * 0.05776226504;
    if (e > -48.0 && e < 48.0)
    {
        const double f2 = f * f;
        const double f3 = f2 * f;
        const double f4 = f3 * f;
        return (f4 + 20.0 * f3 + 180.0 * f2 + 840.0 * f + 1680.0)
             / (f4 - 20.0 * f3 + 180.0 * f2 - 840.0 * f + 1680.0);
    }
    return std::exp (f);
}

} // namespace brlg

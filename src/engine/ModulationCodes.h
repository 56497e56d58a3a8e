#pragma once

// Codes of the modulation sources and destinations. They are stored in the
// state document's "modulation" list, so their values never change.
namespace brlg
{

namespace ModSource
{
    constexpr int none = 50;
    constexpr int curve1 = 100, curve2 = 200, curve3 = 300, curve4 = 400;
    constexpr int stereo = 500;
}

namespace ModDest
{
    constexpr int none = 50;
    constexpr int dryWet = 1000;
    constexpr int filter1Freq = 2100, filter2Freq = 2200;
    constexpr int filter1Res = 2300, filter2Res = 2400;
    constexpr int filter1Drive = 2500, filter2Drive = 2600;
    constexpr int filter1Vol = 2700, filter2Vol = 2800;
    constexpr int filter1Pan = 2900, filter2Pan = 3000;
    constexpr int filter1Formant = 3010, filter2Formant = 3020;
    constexpr int curve1Rate = 3400, curve1Scale = 3600;
    constexpr int curve2Rate = 3700, curve2Scale = 3900;
    constexpr int curve3Rate = 4000, curve3Scale = 4200;
    constexpr int curve4Rate = 4300, curve4Scale = 4500;
}

} // namespace brlg

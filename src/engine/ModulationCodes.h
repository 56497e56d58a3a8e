#pragma once

#include <string>

// Codes of the modulation sources and destinations. They are stored in the
// state document's "modulation" list, so their values never change.
namespace brlg
{

namespace ModSource
{
    constexpr int none = 50;
    constexpr int curve1 = 100, curve2 = 200, curve3 = 300, curve4 = 400;
    constexpr int stereo = 500;
    // the source code of each curve, curve 1 first
    constexpr int curves[4] = { curve1, curve2, curve3, curve4 };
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

// Display name of a source code, as the knobs' menus show it.
inline std::string getModSourceName (int source)
{
    switch (source)
    {
        case ModSource::none: return "-";
        case ModSource::curve1: return "Curve 1";
        case ModSource::curve2: return "Curve 2";
        case ModSource::curve3: return "Curve 3";
        case ModSource::curve4: return "Curve 4";
        case ModSource::stereo: return "Stereo";
        default: return "Unknown ModSource";
    }
}

// Display name of a destination code, as the drag handles' menus show it.
inline std::string getModDestName (int destination)
{
    switch (destination)
    {
        case ModDest::none: return "-";
        case ModDest::dryWet: return "DryWet";
        case ModDest::filter1Freq: return "Filter 1 Freq";
        case ModDest::filter2Freq: return "Filter 2 Freq";
        case ModDest::filter1Res: return "Filter 1 Res";
        case ModDest::filter2Res: return "Filter 2 Res";
        case ModDest::filter1Drive: return "Filter 1 Drive";
        case ModDest::filter2Drive: return "Filter 2 Drive";
        case ModDest::filter1Vol: return "Filter 1 Vol";
        case ModDest::filter2Vol: return "Filter 2 Vol";
        case ModDest::filter1Pan: return "Filter 1 Pan";
        case ModDest::filter2Pan: return "Filter 2 Pan";
        case ModDest::filter1Formant: return "Filter 1 Formant";
        case ModDest::filter2Formant: return "Filter 2 Formant";
        case ModDest::curve1Rate: return "MSEG 1 Rate";
        case ModDest::curve1Scale: return "MSEG 1 Scale";
        case ModDest::curve2Rate: return "MSEG 2 Rate";
        case ModDest::curve2Scale: return "MSEG 2 Scale";
        case ModDest::curve3Rate: return "MSEG 3 Rate";
        case ModDest::curve3Scale: return "MSEG 3 Scale";
        case ModDest::curve4Rate: return "MSEG 4 Rate";
        case ModDest::curve4Scale: return "MSEG 4 Scale";
        default: return "Unknown ModDest";
    }
}

} // namespace brlg

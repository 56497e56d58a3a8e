#pragma once

// Integer codes of the non-automated settings. They are stored as they are in
// the state tree and in every preset, so their values never change.
namespace brlg
{

namespace FilterType
{
    constexpr int lowPass24 = 10, lowPass18 = 20, lowPass12 = 30, lowPass6 = 40;
    constexpr int bandPass12 = 50, bandPass12_6 = 60, bandPass6_12 = 70, bandPass6 = 80;
    constexpr int highPass24 = 90, highPass18 = 100, highPass12 = 110, highPass6 = 120;
    constexpr int notchA = 130, notchB = 140;
    constexpr int allPass4 = 150, allPass3 = 160, allPass2 = 170, allPass1 = 180;
    constexpr int formant = 200, combPlus = 220, combMinus = 230;
}

namespace RoutingMode
{
    constexpr int parallel = 1, serial = 2;
}

namespace RunMode
{
    constexpr int syncToTrack = 10, freeRunning = 20, keyTrig = 30, keyTrigLegato = 40,
                  keyGate = 50, keyOneShot = 60;
}

namespace TimeMode
{
    constexpr int hertz = 10, beat = 20, beatTwoThirds = 30, triplet = 40;
}

namespace Polarity
{
    constexpr int bipolar = 1, unipolar = 2;
}

} // namespace brlg

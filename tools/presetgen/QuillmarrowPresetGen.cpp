// Writes the factory presets. Each sound is set up on a real processor
// (parameters, settings, curves, modulation assignments) and saved through
// the processor's own state writer, one JSON file per preset, into the folder
// given on the command line (resources/presets). The files are the editable
// source of the presets; run this only to regenerate them after a change here.
//
//   quillmarrow_presetgen <output folder>

#include "engine/BrushMode.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace brlg;

// ---------------------------------------------------------------------------
// Curves. A curve is one cycle; points run from x = 0 to x = 1 with y in 0..1,
// each segment bent by its curvature (positive: stays low and rises late;
// negative: moves early then flattens, the shape of a pluck's decay).

struct Curve
{
    struct Point { float x, y, curvature; };
    std::vector<Point> points;
    float phaseLeft = 0.0f, phaseRight = 0.0f;

    Curve& add (float x, float y, float curvature = 0.0f)
    {
        points.push_back ({ x, y, curvature });
        return *this;
    }

    Curve& stereo (float left, float right)
    {
        phaseLeft = left;
        phaseRight = right;
        return *this;
    }

    nlohmann::json toJson() const
    {
        nlohmann::json j;
        j["points"] = nlohmann::json::array();
        j["curves"] = nlohmann::json::array();
        for (size_t i = 0; i < points.size(); ++i)
        {
            j["points"].push_back ({ { "x", points[i].x }, { "y", points[i].y } });
            if (i + 1 < points.size())
                j["curves"].push_back ({ { "curve", points[i].curvature } });
        }
        j["phase_left"] = phaseLeft;
        j["phase_right"] = phaseRight;
        return j;
    }
};

// a straight or bent line from one level to another over the whole cycle
Curve ramp (float from, float to, float curvature = 0.0f)
{
    return Curve().add (0.0f, from, curvature).add (1.0f, to);
}

// up and back down once per cycle, softly rounded at the top
Curve swell (float bend = -0.3f)
{
    return Curve().add (0.0f, 0.0f, bend).add (0.5f, 1.0f, -bend).add (1.0f, 0.0f);
}

Curve triangle()
{
    return Curve().add (0.0f, 0.0f).add (0.5f, 1.0f).add (1.0f, 0.0f);
}

// a sine-like wave: cycles full periods, built from quarter-period segments
// bent towards the sine's shape
Curve wave (int cycles = 1)
{
    Curve c;
    const float quarter = 0.25f / static_cast<float> (cycles);
    for (int k = 0; k < 4 * cycles; ++k)
    {
        const float x = static_cast<float> (k) * quarter;
        switch (k % 4)
        {
            case 0: c.add (x, 0.5f, -0.15f); break;  // rising through the middle, slowing at the top
            case 1: c.add (x, 1.0f, 0.15f); break;   // falling from the top, slowly first
            case 2: c.add (x, 0.5f, -0.15f); break;
            default: c.add (x, 0.0f, 0.15f); break;
        }
    }
    return c.add (1.0f, 0.5f);
}

// held levels, one per step, with vertical edges between them
Curve steps (const std::vector<float>& levels)
{
    Curve c;
    const auto n = static_cast<float> (levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
    {
        c.add (static_cast<float> (i) / n, levels[i]);
        c.add (static_cast<float> (i + 1) / n, levels[i]);
    }
    return c;
}

// one decaying pluck per step, its height the step's accent (0: silent step);
// bend < 0 makes the decay fast at first, like a plucked string
Curve plucks (const std::vector<float>& accents, float bend = -0.5f)
{
    Curve c;
    const auto n = static_cast<float> (accents.size());
    for (size_t i = 0; i < accents.size(); ++i)
    {
        const float start = static_cast<float> (i) / n;
        const float end = static_cast<float> (i + 1) / n;
        if (accents[i] > 0.0f)
            c.add (start, accents[i], bend).add (end, 0.0f);
        else
            c.add (start, 0.0f).add (end, 0.0f);
    }
    return c;
}

// one note per cycle: a rise over attack, a bent decay to nothing at release
// and rest until the cycle ends
Curve note (float attack, float release, float bend)
{
    return Curve().add (0.0f, 0.0f, -0.7f).add (attack, 1.0f, bend).add (release, 0.0f).add (1.0f, 0.0f);
}

// a gate per step: 'x' full, 'o' a lighter hit, '.' off; each hit holds for
// length of its step and then closes
Curve gate (const std::string& pattern, float length = 0.7f)
{
    Curve c;
    const auto n = static_cast<float> (pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const float start = static_cast<float> (i) / n;
        const float end = static_cast<float> (i + 1) / n;
        const float level = pattern[i] == 'x' ? 1.0f : pattern[i] == 'o' ? 0.6f : 0.0f;
        if (level > 0.0f && length >= 1.0f)
        {
            c.add (start, level).add (end, level);
        }
        else if (level > 0.0f)
        {
            const float close = start + length * (end - start);
            c.add (start, level).add (close, level).add (close, 0.0f).add (end, 0.0f);
        }
        else
        {
            c.add (start, 0.0f).add (end, 0.0f);
        }
    }
    return c;
}

// the inverse of a gate: 1 where the gate is closed, for volume cuts
Curve cuts (const std::string& pattern, float length = 0.7f)
{
    auto c = gate (pattern, length);
    for (auto& p : c.points)
        p.y = 1.0f - p.y;
    return c;
}

// ---------------------------------------------------------------------------
// Presets

struct CurveSetup
{
    int number = 1;               // 1..4
    Curve curve;
    std::vector<std::pair<const char*, double>> params;  // suffix ("_beat") -> value
    std::vector<std::pair<const char*, int>> settings;   // suffix ("_timemode") -> code
};

struct Modulation
{
    int source, destination;
    float amount;
};

struct Preset
{
    const char* name;
    const char* comment;
    const char* author;
    const char* date;
    std::vector<std::pair<const char*, double>> params;
    int routing = RoutingMode::serial;
    int fil1Type = FilterType::lowPass24, fil2Type = FilterType::highPass24;
    std::vector<CurveSetup> curves;
    std::vector<Modulation> modulations;
};

const char* const maker = "TheBrasslodge";
const char* const ines = "Ines Varga";
const char* const tomas = "Tomas Hult";
const char* const kaori = "Kaori Brandt";

// beat indices (quarter notes per cycle): 1:64 2:32 3:16 5:8 7:4 9:2 11:1 12:3/4 (a dotted eighth) 13:1/2 15:1/4;
// every curve here runs in the BEAT time mode, whose lengths the side bar shows
// cutoff modulation: 128 semitones per unit (0.09375 = one octave)
// volume modulation: 70 dB per unit; pan modulation: 2 per unit
std::vector<Preset> makePresets()
{
    namespace src = ModSource;
    namespace dst = ModDest;
    namespace ft = FilterType;
    const int bipolar = Polarity::bipolar;
    const int squareBrush = BrushMode::square, pulseBrush = BrushMode::pulse, sawBrush = BrushMode::sawTooth;

    std::vector<Preset> presets;

    // Snare-like triplet figures across the bar, plucking a resonant low pass
    // and the level; a four-bar wave sways the image.
    presets.push_back ({ "Bolero", "", maker, "2022-08-03 10:12",
        { { "fil1_freq", 2500.0 }, { "fil1_res", 0.55 }, { "fil1_vol", -2.25 }, { "fil1_drive", 0.3 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, plucks ({ 1.0f, 0, 0, 0.55f, 0.6f, 0.65f, 0.9f, 0, 0, 0.55f, 0.6f, 0.65f,
                         0.9f, 0, 0, 0.6f, 0, 0, 0.9f, 0, 0, 0.55f, 0.6f, 0.7f }, -0.45f),
            { { "_beat", 7 }, { "_grid_x", 24 }, { "_smooth", 3 } }, {} },
          { 2, wave(), { { "_beat", 3 }, { "_smooth", 20 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.3f }, { src::curve1, dst::filter1Vol, 0.1f },
          { src::curve2, dst::filter1Pan, 0.15f } } });

    // Sample-and-hold bleeps: a resonant low pass jumps between random steps
    // that are redrawn every half bar, panned by a second random sequence.
    presets.push_back ({ "Computations", "", ines, "2022-08-09 16:40",
        { { "fil1_freq", 2000.0 }, { "fil1_res", 0.35 }, { "fil1_vol", -2.5 }, { "mseg1_rand", 1.0 },
          { "mseg2_rand", 1.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, steps ({ 0.2f, 0.8f, 0.5f, 0.95f, 0.1f, 0.6f, 0.35f, 0.7f, 0.25f, 0.9f, 0.45f, 0.05f, 0.75f, 0.3f, 0.6f, 1.0f }),
            { { "_beat", 9 }, { "_grid_x", 16 }, { "_grid_y", 8 }, { "_smooth", 4 } }, { { "_brush", squareBrush } } },
          { 2, steps ({ 0.5f, 0.1f, 0.9f, 0.3f, 0.7f, 0.0f, 1.0f, 0.4f }),
            { { "_beat", 7 }, { "_grid_x", 8 }, { "_grid_y", 4 }, { "_smooth", 8 } },
            { { "_bi", bipolar }, { "_brush", squareBrush } } },
          { 3, gate ("x", 0.5f), { { "_beat", 15 }, { "_smooth", 12 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.34f }, { src::curve2, dst::filter1Pan, 0.18f },
          { src::curve3, dst::filter1Vol, 0.08f } } });

    // One deep pluck of the filter every dotted eighth, crossing the bar line
    // against the beat; the resonance swells over two bars.
    presets.push_back ({ "Dotted Madness", "dotted 8 note vibe with big filter modulation", maker, "2022-08-04 11:25",
        { { "fil1_freq", 550.0 }, { "fil1_res", 0.45 }, { "fil1_drive", 0.35 }, { "fil1_vol", 1.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, ramp (1.0f, 0.0f, -0.45f), { { "_beat", 12 }, { "_smooth", 2 } }, {} },
          { 2, swell(), { { "_beat", 5 }, { "_smooth", 30 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.45f }, { src::curve2, dst::filter1Res, 0.2f },
          { src::stereo, dst::filter1Freq, 0.03f } } });

    // Very slow, smooth wandering of the tone and the stereo image: a
    // sixteen-bar drift of the low pass, an eight-bar pan wave and a
    // four-bar breath of the high pass through the very bottom.
    presets.push_back ({ "Drifting", "", tomas, "2022-08-11 21:03",
        { { "fil1_freq", 1500.0 }, { "fil1_res", 0.2 }, { "fil1_vol", 0.5 }, { "dry_wet", 0.75 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, Curve().add (0.0f, 0.3f, -0.2f).add (0.2f, 0.75f, 0.2f).add (0.45f, 0.4f, -0.3f).add (0.65f, 0.9f, 0.25f)
                      .add (0.85f, 0.2f, -0.1f).add (1.0f, 0.3f),
            { { "_beat", 1 }, { "_smooth", 40 } }, {} },
          { 2, wave().stereo (0.0f, 0.25f), { { "_beat", 2 }, { "_smooth", 40 } }, { { "_bi", bipolar } } },
          { 3, swell (-0.4f), { { "_beat", 3 }, { "_smooth", 40 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.25f }, { src::curve2, dst::filter1Pan, 0.2f },
          { src::curve3, dst::filter2Freq, 0.15f } } });

    // Vowels that moan slowly through the formant filter into a singing,
    // resonant low pass that glides on its own two-bar phrase.
    presets.push_back ({ "Ethereal Whale Song", "Put a delay after this!", kaori, "2022-08-12 23:48",
        { { "fil1_formant", 0.1 }, { "fil1_drive", 0.2 }, { "fil2_freq", 2000.0 }, { "fil2_res", 0.6 },
          { "fil2_vol", 8.5 } },
        RoutingMode::serial, ft::formant, ft::lowPass24,
        { { 1, Curve().add (0.0f, 0.0f, -0.3f).add (0.35f, 0.85f, 0.2f).add (0.55f, 0.6f, -0.2f).add (0.75f, 1.0f, 0.4f)
                      .add (1.0f, 0.0f),
            { { "_beat", 3 }, { "_smooth", 70 } }, {} },
          { 2, Curve().add (0.0f, 0.2f, -0.5f).add (0.3f, 0.9f, 0.3f).add (0.6f, 0.5f, -0.4f).add (0.8f, 0.75f, 0.5f)
                      .add (1.0f, 0.2f).stereo (0.0f, 0.15f),
            { { "_beat", 5 }, { "_smooth", 70 } }, {} },
          { 3, wave(), { { "_beat", 2 }, { "_smooth", 50 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Formant, 0.8f }, { src::curve2, dst::filter2Freq, 0.3f },
          { src::curve3, dst::filter2Pan, 0.3f } } });

    // Euclidean rhythms: five hits in eight gate the level, three in eight
    // pluck the filter, and a two-bar triangle moves the image.
    presets.push_back ({ "Eurhythmic", "", ines, "2022-08-16 14:20",
        { { "fil1_freq", 6000.0 }, { "fil1_res", 0.45 }, { "fil1_vol", -31.05 }, { "fil2_vol", 5.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, gate ("x.xx.xx.", 0.8f), { { "_beat", 7 }, { "_smooth", 8 } }, {} },
          { 2, plucks ({ 1.0f, 0, 0, 0.8f, 0, 0, 0.9f, 0 }, -0.4f), { { "_beat", 7 } }, {} },
          { 3, triangle(), { { "_beat", 5 }, { "_smooth", 20 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Vol, 0.4286f }, { src::curve2, dst::filter1Freq, 0.3f },
          { src::curve3, dst::filter1Pan, 0.15f } } });

    // A hollow, ghostly comb whose pitch wanders at random every four bars,
    // under a low pass that breathes deeply over two bars, the left and the
    // right channel half a breath apart; the right comb is tuned a little
    // apart.
    presets.push_back ({ "Haunted Mansion", "", tomas, "2022-08-18 02:13",
        { { "fil1_freq", 220.0 }, { "fil1_res", 0.78 }, { "fil1_vol", -0.5 }, { "fil2_freq", 800.0 },
          { "fil2_res", 0.3 }, { "mseg1_rand", 1.0 }, { "dry_wet", 0.9 } },
        RoutingMode::serial, ft::combMinus, ft::lowPass24,
        { { 1, Curve().add (0.0f, 0.5f, -0.2f).add (0.25f, 0.8f, 0.1f).add (0.5f, 0.3f, -0.3f).add (0.75f, 0.6f).add (1.0f, 0.4f),
            { { "_beat", 3 }, { "_smooth", 25 }, { "_grid_x", 4 }, { "_grid_y", 4 } }, {} },
          { 2, wave().stereo (0.0f, 0.5f), { { "_beat", 5 }, { "_smooth", 30 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.35f }, { src::curve2, dst::filter2Freq, 0.35f },
          { src::stereo, dst::filter1Freq, 0.02f } } });

    // Filter, volume and pan grooves in sixteenths over half a bar.
    presets.push_back ({ "Instant Groove", "Quickly add filter, volume and panning groove to any sound!", maker,
        "2022-08-05 09:30",
        { { "fil1_freq", 2000.0 }, { "fil1_res", 0.45 }, { "fil1_drive", 0.35 }, { "fil1_vol", -6.4 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, plucks ({ 1.0f, 0.4f, 0.7f, 0.4f, 1.0f, 0.4f, 0.7f, 0.5f }, -0.4f), { { "_beat", 9 } }, {} },
          { 2, gate ("x.xxx.xx", 0.75f), { { "_beat", 9 }, { "_smooth", 8 } }, {} },
          { 3, steps ({ 0.5f, 0.2f, 0.5f, 0.8f, 0.5f, 0.3f, 0.5f, 0.7f }), { { "_beat", 7 }, { "_smooth", 10 } },
            { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.3f }, { src::curve2, dst::filter1Vol, 0.1f },
          { src::curve3, dst::filter1Pan, 0.15f } } });

    // A ringing comb played like a melody: sixteen steps set its pitch in
    // semitones over two octaves, gliding from note to note; a low pass in
    // front plucks every sixteenth into it.
    presets.push_back ({ "Metallic Sequence", "", kaori, "2022-08-19 18:55",
        { { "fil1_freq", 900.0 }, { "fil1_res", 0.45 }, { "fil2_freq", 440.0 }, { "fil2_res", 0.65 },
          { "fil2_vol", 5.4 }, { "dry_wet", 0.9 } },
        RoutingMode::serial, ft::lowPass24, ft::combPlus,
        { { 1, steps ({ 0 / 24.0f, 12 / 24.0f, 7 / 24.0f, 3 / 24.0f, 0 / 24.0f, 15 / 24.0f, 10 / 24.0f, 7 / 24.0f,
                        0 / 24.0f, 12 / 24.0f, 5 / 24.0f, 3 / 24.0f, 19 / 24.0f, 12 / 24.0f, 7 / 24.0f, 10 / 24.0f }),
            { { "_beat", 7 }, { "_grid_x", 16 }, { "_grid_y", 24 }, { "_smooth", 40 } }, {} },
          { 2, note (0.1f, 0.75f, -0.35f), { { "_beat", 15 }, { "_smooth", 2 } }, {} } },
        { { src::curve1, dst::filter2Freq, 0.1875f }, { src::curve2, dst::filter1Freq, 0.25f } } });

    // Two filters side by side, their levels crossfading over two bars while
    // a slower wave moves them in opposite directions.
    presets.push_back ({ "Modulation Crossfade", "", ines, "2022-08-22 12:05",
        { { "fil1_freq", 1000.0 }, { "fil1_vol", -24.0 }, { "fil2_freq", 80.0 }, { "fil2_vol", -3.0 } },
        RoutingMode::parallel, ft::lowPass24, ft::highPass24,
        { { 1, triangle(), { { "_beat", 5 }, { "_smooth", 10 } }, {} },
          { 2, wave(), { { "_beat", 3 }, { "_smooth", 20 } }, {} } },
        { { src::curve1, dst::filter1Vol, 0.3f }, { src::curve1, dst::filter2Vol, -0.3f },
          { src::curve2, dst::filter1Freq, 0.15f }, { src::curve2, dst::filter2Freq, -0.15f } } });

    // Grit: random saw teeth push drive and cutoff, random steps kick the
    // high pass around.
    presets.push_back ({ "Noisy Intentions", "", tomas, "2022-08-24 19:37",
        { { "fil1_freq", 1500.0 }, { "fil1_res", 0.35 }, { "fil1_drive", 0.6 }, { "fil1_vol", -4.25 },
          { "fil2_freq", 30.0 }, { "mseg1_rand", 1.0 }, { "mseg2_rand", 1.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, Curve().add (0.0f, 1.0f).add (0.25f, 0.2f).add (0.25f, 0.8f).add (0.5f, 0.0f).add (0.5f, 0.6f).add (0.75f, 0.1f)
                      .add (0.75f, 1.0f).add (1.0f, 0.3f),
            { { "_beat", 7 }, { "_grid_x", 8 }, { "_grid_y", 6 }, { "_smooth", 2 } }, { { "_brush", sawBrush } } },
          { 2, steps ({ 0.1f, 0.6f, 0.3f, 0.9f, 0.0f, 0.5f, 0.2f, 0.7f }),
            { { "_beat", 9 }, { "_grid_x", 16 }, { "_smooth", 6 } }, { { "_brush", squareBrush } } } },
        { { src::curve1, dst::filter1Drive, 0.4f }, { src::curve1, dst::filter1Freq, 0.25f },
          { src::curve2, dst::filter2Freq, 0.17f } } });

    // A sharp filter and drive spike on every offbeat eighth.
    presets.push_back ({ "Offbeat Spike", "", kaori, "2022-08-25 15:50",
        { { "fil1_freq", 2500.0 }, { "fil1_res", 0.5 }, { "fil1_vol", 1.8 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, Curve().add (0.0f, 0.0f).add (0.46f, 0.0f, -0.2f).add (0.5f, 1.0f, -0.5f).add (0.8f, 0.0f).add (1.0f, 0.0f),
            { { "_beat", 11 }, { "_smooth", 1 } }, {} },
          { 2, steps ({ 0.5f, 0.8f, 0.5f, 0.2f }), { { "_beat", 7 }, { "_smooth", 15 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.45f }, { src::curve1, dst::filter1Drive, 0.4f },
          { src::curve2, dst::filter1Pan, 0.2f } } });

    // Eight bars from a dark low pass to fully open, while a sixteenth
    // trance gate fades out as the filter opens.
    presets.push_back ({ "Open The Gates", "", maker, "2022-08-08 13:15",
        { { "fil1_freq", 900.0 }, { "fil1_res", 0.3 }, { "fil2_vol", 4.25 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, ramp (0.0f, 1.0f, 0.3f), { { "_beat", 2 }, { "_smooth", 10 } }, {} },
          { 2, cuts ("x", 0.55f), { { "_beat", 15 }, { "_smooth", 8 } }, {} },
          { 3, ramp (0.0f, 1.0f), { { "_beat", 2 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.5f }, { src::curve2, dst::filter1Vol, -0.5f },
          { src::curve3, dst::curve2Scale, -0.5f } } });

    // Scattered particles: random pulses retune a bright, ringing comb and
    // throw it across the stereo field, while sixteenth grains chop the
    // level; a gentle low pass at the very top keeps the grains from clicking.
    presets.push_back ({ "Particulants", "", ines, "2022-08-26 17:22",
        { { "fil1_freq", 1800.0 }, { "fil1_res", 0.78 }, { "fil1_vol", -8.3 }, { "fil2_freq", 14000.0 },
          { "mseg1_rand", 1.0 }, { "mseg2_rand", 1.0 } },
        RoutingMode::serial, ft::combMinus, ft::lowPass24,
        { { 1, gate ("x..x.x...xx..x..", 0.5f), { { "_beat", 7 }, { "_grid_x", 16 }, { "_grid_y", 8 }, { "_smooth", 10 } },
            { { "_brush", pulseBrush } } },
          { 2, steps ({ 0.2f, 0.9f, 0.5f, 0.0f, 0.7f, 0.4f, 1.0f, 0.1f }),
            { { "_beat", 9 }, { "_grid_x", 16 }, { "_grid_y", 8 }, { "_smooth", 10 } },
            { { "_bi", bipolar }, { "_brush", pulseBrush } } },
          { 3, plucks ({ 1.0f }, -0.6f), { { "_beat", 15 }, { "_smooth", 8 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.3f }, { src::curve2, dst::filter1Pan, 0.25f },
          { src::curve3, dst::filter1Vol, 0.15f } } });

    // A sixteen-step filter sequence with accents, as from a step sequencer.
    presets.push_back ({ "Pattern", "", maker, "2022-08-10 10:45",
        { { "fil1_freq", 1200.0 }, { "fil1_res", 0.5 }, { "fil1_drive", 0.2 }, { "fil1_vol", 0.75 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, plucks ({ 1.0f, 0, 0.5f, 0.3f, 0.8f, 0, 0.4f, 0.6f, 1.0f, 0.2f, 0.5f, 0, 0.9f, 0.4f, 0.7f, 0.3f }, -0.35f),
            { { "_beat", 7 }, { "_grid_x", 16 } }, {} },
          { 2, steps ({ 1.0f, 0.2f, 0.6f, 0.2f }), { { "_beat", 11 }, { "_smooth", 10 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.38f }, { src::curve2, dst::filter1Drive, 0.25f } } });

    // A negative comb that barely feeds back, mixed with a fifth of the dry
    // signal, cuts a phaser's notches; a slow triangle sweeps them over three
    // octaves once every two bars, a quarter cycle apart left and right.
    presets.push_back ({ "Phaser", "", maker, "2022-08-15 08:58",
        { { "fil1_freq", 300.0 }, { "fil1_res", 0.1 }, { "fil1_vol", -3.5 }, { "dry_wet", 0.8 } },
        RoutingMode::serial, ft::combMinus, ft::highPass24,
        { { 1, triangle().stereo (0.0f, 0.25f), { { "_beat", 5 }, { "_smooth", 30 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.3f } } });

    // An eighth-note pluck whose depth and resonance breathe over two bars.
    presets.push_back ({ "Plucky Movement", "", tomas, "2022-08-29 20:31",
        { { "fil1_freq", 1800.0 }, { "fil1_res", 0.5 }, { "fil1_vol", 4.0 }, { "mseg1_scale", 0.6 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, ramp (1.0f, 0.0f, -0.6f), { { "_beat", 13 }, { "_smooth", 1 } }, {} },
          { 2, wave(), { { "_beat", 5 }, { "_smooth", 20 } }, {} },
          { 3, triangle(), { { "_beat", 7 }, { "_smooth", 20 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.4f }, { src::curve2, dst::curve1Scale, 0.25f },
          { src::curve2, dst::filter1Res, 0.2f }, { src::curve3, dst::filter1Pan, 0.12f } } });

    // Low pass and high pass in series make a resonant band that rises
    // over four bars, held back a little in level as it opens.
    presets.push_back ({ "Riser Bandpass", "Use with noisy input!", maker, "2022-08-17 16:10",
        { { "fil1_freq", 600.0 }, { "fil1_res", 0.35 }, { "fil2_freq", 60.0 }, { "fil2_res", 0.35 },
          { "fil2_vol", 7.4 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, ramp (0.0f, 1.0f, 0.35f), { { "_beat", 3 }, { "_smooth", 5 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.4f }, { src::curve1, dst::filter2Freq, 0.3f },
          { src::curve1, dst::filter1Vol, -0.03f } } });

    // A pitched comb that climbs six octaves over four bars, with a high pass
    // following to thin the very bottom out.
    presets.push_back ({ "Riser Comb", "Use with noisy input!", maker, "2022-08-23 11:02",
        { { "fil1_freq", 60.0 }, { "fil1_res", 0.5 }, { "fil1_vol", -5.45 }, { "fil2_freq", 30.0 } },
        RoutingMode::serial, ft::combPlus, ft::highPass24,
        { { 1, ramp (0.0f, 1.0f, 0.2f), { { "_beat", 3 }, { "_smooth", 5 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.5625f }, { src::curve1, dst::filter2Freq, 0.1f },
          { src::curve1, dst::filter1Res, 0.1f }, { src::stereo, dst::filter1Freq, 0.01f } } });

    // A sixteenth groove whose depth and brightness grow over two bars.
    presets.push_back ({ "Rising Groove", "", kaori, "2022-08-30 14:44",
        { { "fil1_freq", 1500.0 }, { "fil1_res", 0.45 }, { "fil1_vol", -9.0 }, { "fil2_vol", 4.0 }, { "mseg1_scale", 0.5 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, ramp (1.0f, 0.0f, -0.5f), { { "_beat", 15 }, { "_smooth", 1 } }, {} },
          { 2, ramp (0.0f, 1.0f, 0.15f), { { "_beat", 5 }, { "_smooth", 5 } }, {} },
          { 3, gate ("x.xx", 0.7f), { { "_beat", 9 }, { "_smooth", 4 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.3f }, { src::curve2, dst::filter1Freq, 0.25f },
          { src::curve2, dst::curve1Scale, 0.25f }, { src::curve3, dst::filter1Vol, 0.1429f } } });

    // Random vowel steps in sixteenths through the formant filter, a
    // buzzing comb behind it and a choppy level.
    presets.push_back ({ "Robotocize", "", ines, "2022-08-31 09:17",
        { { "fil1_formant", 0.0 }, { "fil1_drive", 0.3 }, { "fil2_freq", 160.0 }, { "fil2_res", 0.3 },
          { "fil2_vol", 2.9 }, { "mseg1_rand", 1.0 } },
        RoutingMode::serial, ft::formant, ft::combPlus,
        { { 1, steps ({ 0.0f, 0.8f, 0.4f, 1.0f, 0.2f, 0.6f, 0.8f, 0.0f }),
            { { "_beat", 9 }, { "_grid_x", 8 }, { "_grid_y", 5 }, { "_smooth", 5 } }, { { "_brush", squareBrush } } },
          { 2, cuts ("x", 0.6f), { { "_beat", 15 }, { "_smooth", 12 } }, {} } },
        { { src::curve1, dst::filter1Formant, 1.0f }, { src::curve2, dst::filter2Vol, -0.3f } } });

    // Plays through for a bar and a half, then stutters: level cuts and
    // filter dips in the last quarter of every two bars, thrown left and right.
    presets.push_back ({ "SequenceInterruptor", "", tomas, "2022-09-01 22:09",
        { { "fil1_freq", 12000.0 }, { "fil1_res", 0.25 }, { "fil1_vol", -0.65 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, cuts ("xxxxxxxxxxxxxxxxxxxxxxxx.x.xx..x", 1.0f), { { "_beat", 5 }, { "_grid_x", 32 }, { "_smooth", 9 } }, {} },
          { 2, cuts ("xxxxxxxxxxxxxxxxxxxxxxxxx.x.xx..", 1.0f), { { "_beat", 5 }, { "_grid_x", 32 }, { "_smooth", 6 } }, {} },
          { 3, steps ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.9f }), { { "_beat", 5 }, { "_smooth", 10 } },
            { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Vol, -0.4f }, { src::curve2, dst::filter1Freq, -0.3f },
          { src::curve3, dst::filter1Pan, 0.3f } } });

    // Serrated: saw teeth in sixteenths rake a driven, resonant low pass; a
    // bar-long saw lifts the high pass.
    presets.push_back ({ "Serate", "", kaori, "2022-09-02 13:33",
        { { "fil1_freq", 800.0 }, { "fil1_res", 0.45 }, { "fil1_drive", 0.5 }, { "fil1_vol", -2.0 },
          { "fil2_freq", 40.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, Curve().add (0.0f, 1.0f, -0.2f).add (0.5f, 0.0f).add (0.5f, 1.0f, -0.2f).add (1.0f, 0.0f),
            { { "_beat", 13 } }, { { "_brush", sawBrush } } },
          { 2, ramp (0.0f, 1.0f), { { "_beat", 7 } }, {} } },
        { { src::curve1, dst::filter1Freq, 0.4f }, { src::curve1, dst::filter1Drive, 0.3f },
          { src::curve2, dst::filter2Freq, 0.15f } } });

    // Straight sixteenths with accents on a driven filter and the level, and
    // a bar-long pan sway.
    presets.push_back ({ "Sixteenth Groove", "", maker, "2022-08-26 10:20",
        { { "fil1_freq", 2000.0 }, { "fil1_res", 0.5 }, { "fil1_drive", 0.35 }, { "fil1_vol", -5.8 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, plucks ({ 1.0f, 0.3f, 0.6f, 0.3f }, -0.45f), { { "_beat", 11 } }, {} },
          { 2, gate ("xoxo", 0.8f), { { "_beat", 11 }, { "_smooth", 4 } }, {} },
          { 3, triangle(), { { "_beat", 7 }, { "_smooth", 10 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.34f }, { src::curve2, dst::filter1Vol, 0.09f },
          { src::curve3, dst::filter1Pan, 0.12f } } });

    // Stereo rhythm: the same gate and plucks run a quarter and a half cycle
    // apart on the two channels, so the pattern bounces between the speakers.
    presets.push_back ({ "SterRhythmic", "", ines, "2022-09-05 18:06",
        { { "fil1_freq", 3500.0 }, { "fil1_res", 0.5 }, { "fil1_drive", 0.35 }, { "fil1_vol", -19.3 }, { "fil2_vol", 6.0 } },
        RoutingMode::serial, ft::lowPass24, ft::highPass24,
        { { 1, gate ("x.x..x.x", 0.7f).stereo (0.0f, 0.25f), { { "_beat", 9 }, { "_smooth", 20 } }, {} },
          { 2, plucks ({ 1.0f, 0.5f }, -0.4f).stereo (0.0f, 0.5f), { { "_beat", 11 } }, {} } },
        { { src::curve1, dst::filter1Vol, 0.22f }, { src::curve2, dst::filter1Freq, 0.3f },
          { src::stereo, dst::filter1Freq, 0.05f } } });

    // Two combs side by side closing in on each other like walls and ringing
    // harder as they close, their images swinging in opposite directions.
    presets.push_back ({ "The Wands Have Walls", "", tomas, "2022-09-06 01:27",
        { { "fil1_freq", 130.0 }, { "fil1_res", 0.65 }, { "fil1_vol", -13.3 }, { "fil2_freq", 190.0 },
          { "fil2_res", 0.65 }, { "fil2_vol", -13.3 } },
        RoutingMode::parallel, ft::combPlus, ft::combMinus,
        // (the wave started three quarters in: from its bottom, as walls
        // that start apart)
        { { 1, wave().stereo (0.75f, 0.75f), { { "_beat", 3 }, { "_smooth", 20 } }, {} },
          { 2, wave().stereo (0.0f, 0.5f), { { "_beat", 7 }, { "_smooth", 20 } }, { { "_bi", bipolar } } } },
        { { src::curve1, dst::filter1Freq, 0.15f }, { src::curve1, dst::filter2Freq, -0.15f },
          { src::curve2, dst::filter1Pan, 0.45f }, { src::curve2, dst::filter2Pan, -0.45f },
          { src::curve1, dst::filter1Res, 0.1f }, { src::curve1, dst::filter2Res, 0.1f } } });

    // A voice in a small room: the formant filter walks a smoothed vowel
    // sequence over two bars into a soft comb that lends the room its ring.
    presets.push_back ({ "Voice Chamber", "", maker, "2022-08-30 16:58",
        { { "fil1_formant", 0.2 }, { "fil2_freq", 240.0 }, { "fil2_res", 0.35 }, { "fil2_vol", 3.2 }, { "dry_wet", 0.85 } },
        RoutingMode::serial, ft::formant, ft::combPlus,
        { { 1, steps ({ 0.0f, 0.5f, 0.25f, 0.9f, 0.6f, 0.1f, 0.75f, 0.35f }), { { "_beat", 5 }, { "_smooth", 35 } }, {} },
          { 2, wave().stereo (0.0f, 0.3f), { { "_beat", 3 }, { "_smooth", 30 } }, {} } },
        { { src::curve1, dst::filter1Formant, 0.8f }, { src::curve2, dst::filter2Freq, 0.15f } } });

    return presets;
}

void setParameter (QuillmarrowAudioProcessor& processor, const juce::String& id, double value)
{
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
}

void apply (QuillmarrowAudioProcessor& processor, const Preset& preset)
{
    processor.stringTree.setProperty (ids::presetName, juce::String (preset.name), nullptr);
    processor.stringTree.setProperty (ids::presetAuthor, juce::String (preset.author), nullptr);
    processor.stringTree.setProperty (ids::presetComment, juce::String (preset.comment), nullptr);
    processor.stringTree.setProperty (ids::presetCategory, "Sync to Track", nullptr);
    processor.stringTree.setProperty (ids::presetDate, juce::String (preset.date), nullptr);

    processor.miscTree.setProperty (ids::routing, preset.routing, nullptr);
    processor.filterTree.setProperty (ids::fil1Type, preset.fil1Type, nullptr);
    processor.filterTree.setProperty (ids::fil2Type, preset.fil2Type, nullptr);

    for (const auto& [id, value] : preset.params)
        setParameter (processor, id, value);

    for (const auto& setup : preset.curves)
    {
        processor.curveModels[setup.number - 1].fromJson (setup.curve.toJson());

        for (const auto& [suffix, value] : setup.params)
            setParameter (processor, ids::curve (setup.number, suffix), value);

        for (const auto& [suffix, code] : setup.settings)
        {
            processor.miscTree.setProperty (juce::Identifier (ids::curve (setup.number, suffix)), code, nullptr);
            if (juce::String (suffix) == "_brush")
                processor.curveModels[setup.number - 1].setBrushMode (code);
        }
    }

    // the curve shown when the preset opens is the first one it uses
    if (! preset.curves.empty())
        processor.miscTree.setProperty (ids::msegSelected, preset.curves.front().number, nullptr);

    for (const auto& m : preset.modulations)
        processor.modulationManager.addModulation (m.source, m.destination, m.amount);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: quillmarrow_presetgen <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    try
    {
        for (const auto& preset : makePresets())
        {
            QuillmarrowAudioProcessor processor;
            apply (processor, preset);

            nlohmann::json document;
            processor.stateToJson (document);
            // the writer stamps the time of writing; a factory preset keeps
            // the date its designer finished it
            document["non_audio"]["string"]["preset_date"] = preset.date;

            const auto file = folder.getChildFile (juce::String (preset.name) + ".json");
            if (! file.replaceWithText (document.dump(), false, false, nullptr))
                throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());

            std::cout << file.getFullPathName() << "\n";
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "quillmarrow_presetgen: " << e.what() << "\n";
        return 1;
    }

    return 0;
}

#pragma once

// Codes of the curve editor's brushes. Each curve stores the last one chosen
// (the state tree and presets keep it), so the values never change.
namespace brlg
{

namespace BrushMode
{
    constexpr int free = 10, triangle = 20, square = 30, pulse = 40,
                  sawTooth = 50, ramp = 60, triangular = 70;

    constexpr bool isValid (int code)
    {
        return code == free || code == triangle || code == square || code == pulse
            || code == sawTooth || code == ramp || code == triangular;
    }
}

} // namespace brlg

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brlg
{

// The embedded text face at the framework's default height; callers set the
// height they need. The typeface is created once per process.
juce::Font getCustomFont();

// The face of the number displays (the smoothing amount and the grid size),
// created once per process like the text face.
juce::Font getNumberFont();

} // namespace brlg

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brlg
{

// The embedded text face at the framework's default height; callers set the
// height they need. The typeface is created on first use and kept until the
// framework shuts down (with the last plug-in instance).
juce::Font getCustomFont();

// The face of the number displays (the smoothing amount and the grid size),
// kept like the text face.
juce::Font getNumberFont();

} // namespace brlg

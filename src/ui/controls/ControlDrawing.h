#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// Drawing shared by the controls that show a value as text between chevrons
// or as a bare number (the choice dropdowns, the number sliders, the preset
// selector). Message thread only.

// The soft glow round such text: a blur of z / 6 pixels (z the zoom step, so
// a third of a layout unit across), in the text colour darkened to 5/9 and at
// alpha 166, centred under the text.
float textGlowRadius (int zoomStep);
juce::Colour textGlowColour (juce::Colour textColour);
void setTextGlow (juce::GlowEffect& glow, juce::Colour textColour, int zoomStep);

// Where the text goes: the full height, 12 % of the width kept clear at both
// ends for the chevrons.
juce::Rectangle<int> textAreaBetweenChevrons (int width, int height);

// An open chevron in the square of side min(w, h) at the left or right end,
// inset by int(insetFactor * h) and narrowed by a quarter of what is left on
// either side. It points away from the centre.
juce::Path chevronPath (int width, int height, float insetFactor, bool rightEnd);

// Strokes a chevron 8 % of the control's height wide, with mitred joints and
// flat ends.
void strokeChevron (juce::Graphics& g, const juce::Path& chevron, int height);

} // namespace brlg

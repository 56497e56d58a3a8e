#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// The flag of one start phase ("L" or "R") that hangs from the top of the
// curve window beside its phase line: painted by the framework over the
// OpenGL picture, placed and coloured by the curve editor. Takes no clicks
// (the editor beneath grabs the marker). Message thread only.
class MSEGPhaseMarker : public juce::Component
{
public:
    explicit MSEGPhaseMarker (juce::String label);

    // stores the colour and repaints when it changed
    void setColour (juce::Colour newColour);
    using juce::Component::setColour;
    juce::Colour getMarkerColour() const { return colour; }
    const juce::String& getLabel() const { return label; }

    // an outline open on the left with a point on the right, the label inside
    void paint (juce::Graphics& g) override;

private:
    const juce::String label;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGPhaseMarker)
};

} // namespace brlg

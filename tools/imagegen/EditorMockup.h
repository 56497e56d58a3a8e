#pragma once

#include "Artwork.h"

namespace brlg
{

// The whole editor put together from the drawn images, as it looks with a
// simple preset: the contact sheet shows it so that a person can judge how
// the set works as one design.
class EditorMockup
{
public:
    explicit EditorMockup (const Artwork& artwork);

    // the editor in layout units
    void paintEditor (juce::Graphics& g) const;

private:
    void paintKnobAt (juce::Graphics& g, juce::Rectangle<float> element, bool big, float proportion) const;
    void paintImageAt (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area) const;

    const Artwork& artwork;
};

} // namespace brlg

#pragma once

#include "Artwork.h"

namespace brlg
{

// The six pictures of the guided tour. Each shows the editor in miniature with
// one area lit and the rest dimmed, a headline, a few lines of explanation and
// arrows from the text to the controls it describes. The strip along the top
// stays empty: the tour lays its NEXT and SKIP buttons over it.
class TourSlides
{
public:
    explicit TourSlides (const Artwork& artwork);

    static constexpr int count = 6;
    static constexpr int width = 1728;
    static constexpr int height = 1152;

    juce::Image render (int index) const;

    // the whole editor as it looks with the init patch, in layout units
    void paintEditor (juce::Graphics& g) const;

private:
    struct Note
    {
        juce::String text;
        juce::Rectangle<float> target; // editor units; empty for none
    };

    struct Slide
    {
        juce::String title;
        juce::String intro;
        std::vector<juce::Rectangle<float>> lit;
        std::vector<Note> notes;
    };

    static Slide describe (int index);
    // wrapped text; returns the height it took
    float paintText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float textHeight,
                     juce::Colour colour, bool bold, juce::Justification justification) const;
    void paintKnobAt (juce::Graphics& g, juce::Rectangle<float> element, bool big, float proportion) const;
    void paintImageAt (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area) const;

    const Artwork& artwork;
};

} // namespace brlg

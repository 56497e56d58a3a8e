#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace brlg::tour
{

// A magnified copy of part of a screenshot, shown elsewhere on the slide (the
// top bar's controls, which the tour's own buttons cover). Layout units.
struct Inset
{
    juce::Rectangle<float> source, target;
    // the screenshot the copy comes from; -1: the slide's own
    int shot = -1;
    // drawn with a frame and a shadow; a cut-out of irregular shape goes without
    bool framed = true;

    // where a point of the source appears in the copy
    juce::Point<float> map (juce::Point<float> p) const;
};

// A short text in a box with an arrow to what it explains. Layout units.
struct Note
{
    juce::String text;
    juce::Rectangle<float> box; // its height grows to fit the text
    std::vector<juce::Point<float>> targets;
};

// One slide: a screenshot of the editor with everything but the lit areas
// dimmed, a headline with a line of introduction, insets and notes.
struct Slide
{
    int shot = 0; // which screenshot
    juce::String title, intro;
    juce::Rectangle<float> titleBox;
    std::vector<juce::Rectangle<float>> lit;
    std::vector<Inset> insets;
    std::vector<Note> notes;
};

struct Palette
{
    juce::Colour band, dim, accent, headline, text, noteBox, noteBorder, counter;
};

// Draws slides of the editor's size at 300 % (12 pixels per layout unit).
// The strip of the top bar is left as a plain band with the slide's number:
// the tour lays its own buttons over it.
class SlideComposer
{
public:
    SlideComposer (Palette palette, juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);

    static constexpr int unit = 12, width = 144 * unit, height = 96 * unit;
    // the top bar's strip, which the tour's buttons cover
    static constexpr float bandHeight = 9.0f;

    // The screenshots may reach beyond the editor's right edge (a menu that
    // opens past it); the slide shows the editor's part of its own shot.
    juce::Image compose (const std::vector<juce::Image>& screenshots, const Slide& slide, int number, int count) const;

private:
    juce::Font font (float heightInPixels, bool isBold) const;
    // draws wrapped text and returns the height it took
    float drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float textHeight,
                    juce::Colour colour, bool isBold) const;
    void drawArrow (juce::Graphics& g, juce::Rectangle<float> from, juce::Point<float> to) const;

    Palette palette;
    juce::Typeface::Ptr regular, bold;
};

} // namespace brlg::tour

#include "FavouriteIcon.h"

#include <cmath>

namespace brlg
{

FavouriteIcon::FavouriteIcon (juce::Colour c) : colour (c)
{
}

void FavouriteIcon::setFavourite (bool shouldBeFavourite)
{
    favourite = shouldBeFavourite;
    repaint();
}

void FavouriteIcon::mouseDown (const juce::MouseEvent&)
{
    favourite = ! favourite;
    repaint();

    // a copy, so that the model may rebuild this row while the call runs
    if (auto callback = onClick)
        callback();
}

juce::Path FavouriteIcon::makeStar (float width, float height)
{
    const auto r = 0.4f * height;
    const auto cx = 0.5f * width, cy = 0.5f * height;
    // every second point of a regular pentagon: four fifths of a turn a step
    const auto step = 4.0f * juce::MathConstants<float>::pi / 5.0f;
    const auto pointAt = [&] (float angle) { return juce::Point<float> (cx + r * std::sin (angle), cy + r * std::cos (angle)); };

    juce::Path star;
    auto angle = juce::MathConstants<float>::pi;
    star.startNewSubPath (pointAt (angle));
    for (int i = 0; i < 4; ++i)
    {
        angle += step;
        star.lineTo (pointAt (angle));
    }
    star.closeSubPath();
    star.setUsingNonZeroWinding (true);
    return star;
}

void FavouriteIcon::paint (juce::Graphics& g)
{
    g.setColour (colour.withAlpha (favourite ? 1.0f : faintAlpha));
    g.fillPath (makeStar ((float) getWidth(), (float) getHeight()));
}

} // namespace brlg

/*
 * Shared geometry and glow settings for controls that show text between chevrons. The glow radius
 * comes from the zoom step and its colour from the text colour. The text area and chevron paths
 * are computed only from the width and height passed in. strokeChevron sets the line width from
 * the control's height.
 */
#include "ControlDrawing.h"

namespace brlg
{

float textGlowRadius (int zoomStep)
{
    // Zoom step 6 gives a 1-pixel blur and step 12 gives 2 pixels.
    return (float) zoomStep / 6.0f;
}

juce::Colour textGlowColour (juce::Colour textColour)
{
    // 0.5555556 is 5/9, so a channel value of 180 becomes 100.
    const auto darken = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.5555556f); };
    return juce::Colour (darken (textColour.getRed()), darken (textColour.getGreen()), darken (textColour.getBlue()),
                         (juce::uint8) 166);
}

void setTextGlow (juce::GlowEffect& glow, juce::Colour textColour, int zoomStep)
{
    glow.setGlowProperties (textGlowRadius (zoomStep), textGlowColour (textColour), {});
}

juce::Rectangle<int> textAreaBetweenChevrons (int width, int height)
{
    // A width of 100 gives a margin of 12 and a text area 76 wide starting at x 12.
    const int margin = (int) ((float) width * 0.12f);
    return { margin, 0, juce::jmax (0, width - 2 * margin), juce::jmax (0, height) };
}

juce::Path chevronPath (int width, int height, float insetFactor, bool rightEnd)
{
    const int side = juce::jmin (width, height);
    // For a 100 by 30 control, factor 0.2 and the right end: side 30, inset 6, left 70, box (76,
    // 6, 18, 18), narrow 4, and b is 10 wide from x 80.
    const int inset = (int) ((float) height * insetFactor);
    const int left = rightEnd ? width - side : 0;
    const juce::Rectangle<int> box (left + inset, inset, juce::jmax (0, side - 2 * inset), juce::jmax (0, height - 2 * inset));
    const int narrow = (int) ((float) box.getWidth() * 0.25f);
    const auto b = box.toFloat().withTrimmedLeft ((float) narrow).withWidth ((float) (box.getWidth() - 2 * narrow));

    juce::Path p;
    // The right chevron's tip is at the right and the left one's at the left, so both point
    // outward; with the numbers above, the right one runs (80, 6), (90, 15), (80, 24).
    if (rightEnd)
    {
        p.startNewSubPath (b.getX(), b.getY());
        p.lineTo (b.getRight(), b.getCentreY());
        p.lineTo (b.getX(), b.getBottom());
    }
    else
    {
        p.startNewSubPath (b.getRight(), b.getY());
        p.lineTo (b.getX(), b.getCentreY());
        p.lineTo (b.getRight(), b.getBottom());
    }
    return p;
}

void strokeChevron (juce::Graphics& g, const juce::Path& chevron, int height)
{
    // The line is 8 % of the height, so a 30-pixel control gets a 2.4-pixel line.
    g.strokePath (chevron, juce::PathStrokeType ((float) height * 0.08f, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}

} // namespace brlg

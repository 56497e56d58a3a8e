#include "DeleteIcon.h"

namespace brlg
{

DeleteIcon::DeleteIcon (juce::Colour c) : colour (c)
{
}

void DeleteIcon::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DeleteIcon::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DeleteIcon::mouseDown (const juce::MouseEvent&)
{
    hovered = false;
    repaint();

    // The delete refreshes the table, which may delete this icon (its row now
    // holds a factory preset) while the call runs: call a copy and touch
    // nothing of this object afterwards.
    if (auto callback = onClick)
        callback();
}

juce::Path DeleteIcon::makeCross (float width, float height)
{
    const auto inset = 0.3f * height;
    const auto box = juce::Rectangle<float> (0.5f * (width - height), 0.0f, height, height).reduced (inset);

    juce::Path cross;
    cross.startNewSubPath (box.getTopLeft());
    cross.lineTo (box.getBottomRight());
    cross.startNewSubPath (box.getTopRight());
    cross.lineTo (box.getBottomLeft());
    return cross;
}

void DeleteIcon::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    g.setColour (hovered ? juce::Colour (hoverColour) : colour);
    g.strokePath (makeCross ((float) getWidth(), h),
                  juce::PathStrokeType (0.07f * h, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

} // namespace brlg

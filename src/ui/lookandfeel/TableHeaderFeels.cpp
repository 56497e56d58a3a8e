/*
 * Paints one table header column. It fills the column with the header's highlight colour while
 * hovered or pressed, draws a sort triangle at the right end when the column is sorted, and draws
 * the column name in the embedded font in the header's text colour.
 */
#include "TableHeaderFeels.h"
#include "ui/layout/CustomFont.h"

namespace brlg
{

void TableHeaderFeels::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                              const juce::String& columnName, int /*columnId*/, int width,
                                              int height, bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);
    // When pressed the full highlight colour is used; when only hovered it is drawn at 0.625 of
    // its alpha.
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    juce::Rectangle<int> area (width, height);
    area.reduce (4, 0);

    const auto forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    if (forwards || (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0)
    {
        // pointing up when sorted forwards, down when backwards
        juce::Path arrow;
        arrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        // The triangle takes a square half the header height wide off the right end, inset by 2
        // px, so the name is never drawn under it; the unit triangle is scaled to fit with its
        // proportions kept.
        g.fillPath (arrow, arrow.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    // At a 20 px header the name is 14 px high.
    g.setFont (getCustomFont().withHeight ((float) height * 0.7f));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}

} // namespace brlg

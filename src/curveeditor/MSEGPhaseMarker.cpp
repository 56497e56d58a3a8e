#include "MSEGPhaseMarker.h"
#include "ui/layout/CustomFont.h"

namespace brlg
{

MSEGPhaseMarker::MSEGPhaseMarker (juce::String text)
    : label (std::move (text))
{
    setInterceptsMouseClicks (false, false);
}

void MSEGPhaseMarker::setColour (juce::Colour newColour)
{
    if (newColour == colour)
        return;
    colour = newColour;
    repaint();
}

void MSEGPhaseMarker::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // the stroke is 6 % of the flag's height; its half keeps the top and
    // bottom strokes inside the component
    const float t = 0.06f * h;
    const float e = t / 2.0f;

    g.setColour (colour);
    g.drawLine (0.0f, e, w / 2.0f, e, t);
    g.drawLine (w / 2.0f, e, w, h / 2.0f, t);
    g.drawLine (0.0f, h - e, w / 2.0f, h - e, t);
    g.drawLine (w / 2.0f, h - e, w, h / 2.0f, t);

    g.setFont (getCustomFont().withHeight (0.8f * h));
    g.drawText (label, juce::Rectangle<int> (0, 0, (int) (0.7f * w), getHeight()), juce::Justification::centred, true);
}

} // namespace brlg

/*
 * Draws the warning bubble: a filled, framed box with the fixed warning text fitted inside. It
 * starts hidden, and a pointer leaving it hides it again. Its three colours come from the theme in
 * updateColours, which repaints.
 */
#include "WarningTooltip.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

WarningTooltip::WarningTooltip()
    : juce::Label (juce::String(), juce::String())
{
    setVisible (false);
}

juce::String WarningTooltip::getWarningText()
{
    return "You're modulating the speed while using \"Run Mode: Sync to Track\". This will result in glitchy "
           "behaviour. You can disable the modulation by right clicking the knob or choose a different run mode.";
}

void WarningTooltip::mouseExit (const juce::MouseEvent&)
{
    setVisible (false);
}

void WarningTooltip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // the border's thickness scales with the bubble; the rectangle is inset by
    // half of it so that the whole stroke lies inside
    const float t = 0.016f * h;
    // For a height of 100 the stroke is 1.6 wide, and the frame runs from 0.8 to width minus 0.8.
    const juce::Rectangle<float> frame (t / 2.0f, t / 2.0f, w - t, h - t);

    g.setColour (backgroundColour);
    g.fillRect (frame);
    g.setColour (borderColour);
    g.drawRect (frame, t);

    const int margin = (int) (0.07f * h);
    g.setColour (textColour);
    g.setFont (getCustomFont().withHeight (0.15f * h));
    // The text drawn is always getWarningText, so setText on the label changes nothing shown. The
    // margin is 7% of the height on each side.
    g.drawFittedText (getWarningText(), getLocalBounds().reduced (margin), juce::Justification::centred, maximumLines);
}

void WarningTooltip::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    backgroundColour = theme.getColour ("Main", "Background Light");
    borderColour = theme.getColour ("Main", "Borders");
    textColour = theme.getColour ("Buttons", "Warn");
    // Repaints at once so the new colours show without waiting for another change.
    repaint();
}

} // namespace brlg

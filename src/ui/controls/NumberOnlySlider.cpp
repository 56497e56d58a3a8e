/*
 * Draws a rotary-drag slider as its label and value on one line of glowing text, lit while
 * hovered. Its colours change only through updateColoursNow. resized sets the glow from the text
 * colour and zoom step current at that moment, so the glow picks up a new colour only at the next
 * resize.
 */
#include "NumberOnlySlider.h"
#include "ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

NumberOnlySlider::NumberOnlySlider (const GuiLayout& guiLayout, const std::string& labelText)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      layout (guiLayout),
      label (labelText)
{
    setComponentEffect (&glow);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

juce::String NumberOnlySlider::getDisplayText() const
{
    return label + juce::String (getValue(), numDecimals);
}

void NumberOnlySlider::updateColoursNow()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Main", "Text");
    highlightColour = theme.getColour ("Main", "Highlight");
}

void NumberOnlySlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    hovered = true;
    repaint();
}

void NumberOnlySlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    hovered = false;
    repaint();
}

void NumberOnlySlider::paint (juce::Graphics& g)
{
    g.setColour (hovered ? highlightColour : textColour);
    // The font is two thirds of the height, for example 20 px on a 30 px slider.
    g.setFont (getNumberFont().withHeight ((float) getHeight() / 1.5f));
    g.drawText (getDisplayText(), getLocalBounds(), juce::Justification::centred, true);
}

void NumberOnlySlider::resized()
{
    setTextGlow (glow, textColour, layout.getZoomStep());
}

} // namespace brlg

/*
 * A vertical-drag slider that paints only its value as text. paint draws getDisplayText between
 * the chevron margins, using the highlight colour while hovered. The GlowEffect set in the
 * constructor blurs that text. resized reapplies the glow for the current zoom step and replaces
 * the slider's own layout.
 */
#include "DropdownSlider.h"
#include "ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

DropdownSlider::DropdownSlider (const GuiLayout& guiLayout, const std::string& prefixText, const std::string& suffixText)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      layout (guiLayout),
      prefix (prefixText),
      suffix (suffixText)
{
    updateColours();
    // The effect applies to everything this component paints, so the glow follows the text without
    // extra drawing in paint.
    setComponentEffect (&glow);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

juce::String DropdownSlider::getDisplayText() const
{
    // zero decimals asks the framework for its general format, not for rounding
    return prefix + juce::String (getValue(), 0) + suffix;
}

void DropdownSlider::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Main", "Text");
    highlightColour = theme.getColour ("Main", "Highlight");
}

void DropdownSlider::mouseEnter (const juce::MouseEvent& e)
{
    // The base handler runs first so the slider's own mouse tracking continues.
    juce::Slider::mouseEnter (e);
    hovered = true;
    repaint();
}

void DropdownSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    hovered = false;
    repaint();
}

void DropdownSlider::paint (juce::Graphics& g)
{
    const int h = getHeight();
    g.setColour (hovered ? highlightColour : textColour);
    g.setFont (getNumberFont().withHeight ((float) h * textHeightFactor));
    // With the last argument false, a value too wide for the area is not shortened with an
    // ellipsis.
    g.drawText (getDisplayText(), textAreaBetweenChevrons (getWidth(), h), juce::Justification::centred, false);
}

// The glow takes textColour as last read, so a theme change reaches the glow only at the next
// resize.
void DropdownSlider::resized()
{
    // the slider's own layout would place a text box, which this control has not
    setTextGlow (glow, textColour, layout.getZoomStep());
}

} // namespace brlg

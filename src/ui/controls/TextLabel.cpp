/*
 * Paints its string centred on one line at a height proportional to its own, in one of three
 * colours: dimmed text, warning or normal.
 */
#include "TextLabel.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

TextLabel::TextLabel() : TextLabel ("unset") {}

TextLabel::TextLabel (const std::string& t) : text (t)
{
    setInterceptsMouseClicks (false, false);
}

void TextLabel::setText (const std::string& t)
{
    text = t;
    repaint();
}

void TextLabel::setTextHeightFactor (float factor)
{
    textHeightFactor = factor;
    repaint();
}

void TextLabel::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    repaint();
}

void TextLabel::setWarning (bool shouldWarn)
{
    warning = shouldWarn;
    repaint();
}

void TextLabel::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Labels", "Text");
    warningColour = theme.getColour ("Buttons", "Warn");
}

void TextLabel::paint (juce::Graphics& g)
{
    g.setColour (dimmed ? textColour.withAlpha ((juce::uint8) 102) : warning ? warningColour : textColour);
    // Example: a 24 px label with the default factor 5/6 draws 20 px text.
    g.setFont (getCustomFont().withHeight ((float) getHeight() * textHeightFactor));
    g.drawText (juce::String (text), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace brlg

/*
 * Paints only the button's text, in the theme's normal colour or, while highlighted, in the hover
 * colour; the pressed state is ignored.
 */
#include "TextButton.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

TextButton::TextButton (const std::string& t) : juce::Button (juce::String (t)), text (t)
{
    // Colours are read once here, so the button is visible before any theme pass.
    updateColours();
}

void TextButton::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    normalColour = theme.getColour ("Knobs", "Mod Indicator");
    hoverColour = theme.getColour ("Main", "Highlight");
}

void TextButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    g.setColour (highlighted ? hoverColour : normalColour);
    g.setFont (getCustomFont().withHeight ((float) getHeight() / 1.3f).boldened());
    g.drawText (juce::String (text), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace brlg

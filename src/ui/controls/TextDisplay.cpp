/*
 * Holds a string and paints it in the theme's text colour at a font height set by the zoom
 * setting, not by the component's size. setMultiLine switches painting from one clipped line to
 * fitted text of up to five lines.
 */
#include "TextDisplay.h"
#include "storage/MainConfig.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

TextDisplay::TextDisplay (const std::string& t) : text (t)
{
    setInterceptsMouseClicks (false, false);
}

void TextDisplay::setText (const std::string& t)
{
    text = t;
    repaint();
}

void TextDisplay::setMultiLine()
{
    justification = juce::Justification::topLeft;
    maximumLines = 5;
    repaint();
}

void TextDisplay::updateColours()
{
    textColour = ColorThemeManager::getInstance().getColour ("Main", "Text");
}

void TextDisplay::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    // the zoom setting, read at every paint: 18.46 px at step 8
    g.setFont (getCustomFont().withHeight ((float) MainConfig::getInstance().getGuiSize() * 6.0f * sizeFactor));
    if (maximumLines == 1)
        g.drawText (juce::String (text), getLocalBounds(), justification, true);
    else
        g.drawFittedText (juce::String (text), getLocalBounds(), justification, maximumLines, 1.0f);
}

} // namespace brlg

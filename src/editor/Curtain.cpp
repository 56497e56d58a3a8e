#include "Curtain.h"
#include "storage/MainConfig.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

Curtain::Curtain() = default;

void Curtain::setText (const std::string& text)
{
    textShown = true;
    hintText = text;
}

void Curtain::mouseDown (const juce::MouseEvent&)
{
    // any button: a curtain only ever means "leave this state"
    if (onClick)
        onClick();
}

void Curtain::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    dimColour = theme.getColour ("Main", "Dim Curtain").withAlpha (dimAlpha);
    textColour = theme.getColour ("Knobs", "Mod Indicator").withAlpha (textAlpha);
}

void Curtain::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);

    // once the user has completed a modulation drag the hint is never drawn again
    if (! textShown || MainConfig::getInstance().getWasModulated())
        return;

    // the hint sits in a band along the top edge, 14 % of the curtain high
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float bandHeight = 0.14f * h;
    const float bandWidth = 0.9f * w;

    g.setFont (getCustomFont().withHeight (0.4f * bandHeight));
    g.setColour (textColour);
    g.drawText (juce::String::fromUTF8 (hintText.c_str()),
                juce::Rectangle<int> (0, 0, juce::jmin (getWidth(), (int) bandWidth), juce::jmin (getHeight(), (int) bandHeight)),
                juce::Justification::centred, true);
}

} // namespace brlg

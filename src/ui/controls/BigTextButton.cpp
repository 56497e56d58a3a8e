/*
 * Draws a themed rounded button whose caption colour follows its toggle state. The constructor and
 * updateColours read the theme colours into members. paintButton fills a diagonal gradient body,
 * outlines it and centres the caption. setDimmed only changes the caption's alpha and repaints.
 */
#include "BigTextButton.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

BigTextButton::BigTextButton (const std::string& t) : juce::Button (juce::String (t)), text (t)
{
    updateColours();
}

void BigTextButton::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    repaint();
}

void BigTextButton::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    pressed1 = theme.getColour ("OnOffButtons", "Pressed1");
    pressed3 = theme.getColour ("OnOffButtons", "Pressed3");
    released1 = theme.getColour ("OnOffButtons", "Unpressed1");
    released3 = theme.getColour ("OnOffButtons", "Unpressed3");
    onText = theme.getColour ("Main", "Text");
    offText = theme.getColour ("OnOffButtons", "Off");
    border = theme.getColour ("OnOffButtons", "Border");
}

void BigTextButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Outline 5 % and corners 14 % of the height: a 40-pixel-high button gets a 2-pixel outline
    // and 5.6-pixel corners.
    const auto thickness = 0.05f * h;
    const auto corner = 0.14f * h;
    // The body is inset by half the outline so the stroke, centred on the body's edge, stays
    // inside the bounds; jmax keeps a very small button from getting a negative size.
    const juce::Rectangle<float> body (thickness / 2.0f, thickness / 2.0f,
                                       juce::jmax (0.0f, w - thickness), juce::jmax (0.0f, h - thickness));

    // lit from the bottom left to the top right
    g.setGradientFill (juce::ColourGradient (down ? pressed1 : released1, 0.0f, h,
                                             down ? pressed3 : released3, w, 0.0f, false));
    g.fillRoundedRectangle (body, corner);
    g.setColour (border);
    g.drawRoundedRectangle (body, corner, thickness);

    // The caption is the main text colour when toggled on and the "Off" colour otherwise; 102 of
    // 255 is 40 % alpha when dimmed.
    g.setColour ((getToggleState() ? onText : offText).withAlpha ((juce::uint8) (dimmed ? 102 : 255)));
    // A caption height of h / 1.3 is about 77 % of the button's height, so a 40-pixel button gets
    // text about 30.8 pixels high.
    g.setFont (getCustomFont().withHeight (h / 1.3f));
    g.drawText (juce::String (text), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace brlg

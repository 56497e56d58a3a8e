/*
 * Draws a knob's value bubble as a flat box in the two colours that updateColours copies from the
 * theme. It places the bubble below the slider and sizes the bubble's text from the zoom setting
 * each time the bubble asks for its font.
 */
#include "KnobFeels.h"
#include "storage/MainConfig.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

void KnobFeels::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    fill = theme.getColour ("ValueDisplay", "Background");
    outline = theme.getColour ("ValueDisplay", "Border");
}

void KnobFeels::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                            const juce::Rectangle<float>& body)
{
    // a plain box: no arrow towards the knob, no rounded corners
    g.setColour (fill);
    g.fillRect (body);
    g.setColour (outline);
    g.drawRect (body, 1.0f);
}

juce::Font KnobFeels::getSliderPopupFont (juce::Slider&)
{
    // The text is 2.8 px per zoom step, so at step 8 it is 22.4 px high.
    return getCustomFont().withHeight ((float) MainConfig::getInstance().getGuiSize() * 2.8f);
}

int KnobFeels::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}

} // namespace brlg

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// The look of a knob's value bubble: a flat themed box below the knob with
// the value in the embedded font, sized by the zoom setting (read at every
// bubble). Owned by each Knob. Message thread only.
class KnobFeels : public juce::LookAndFeel_V4
{
public:
    KnobFeels() = default;

    // "ValueDisplay"/"Background" and "ValueDisplay"/"Border"; transparent until then
    void updateColours();

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

private:
    juce::Colour fill, outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobFeels)
};

} // namespace brlg

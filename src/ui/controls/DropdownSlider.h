#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// A number shown as glowing text (prefix + value + suffix) that changes by
// dragging up or down, like a rotary knob without the knob: the curve panel's
// smoothing amount. Message thread only.
class DropdownSlider : public juce::Slider, public ColorThemeComponent
{
public:
    DropdownSlider (const GuiLayout& layout, const std::string& prefix, const std::string& suffix);

    // prefix + the value in the general number format (50 -> "50", 12.5 ->
    // "12.5", up to six significant digits) + suffix
    juce::String getDisplayText() const;

    void updateColours() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::GlowEffect glow;
    const GuiLayout& layout;
    juce::Colour textColour, highlightColour;
    juce::String prefix, suffix;
    float textHeightFactor = 2.0f / 3.0f;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownSlider)
};

} // namespace brlg

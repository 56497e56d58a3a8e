#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// A bare glowing number with a label before it ("X 8"), changed by dragging
// up or down; one half of a DualNumberSelector. Its owner reads its colours
// through updateColoursNow. Message thread only.
class NumberOnlySlider : public juce::Slider, public ColorThemeComponent
{
public:
    NumberOnlySlider (const GuiLayout& layout, const std::string& label);

    // label + the value with the number of decimals (0: the general format)
    juce::String getDisplayText() const;

    virtual void updateColoursNow();
    // the owner calls updateColoursNow instead
    void updateColours() override {}

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    const GuiLayout& layout;
    juce::String label;
    juce::Colour textColour, highlightColour;
    int numDecimals = 0;
    bool hovered = false;
    juce::GlowEffect glow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberOnlySlider)
};

} // namespace brlg

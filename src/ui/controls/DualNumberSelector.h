#pragma once

#include "NumberOnlySlider.h"
#include "ui/layout/GuiLayout.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <memory>
#include <string>

namespace brlg
{

// Two numbers side by side, "X " and "Y ", bound to the parameters prefix +
// "_x" and prefix + "_y" (the curve grid). A parameter the tree lacks leaves
// its number unbound. Its owner reads the colours through updateColoursNow.
// Message thread only.
class DualNumberSelector : public juce::Component, public ColorThemeComponent
{
public:
    DualNumberSelector (const GuiLayout& layout, juce::AudioProcessorValueTreeState& state,
                        const std::string& parameterPrefix);

    // called when either number changes, by the user or through its parameter
    std::function<void()> onChange;

    void updateColoursNow();
    // the owner calls updateColoursNow instead
    void updateColours() override {}

    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    NumberOnlySlider xSelector, ySelector;
    std::unique_ptr<juce::SliderParameterAttachment> xAttachment, yAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualNumberSelector)
};

} // namespace brlg

#pragma once

#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// A bare bold caption that lights up under the mouse (the guided tour's
// buttons). No background, no border. Message thread only.
class TextButton : public juce::Button,
                   public ColorThemeComponent
{
public:
    // the text is also the button's name; colours are read at once
    explicit TextButton (const std::string& text);

    // normal colour "Knobs"/"Mod Indicator", hover colour "Main"/"Highlight"
    void updateColours() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    std::string text;
    juce::Colour normalColour, hoverColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton)
};

} // namespace brlg

#pragma once

#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// A rounded box with a caption, lit while its toggle state is on (the save
// panel's Save and Cancel). The body darkens while pressed; hovering changes
// nothing. Message thread only.
class BigTextButton : public juce::Button,
                      public ColorThemeComponent
{
public:
    // the text is also the button's name; colours are read at once
    explicit BigTextButton (const std::string& text);

    // caption at alpha 102; body and outline unchanged
    void setDimmed (bool shouldBeDimmed);
    bool isDimmed() const { return dimmed; }

    // "OnOffButtons"/"Pressed1", "Pressed3", "Unpressed1", "Unpressed3",
    // "Off", "Border" and "Main"/"Text"
    void updateColours() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    bool dimmed = false;
    std::string text;
    juce::Colour pressed1, pressed3, released1, released3;
    juce::Colour onText, offText, border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BigTextButton)
};

} // namespace brlg

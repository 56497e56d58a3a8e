#pragma once

#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// A one-line caption sized to its own height: knob captions, the curve
// panel's captions, the slogan. Clicks pass through to whatever lies behind.
// Message thread only.
class TextLabel : public juce::Component,
                  public ColorThemeComponent
{
public:
    TextLabel();  // the text "unset"
    explicit TextLabel (const std::string& text);

    void setText (const std::string& text);
    const std::string& getText() const { return text; }

    // text height as a fraction of the label's height; 5/6 at construction
    void setTextHeightFactor (float factor);
    // drawn at alpha 102 (while the owner's section is switched off); wins over warning
    void setDimmed (bool shouldBeDimmed);
    bool isDimmed() const { return dimmed; }
    // drawn in "Buttons"/"Warn"
    void setWarning (bool shouldWarn);
    bool isWarning() const { return warning; }

    // text colour := "Labels"/"Text", warning colour := "Buttons"/"Warn";
    // both transparent until the first call
    void updateColours() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    juce::Colour textColour, warningColour;
    std::string text;
    bool dimmed = false;
    bool warning = false;
    float textHeightFactor = 5.0f / 6.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextLabel)
};

} // namespace brlg

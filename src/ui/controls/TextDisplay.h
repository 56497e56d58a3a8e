#pragma once

#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

namespace brlg
{

// Read-only text whose size follows the zoom setting rather than its own
// height (the preset browser's name, author and comment). One line with an
// ellipsis, or, in multi-line mode, up to five lines from the top left.
// Clicks pass through. Message thread only.
class TextDisplay : public juce::Component,
                    public ColorThemeComponent
{
public:
    explicit TextDisplay (const std::string& text);

    void setText (const std::string& text);
    const std::string& getText() const { return text; }

    // top-left justification and at most 5 lines
    void setMultiLine();

    // text colour := "Main"/"Text"; transparent until the first call
    void updateColours() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    juce::Colour textColour;
    juce::Justification justification { juce::Justification::centred };
    int maximumLines = 1;
    std::string text;
    float sizeFactor = 5.0f / 13.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextDisplay)
};

} // namespace brlg

#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <string>

namespace brlg
{

// A translucent overlay that dims part of the editor and catches the clicks
// that would otherwise reach what lies beneath it. A curve panel's curtain
// also shows a hint along its top edge until the user has made a first
// modulation. Message thread only.
class Curtain : public juce::Component, public ColorThemeComponent
{
public:
    Curtain();
    ~Curtain() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}
    void updateColours() override;

    void setText (const std::string& text);

    // every owner installs one before the curtain can be shown
    std::function<void()> onClick;

    bool isTextShown() const { return textShown; }
    const std::string& getHintText() const { return hintText; }
    juce::Colour getDimColour() const { return dimColour; }
    juce::Colour getTextColour() const { return textColour; }

    // the theme colours are opaque; the curtain applies its own transparency
    static constexpr juce::uint8 dimAlpha = 0xD9;
    static constexpr juce::uint8 textAlpha = 0xBF;

private:
    bool textShown = false;
    std::string hintText;
    juce::Colour dimColour;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Curtain)
};

} // namespace brlg

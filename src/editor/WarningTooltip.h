#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// A bubble that explains a questionable setting: a curve's rate modulated
// while the curve runs in sync with the host's tempo, which makes the curve
// jump. Its owner (a curve panel) decides when the warning applies and shows
// and hides it; the bubble hides itself when the pointer leaves it. It always
// shows its fixed text, never the label's own. Message thread only.
class WarningTooltip : public juce::Label, public ColorThemeComponent
{
public:
    WarningTooltip();
    ~WarningTooltip() override = default;

    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}
    // background "Main"/"Background Light", border "Main"/"Borders", text "Buttons"/"Warn"
    void updateColours() override;

    static juce::String getWarningText();
    // the text is fitted into the bubble on at most this many lines
    static constexpr int maximumLines = 5;

    juce::Colour getBackgroundColour() const { return backgroundColour; }
    juce::Colour getBorderColour() const { return borderColour; }
    juce::Colour getTextColour() const { return textColour; }

private:
    juce::Colour backgroundColour, borderColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningTooltip)
};

} // namespace brlg

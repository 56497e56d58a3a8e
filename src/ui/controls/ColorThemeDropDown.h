#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <string>

namespace brlg
{

// A choice drawn as centred text with a small downward chevron; a press opens
// its list, which may hold submenus (the filter type). Dimmed while the
// owner's section is off. Message thread only.
class ColorThemeDropDown : public juce::ComboBox, public ColorThemeComponent
{
public:
    // The layout and the parameter tree are taken for the owner's
    // convenience; the control draws from its own size alone.
    ColorThemeDropDown (const GuiLayout& layout, juce::AudioProcessorValueTreeState& state);
    ~ColorThemeDropDown() override;

    // adds an item, not ticked, to a menu (this control's root menu or a
    // submenu the owner adds to it)
    static void addMenuItem (juce::PopupMenu& menu, int id, const std::string& text, bool enabled);
    // adds the formant filter's item, enabled like every other
    void addFormantItem (const juce::String& text);

    void setTextHeightFactor (float factor);
    void setDimmed (bool shouldDim);
    bool isDimmed() const { return dimmed; }

    void updateColours() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    // the combo box's own text label is never laid out
    void resized() override {}

private:
    MenuFeels menuFeels;
    juce::Colour textColour, highlightColour;
    bool dimmed = false;
    float textHeightFactor = 2.0f / 3.0f;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorThemeDropDown)
};

} // namespace brlg

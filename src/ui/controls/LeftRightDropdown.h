#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <string>
#include <vector>

namespace brlg
{

// A choice drawn as glowing text between two chevrons: the chevrons step to
// the previous and next item, a press between them opens the list (routing,
// curve run mode, polarity and time mode). Changes are announced
// asynchronously through the combo box's onChange. Message thread only.
class LeftRightDropdown : public juce::ComboBox, public ColorThemeComponent
{
public:
    // prefix: drawn before the selected item's text, may be empty. The
    // parameter tree is taken for the owner's convenience and not used.
    LeftRightDropdown (const GuiLayout& layout, juce::AudioProcessorValueTreeState& state, const std::string& prefix);
    ~LeftRightDropdown() override;

    // called on mouse enter and exit; empty until the owner sets them
    std::function<void()> onMouseEnter, onMouseExit;

    // stepping past either end wraps round to the other
    void setWrapAround();
    // text height as a fraction of the control's height (2/3 until set)
    void setTextHeightFactor (float factor);

    // Adds an item to the list and to the stepping order. An empty text or
    // the id 0 (which means "nothing selected") adds nothing.
    void addItem (const juce::String& text, int id);
    // Says the list is complete. The stepping order is closed after every
    // item already, so an owner that forgets this still steps correctly.
    void linkLastItem();

    // draws the text and chevrons in the warning colour
    void setWarning (bool shouldWarn);

    // the id a chevron press on the right (+1) or left (-1) selects from the
    // current selection; the selection itself when it has nowhere to go or
    // is not in the list
    int getSteppedId (int direction) const;

    void updateColours() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    enum class Zone { left, centre, right };
    Zone zoneAt (float x) const;

    const GuiLayout& layout;
    juce::String prefix;
    MenuFeels menuFeels;
    juce::Colour textColour, highlightColour, warningColour;
    bool warning = false;
    bool leftHovered = false, rightHovered = false, centreHovered = false;
    float textHeightFactor = 2.0f / 3.0f;
    // the ids in the order the chevrons step through them
    std::vector<int> stepOrder;
    bool wrapAround = false;
    juce::GlowEffect glow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightDropdown)
};

} // namespace brlg

/*
 * A combo box painted by hand: paint draws the current text centred and a chevron near the right
 * edge, and its own MenuFeels draws the popup list. The hover and dim flags only change colours
 * and repaint. updateColours refreshes both the control's colours and those of MenuFeels.
 */
#include "ColorThemeDropDown.h"
#include "engine/EngineCodes.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

ColorThemeDropDown::ColorThemeDropDown (const GuiLayout&, juce::AudioProcessorValueTreeState&)
    : juce::ComboBox (juce::String())
{
    // The look and feel stays set for the control's whole life; the destructor clears it before
    // the menuFeels member is destroyed.
    setLookAndFeel (&menuFeels);
}

ColorThemeDropDown::~ColorThemeDropDown()
{
    // Closing an open popup first keeps it from outliving the look and feel it draws with.
    hidePopup();
    setLookAndFeel (nullptr);
}

void ColorThemeDropDown::addMenuItem (juce::PopupMenu& menu, int id, const std::string& text, bool enabled)
{
    menu.addItem (id, text, enabled, false);
}

void ColorThemeDropDown::addFormantItem (const juce::String& text)
{
    // The FilterType::formant code is the item id, so choosing it makes that code the selected id.
    addItem (text, FilterType::formant);
}

void ColorThemeDropDown::setTextHeightFactor (float factor)
{
    textHeightFactor = factor;
    repaint();
}

void ColorThemeDropDown::setDimmed (bool shouldDim)
{
    dimmed = shouldDim;
    repaint();
}

void ColorThemeDropDown::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Main", "Text");
    highlightColour = theme.getColour ("Main", "Highlight");
    menuFeels.updateColours();
}

void ColorThemeDropDown::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ColorThemeDropDown::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ColorThemeDropDown::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // 102 of 255: a dimmed type menu reads as 40 % there
    const auto colour = dimmed ? textColour.withAlpha ((juce::uint8) 102) : textColour;

    g.setColour (colour);
    g.setFont (getCustomFont().withHeight (h * textHeightFactor));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);

    // only the arrow lights up under the mouse
    if (hovered)
        g.setColour (highlightColour);
    // The arrow spans 87 % to 92 % of the width and dips from 40 % to 60 % of the height: on a 200
    // by 30 box it runs from (174, 12) through (179, 18) to (184, 12).
    juce::Path arrow;
    arrow.startNewSubPath (0.87f * w, 0.4f * h);
    arrow.lineTo (0.895f * w, 0.6f * h);
    arrow.lineTo (0.92f * w, 0.4f * h);
    // Unless hovered, the arrow keeps the text colour set above, dimmed or not; the stroke is 5 %
    // of the height with a mitred joint and round ends.
    g.strokePath (arrow, juce::PathStrokeType (0.05f * h, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

} // namespace brlg

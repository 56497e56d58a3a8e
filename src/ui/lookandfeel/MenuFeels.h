#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// The look of every popup menu: themed colours and item sizes that follow the
// zoom step. The framework draws menu items at a fixed 17 px; here the item
// text is 2.31 px per zoom step and the ideal item sizes are scaled by
// 0.1225 per step. The zoom setting is read at every call, so a menu opened
// after a zoom change is sized for the new step. Message thread only.
//
// Each owner holds its own instance, calls updateColours from its own colour
// reading and takes the look-and-feel off its widget before it dies.
//
// A combo box asks for item sizes with the height of its own text label as
// the standard item height; the combo boxes of the editor keep that label at
// height 0, so their items get the font-based height scaled by the zoom.
class MenuFeels : public juce::LookAndFeel_V4
{
public:
    MenuFeels();

    // Reads "Menu"/"Text", "Main"/"Text", "Menu"/"Background" and
    // "Menu"/"Background Highlight". Until then every colour is transparent.
    void updateColours();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                    int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;

    // height of the item text at a zoom step: 3.3 x 0.7 = 2.31 px per step
    static float getItemFontHeight (int zoomStep);
    // factor applied to the framework's ideal item sizes: 0.25 x 0.7 x 0.7 per step
    static float getIdealSizeFactor (int zoomStep);

private:
    juce::Colour itemText, highlightedItemText, background, highlightedBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuFeels)
};

} // namespace brlg

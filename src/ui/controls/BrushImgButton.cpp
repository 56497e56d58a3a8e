/*
 * Draws a brush button from three pictures: selected whenever toggled on, hover while the mouse is
 * over an unselected one, otherwise idle, whatever the press state.
 */
#include "BrushImgButton.h"

namespace brlg
{

// Both on pictures are onName and both off pictures offName, so getImage (onDown) and getImage
// (offDown) are the selected and idle pictures.
BrushImgButton::BrushImgButton (const GuiLayout& guiLayout, int brush, const std::string& offName,
                                const std::string& onName, const std::string& hoverName)
    : ImgButton (guiLayout, onName, onName, offName, offName),
      brushMode (brush)
{
    setHoverImage (hoverName);
}

void BrushImgButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    g.setOpacity (1.0f);
    if (getToggleState())
        g.drawImageAt (getImage (onDown), 0, 0);
    else if (highlighted)
        g.drawImageAt (getHoverImage(), 0, 0);
    else
        g.drawImageAt (getImage (offDown), 0, 0);
}

} // namespace brlg

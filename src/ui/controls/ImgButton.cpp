/*
 * A button made only of pictures. resized reloads the four state pictures, and the hover picture
 * if set, at the layout's current zoom step. paintButton picks one by toggle and press state. The
 * hover picture takes precedence only while the button is not pressed.
 */
#include "ImgButton.h"

namespace brlg
{

ImgButton::ImgButton (const GuiLayout& l, const std::string& onUpName, const std::string& onDownName,
                      const std::string& offUpName, const std::string& offDownName)
    : juce::Button ("ImgButton"),
      imageNames { onUpName, onDownName, offUpName, offDownName },
      layout (l)
{
    // Clicks fire on mouse down, not on release.
    setTriggeredOnMouseDown (true);
}

void ImgButton::setHoverImage (const std::string& name)
{
    hoverImageName = name;
    // Only the name is stored; until the next resize the hover picture is empty and hovering draws
    // nothing.
    hasHoverImage = true;
}

void ImgButton::resized()
{
    // a zoom change lays every section out again, which brings the new step's pictures
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = layout.getScaledImage (imageNames[i]);
    if (hasHoverImage)
        hoverImage = layout.getScaledImage (hoverImageName);
}

void ImgButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setOpacity (1.0f);
    if (! down && hasHoverImage && highlighted)
    {
        g.drawImageAt (hoverImage, 0, 0);
        return;
    }
    const auto on = getToggleState();
    // For example, a button toggled off and pressed shows offDown.
    g.drawImageAt (images[(size_t) (down ? (on ? onDown : offDown) : (on ? onUp : offUp))], 0, 0);
}

} // namespace brlg

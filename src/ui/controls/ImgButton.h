#pragma once

#include "ui/layout/GuiLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <string>

namespace brlg
{

// A button drawn entirely from images of the layout (power, save, menu,
// logo, close, favourites, random): one picture per toggle state and press
// state, and an optional picture while the mouse is over it. The images are
// loaded for the current zoom step at every resize and drawn unscaled at the
// top left, so the button's bounds should be its layout element at that
// step. It fires on the press, not the release. Message thread only.
class ImgButton : public juce::Button
{
public:
    // image base names for toggled on and up, on and down, off and up, off and down
    ImgButton (const GuiLayout& layout, const std::string& onUp, const std::string& onDown,
               const std::string& offUp, const std::string& offDown);

    // shown while the mouse is over the button and it is not pressed; loaded at the next resize
    void setHoverImage (const std::string& name);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

protected:
    enum Picture { onUp, onDown, offUp, offDown };
    const juce::Image& getImage (Picture p) const { return images[(size_t) p]; }
    const juce::Image& getHoverImage() const { return hoverImage; }

private:
    std::array<std::string, 4> imageNames;
    std::string hoverImageName;
    std::array<juce::Image, 4> images;
    juce::Image hoverImage;
    bool hasHoverImage = false;
    const GuiLayout& layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgButton)
};

} // namespace brlg

#pragma once

#include "ImgButton.h"

namespace brlg
{

// A brush button of the curve panel: shows only its selected, hovered and
// idle pictures (a press does not change the picture, and the selected one
// stays while hovered or pressed), and carries the BrushMode it selects.
// Toggling and the radio group are the owner's to set. Message thread only.
class BrushImgButton : public ImgButton
{
public:
    // images: off (idle), on (selected), hover
    BrushImgButton (const GuiLayout& layout, int brushMode, const std::string& offName,
                    const std::string& onName, const std::string& hoverName);

    int getBrushMode() const { return brushMode; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    const int brushMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrushImgButton)
};

} // namespace brlg

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The star in the first column of every preset-table row: bright when the
// preset is a favourite, faint when not. A press flips the mark and tells the
// table's model, which stores it. Message thread only.
class FavouriteIcon : public juce::Component
{
public:
    // the colour stays the icon's for as long as it lives
    explicit FavouriteIcon (juce::Colour colour);

    // called after a press has flipped the mark; empty does nothing
    std::function<void()> onClick;

    void setFavourite (bool shouldBeFavourite);
    bool isFavourite() const { return favourite; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // A five-pointed star of radius 0.4 h round the centre of a w x h box,
    // drawn in one stroke from its top point, so that filling it with
    // non-zero winding fills the pentagon at its heart too.
    static juce::Path makeStar (float width, float height);

    // what the faint star keeps of the colour's alpha (51 of 255)
    static constexpr float faintAlpha = 0.2f;

private:
    bool favourite = false;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavouriteIcon)
};

} // namespace brlg

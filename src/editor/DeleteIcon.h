#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The cross in the last column of a user preset's row: red while the mouse
// is over it; a press asks the table's model to delete that preset. Message
// thread only.
class DeleteIcon : public juce::Component
{
public:
    // the colour stays the icon's for as long as it lives
    explicit DeleteIcon (juce::Colour colour);

    // called on a press; empty does nothing. It may delete this icon.
    std::function<void()> onClick;

    bool isHovered() const { return hovered; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The two diagonals of the height-sided square centred in a w x h box,
    // inset by 0.3 h on every side.
    static juce::Path makeCross (float width, float height);

    static constexpr juce::uint32 hoverColour = 0xffff0000;

private:
    bool hovered = false;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteIcon)
};

} // namespace brlg

#pragma once

#include <juce_graphics/juce_graphics.h>
#include <map>

namespace brlg::host
{

// The editor's layout table (resources/GuiData.json) read on the host side,
// so that tests can aim clicks and look at pixels where the editor puts
// things: named rectangles on the 144 x 96 unit grid, scaled by the zoom step
// (pixels per unit) exactly as the editor scales them.
class LayoutTable
{
public:
    // Reads the table; an unreadable file gives an empty table.
    explicit LayoutTable (const juce::File& json);

    // The table of the source tree the host was built from.
    static const LayoutTable& standard();

    bool has (const juce::String& name) const;

    // As the editor's layout lookups: fractions dropped before scaling
    // (bounds), kept (boundsFloat); expand grows the element by one step on
    // every side. An unknown name gives an empty rectangle.
    juce::Rectangle<int> bounds (const juce::String& name, int zoomStep, bool expand = false) const;
    juce::Rectangle<float> boundsFloat (const juce::String& name, int zoomStep) const;
    // the centre of bounds (name), in editor pixels
    juce::Point<int> centre (const juce::String& name, int zoomStep) const;

private:
    struct Element
    {
        double x = 0, y = 0, w = 0, h = 0;
    };
    std::map<juce::String, Element> elements;
};

} // namespace brlg::host

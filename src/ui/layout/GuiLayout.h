#pragma once

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>
#include <atomic>
#include <string>

namespace brlg
{

// The editor's geometry: named rectangles on a 144 x 96 unit grid, scaled by
// the zoom step (pixels per unit: 4, 6, 8, 10 or 12), and the embedded images
// drawn at each zoom step. The table is only ever read, so the render thread
// may use it beside the message thread.
class GuiLayout
{
public:
    // zoomStep is the editor's current step, read at every call
    explicit GuiLayout (const std::atomic<int>& zoomStep);

    juce::Rectangle<int> getBounds (const std::string& name, bool expand = false) const;
    juce::Rectangle<int> getRoundedBounds (const std::string& name, bool expand = false) const;
    juce::Rectangle<float> getBoundsFloat (const std::string& name) const;
    juce::Image getScaledImage (const std::string& name) const;

    // the same at an explicit step, for a caller that read the step once
    juce::Rectangle<int> getBounds (const std::string& name, bool expand, int step) const;
    juce::Rectangle<int> getRoundedBounds (const std::string& name, bool expand, int step) const;
    juce::Rectangle<float> getBoundsFloat (const std::string& name, int step) const;
    static juce::Image getScaledImage (const std::string& name, int step);

    // whether the table has the element with its four numbers
    bool hasElement (const std::string& name) const;
    int getZoomStep() const { return zoomStep.load (std::memory_order_relaxed); }

private:
    struct Element
    {
        bool valid = false;
        double x = 0, y = 0, w = 0, h = 0;
    };
    Element find (const std::string& name) const;

    nlohmann::json table;
    const std::atomic<int>& zoomStep;

    JUCE_DECLARE_NON_COPYABLE (GuiLayout)
};

// A zoom step the editor can use (MainConfig::usableGuiSize): below 4 the
// default 8 (200 %), above 12 the largest step 12, anything between as it is.
int validZoomStep (int step);

} // namespace brlg

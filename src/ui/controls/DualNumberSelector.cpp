/*
 * Places two number sliders side by side and ties each to its parameter through a slider
 * attachment when the tree has it. Both sliders' value changes go to the single onChange callback.
 * The owner pushes colours through updateColoursNow.
 */
#include "DualNumberSelector.h"

namespace brlg
{

namespace
{
std::unique_ptr<juce::SliderParameterAttachment> attachIfPresent (juce::AudioProcessorValueTreeState& state,
                                                                  const std::string& id, juce::Slider& slider)
{
    // For an unknown id the attachment stays null and that slider moves freely without writing a
    // parameter; the tree's undo manager is passed on so the attachment can record changes in it.
    if (auto* parameter = state.getParameter (id))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, state.undoManager);
    return nullptr;
}
} // namespace

DualNumberSelector::DualNumberSelector (const GuiLayout& layout, juce::AudioProcessorValueTreeState& state,
                                        const std::string& parameterPrefix)
    : xSelector (layout, "X "),
      ySelector (layout, "Y ")
{
    addAndMakeVisible (xSelector);
    addAndMakeVisible (ySelector);

    // A prefix of "grid" binds "grid_x" and "grid_y".
    xAttachment = attachIfPresent (state, parameterPrefix + "_x", xSelector);
    yAttachment = attachIfPresent (state, parameterPrefix + "_y", ySelector);

    for (auto* selector : { &xSelector, &ySelector })
    {
        // onChange is read at each change, so the owner may set it after construction; while it is
        // unset, changes are ignored.
        selector->onValueChange = [this]
        {
            if (onChange)
                onChange();
        };
        // a grid step is a small target: slower than the framework's 250 pixels
        selector->setMouseDragSensitivity (600);
    }
}

void DualNumberSelector::updateColoursNow()
{
    xSelector.updateColoursNow();
    ySelector.updateColoursNow();
}

void DualNumberSelector::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int half = (int) ((float) w * 0.5f);
    const int leftWidth = juce::jmin (w, half);
    // A width of 101 gives halves of 50: x covers pixels 0 to 49 and y covers 51 to 100.
    const int rightWidth = juce::jmin (w - leftWidth, half);
    // an odd width leaves the middle pixel between the two
    xSelector.setBounds (0, 0, leftWidth, h);
    ySelector.setBounds (w - rightWidth, 0, rightWidth, h);
}

} // namespace brlg

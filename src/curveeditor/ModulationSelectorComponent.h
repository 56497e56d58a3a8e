#pragma once

#include "DragDropTrigger.h"
#include "editor/CurtainComponent.h"
#include <functional>
#include <string>

namespace brlg
{

class ModulationManager;

// One tab of the modulation section's source column: a curve tab (Curve 1 to
// 4) selects its curve, the stereo tab only carries its handle. Each tab
// holds its source's drag handle (the lower half of a curve tab, the whole
// content area of the stereo tab) and draws its picture and, on a curve tab,
// the curve's digit above the handle: in the curve's colour while the tab is
// selected or hovered, grey otherwise. Message thread only.
class ModulationSelectorComponent : public CurtainComponent
{
public:
    ModulationSelectorComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state,
                                 std::string label, int source, std::string imageNotSelected,
                                 std::string imageSelected);
    ~ModulationSelectorComponent() override;

    // called by a press; the owner installs it before the tab can be pressed
    std::function<void()> onSelect;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Its own colour hook does nothing: the section calls this one with the label.
    void updateColours() override {}
    void updateColours (const std::string& label);

    void setContentArea (float x0, float y0, float x1, float y1);
    void setSelected (bool isSelected);
    bool isSelected() const { return selected; }
    bool isHovered() const { return hovered; }
    // the label's colour as painted now
    juce::Colour getLabelColour() const { return selected || hovered ? activeLabelColour : inactiveLabelColour; }
    // after layout: the label's area (curve tabs) or the handle's (stereo tab)
    juce::Rectangle<int> getContentArea() const { return contentArea; }
    bool isStereoSource() const;
    int getSource() const { return source; }

    // gives the handle the manager and puts it on the manager's repaint list
    void registerDragTrigger (ModulationManager* manager);
    DragDropTrigger& getDragTrigger() { return dragHandle; }

private:
    DragDropTrigger dragHandle;
    juce::Colour activeLabelColour, inactiveLabelColour;
    juce::Image notSelectedImage, selectedImage;
    std::string notSelectedImageName, selectedImageName;
    int source;
    std::string label;
    bool selected = false;
    bool hovered = false;
    float contentX0 = 0, contentY0 = 0, contentX1 = 1, contentY1 = 1;
    juce::Rectangle<int> contentArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSelectorComponent)
};

} // namespace brlg

#include "DragDropTrigger.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

DragDropTrigger::DragDropTrigger (QuillmarrowEditor& e, int s) : editor (&e), source (s) {}

void DragDropTrigger::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown() && onStartDrag)
        onStartDrag (source);
}

void DragDropTrigger::updateColours (const std::string&)
{
    idleColour = ColorThemeManager::getInstance().getColour ("Labels", "Text");
}

void DragDropTrigger::paint (juce::Graphics& g)
{
    if (modulationManager == nullptr)
        return;

    const auto side = (float) juce::jmin (getWidth(), getHeight());
    const auto ring = getLocalBounds().toFloat().withSizeKeepingCentre (side, side).reduced (side * 0.2f);
    g.setColour (idleColour);
    g.drawEllipse (ring, juce::jmax (1.0f, side * 0.06f));
}

} // namespace brlg

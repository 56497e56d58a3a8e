#include "SavePresetComponent.h"
#include "QuillmarrowEditor.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

SavePresetComponent::SavePresetComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s, TopBar& bar)
    : editor (e), state (s), topBar (bar)
{
    addAndMakeVisible (cancelButton);
    cancelButton.onClick = [this] { closePanel(); };
}

void SavePresetComponent::closePanel()
{
    editor.closeSavePanel();
}

void SavePresetComponent::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (border);
    g.drawRect (getLocalBounds());
}

void SavePresetComponent::resized()
{
    const auto area = getLocalBounds();
    cancelButton.setBounds (area.withSizeKeepingCentre (area.getWidth() / 4, area.getHeight() / 8)
                                .withY (area.getBottom() - area.getHeight() / 4));
}

void SavePresetComponent::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    background = theme.getColour ("Main", "Background");
    border = theme.getColour ("Main", "Borders");
}

} // namespace brlg

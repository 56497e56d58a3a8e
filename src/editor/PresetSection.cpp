#include "PresetSection.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

PresetSection::PresetSection (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s) : CurtainComponent (e, s) {}

void PresetSection::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void PresetSection::resized()
{
    curtain.setBounds (getLocalBounds());
}

void PresetSection::updateColours()
{
    CurtainComponent::updateColours();
    background = ColorThemeManager::getInstance().getColour ("Main", "Background");
}

void PresetSection::refreshFromState (const juce::ValueTree& tree)
{
    const auto strings = tree.getChildWithName (ids::string);
    presetName = strings.getProperty (ids::presetName).toString();
    presetAuthor = strings.getProperty (ids::presetAuthor).toString();
    presetComment = strings.getProperty (ids::presetComment).toString();
}

} // namespace brlg

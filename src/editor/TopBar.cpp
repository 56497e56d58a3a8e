#include "TopBar.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"

namespace brlg
{

TopBar::TopBar (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s) : CurtainComponent (e, s), presetSelector (e, s)
{
    addAndMakeVisible (menuButton);
    addAndMakeVisible (presetSelector);
    addAndMakeVisible (saveButton);
    menuButton.onClick = [this] { if (onMenu) onMenu(); };
    saveButton.onClick = [&e] { e.openSavePanel(); };

    // a lowered curtain covers every control of the bar
    curtain.toFront (false);
    presetSelector.setPresetName ("patch");
}

void TopBar::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    saveButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_save_off_1")));
    menuButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_menu_off_1")));
    presetSelector.setBounds (getLocalArea (&editor, layout.getBoundsFloat ("PatchSelector").toNearestIntEdges()));
}

void TopBar::updateColours()
{
    CurtainComponent::updateColours();
    presetSelector.updateColours();
}

void TopBar::refreshFromState (juce::AudioProcessorValueTreeState& s)
{
    const auto strings = s.state.getChildWithName (ids::string);
    presetSelector.setPresetName (strings.getProperty (ids::presetName).toString().toStdString());
}

} // namespace brlg

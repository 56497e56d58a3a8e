#include "TopBar.h"
#include "QuillmarrowEditor.h"
#include "engine/ParameterIds.h"

namespace brlg
{

TopBar::TopBar (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s) : CurtainComponent (e, s)
{
    addAndMakeVisible (menuButton);
    addAndMakeVisible (saveButton);
    menuButton.onClick = [this] { if (onMenu) onMenu(); };
    saveButton.onClick = [&e] { e.openSavePanel(); };

    // a lowered curtain covers every control of the bar
    curtain.toFront (false);
}

void TopBar::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    saveButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_save_off_1")));
    menuButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_menu_off_1")));
}

void TopBar::updateColours()
{
    CurtainComponent::updateColours();
}

void TopBar::refreshFromState (juce::AudioProcessorValueTreeState& s)
{
    const auto strings = s.state.getChildWithName (ids::string);
    presetName = strings.getProperty (ids::presetName).toString().toStdString();
}

} // namespace brlg

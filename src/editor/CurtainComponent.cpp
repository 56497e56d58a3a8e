#include "CurtainComponent.h"
#include "QuillmarrowEditor.h"

namespace brlg
{

CurtainComponent::CurtainComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : editor (e), state (s)
{
    addChildComponent (curtain);
    // the editor may still be under construction here; the action only runs on a click
    curtain.onClick = [&e] { e.exitModulationEditMode(); };
}

void CurtainComponent::resized()
{
    curtain.setBounds (getLocalBounds());
}

void CurtainComponent::showCurtain()
{
    curtain.setVisible (true);
}

void CurtainComponent::hideCurtain()
{
    curtain.setVisible (false);
}

void CurtainComponent::setCurtainText (const std::string& text)
{
    curtain.setText (text);
}

void CurtainComponent::updateColours()
{
    curtain.updateColours();
}

} // namespace brlg

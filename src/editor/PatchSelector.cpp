#include "PatchSelector.h"
#include "QuillmarrowEditor.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

PatchSelector::PatchSelector (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState&) : editor (e)
{
}

void PatchSelector::setPresetName (const std::string& name)
{
    presetName = name;
    repaint();
}

void PatchSelector::mouseDown (const juce::MouseEvent& e)
{
    // a square of the height at either end is left to the arrows
    const auto h = (float) getHeight();
    if (e.position.x >= h && e.position.x <= (float) getWidth() - h)
        editor.getPresetBrowser().setVisible (true);
}

void PatchSelector::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (getCustomFont().withHeight ((float) getHeight() / 1.5f));
    g.drawText (juce::String::fromUTF8 (presetName.c_str()), textAreaBetweenChevrons (getWidth(), getHeight()),
                juce::Justification::centred, false);
}

void PatchSelector::updateColours()
{
    textColour = ColorThemeManager::getInstance().getColour ("Main", "Text");
}

} // namespace brlg

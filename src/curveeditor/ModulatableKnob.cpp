#include "ModulatableKnob.h"
#include "engine/ModulationManager.h"

namespace brlg
{

ModulatableKnob::ModulatableKnob (int dest, QuillmarrowEditor& e, bool isBig)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      editor (&e), destination (dest), big (isBig)
{
}

void ModulatableKnob::setModulatedValuePointers (const float* left, const float* right)
{
    leftValue = left;
    rightValue = right;
}

void ModulatableKnob::setModulated (bool isModulated)
{
    modulated = isModulated;
    if (onModulationChanged)
        onModulationChanged();
}

void ModulatableKnob::updateModulated()
{
    if (modulationManager != nullptr)
        setModulated (modulationManager->isModulated (destination));
}

void ModulatableKnob::enterModulationEditMode (int source)
{
    editSource = source;
    editFlag = 1;
    repaint();
}

void ModulatableKnob::exitModulationEditMode()
{
    // no repaint: the curtains going up repaint the sections, knobs included
    editFlag = 0;
}

} // namespace brlg

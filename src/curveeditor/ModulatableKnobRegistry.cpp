/*
 * Keeps the editor's modulatable knobs in a list and passes edit-mode changes and modulated-state
 * refreshes to every non-null knob in it.
 */
#include "ModulatableKnobRegistry.h"
#include "ModulatableKnob.h"

namespace brlg
{

void ModulatableKnobRegistry::registerKnob (ModulatableKnob* knob)
{
    // A null knob is still appended; only a non-null one is handed the manager.
    knobs.push_back (knob);
    if (knob != nullptr)
        knob->setModulationManager (modulationManager);
}

void ModulatableKnobRegistry::enterModulationEditMode (int source)
{
    for (auto* knob : knobs)
        if (knob != nullptr)
            knob->enterModulationEditMode (source);
}

void ModulatableKnobRegistry::exitModulationEditMode()
{
    for (auto* knob : knobs)
        if (knob != nullptr)
            knob->exitModulationEditMode();
}

void ModulatableKnobRegistry::updateModulatedStates()
{
    for (auto* knob : knobs)
        if (knob != nullptr)
            knob->updateModulated();
}

} // namespace brlg

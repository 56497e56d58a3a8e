#pragma once

#include <vector>

namespace brlg
{

class ModulatableKnob;
class ModulationManager;

// Every modulatable knob of one editor, in registration order: hands each
// knob the modulation manager and applies edit-mode changes and modulated-
// state refreshes to all of them at once. The knobs belong to the sections;
// null entries are skipped. Message thread only.
class ModulatableKnobRegistry
{
public:
    explicit ModulatableKnobRegistry (ModulationManager* manager) : modulationManager (manager) {}

    void registerKnob (ModulatableKnob* knob);
    void enterModulationEditMode (int source);
    void exitModulationEditMode();
    void updateModulatedStates();

    const std::vector<ModulatableKnob*>& getKnobs() const { return knobs; }

private:
    std::vector<ModulatableKnob*> knobs;
    ModulationManager* modulationManager;
};

} // namespace brlg

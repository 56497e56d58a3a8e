#pragma once

#include <vector>

namespace brlg
{

class ModulatableKnob;
class ModulationManager;

// Every modulatable knob of one editor, in registration order. The editor
// builds it with the processor's modulation manager before any section; the
// sections register their knobs from their constructors (through
// QuillmarrowEditor::registerModulatableKnob), which hands each knob the
// manager. Edit-mode changes and modulated-state refreshes then reach all
// knobs at once. The knobs belong to the sections, which the editor destroys
// before the registry; null entries are skipped. Message thread only.
class ModulatableKnobRegistry
{
public:
    explicit ModulatableKnobRegistry (ModulationManager* manager) : modulationManager (manager) {}

    // appends the knob and gives it the registry's manager
    void registerKnob (ModulatableKnob* knob);
    // every knob: edit source := source, edit flag set, repainted
    void enterModulationEditMode (int source);
    // every knob: edit flag cleared
    void exitModulationEditMode();
    // every knob: modulated flag := whether the manager lists its destination
    void updateModulatedStates();

    const std::vector<ModulatableKnob*>& getKnobs() const { return knobs; }

private:
    std::vector<ModulatableKnob*> knobs;
    ModulationManager* modulationManager;
};

} // namespace brlg

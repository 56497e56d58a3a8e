#include "ModulationManager.h"

namespace brlg
{

void ModulationManager::attachPolarityListener (juce::ValueTree&) {}

void ModulationManager::refresh()
{
    for (auto* c : repaintComponents)
        c->repaint();
}

} // namespace brlg

#pragma once

#include "ModulationMatrix.h"
#include "MSEGEngine.h"
#include "TreeListenerNonParam.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace brlg
{

// The user's modulation assignments. Lives on the message thread and mirrors
// every change into the matrix. Minimal until the manager lands.
class ModulationManager
{
public:
    explicit ModulationManager (ModulationMatrix& m) : matrix (&m) {}

    void attachPolarityListener (juce::ValueTree& miscTree);
    void registerEngine (MSEGEngine* engine) { engines.push_back (engine); }
    void addRepaintComponent (juce::Component* c) { repaintComponents.push_back (c); }
    void clearRepaintComponents() { repaintComponents.clear(); }
    void refresh();

private:
    ModulationMatrix* matrix;
    TreeListenerNonParam polarityListener;
    std::vector<MSEGEngine*> engines;
    std::vector<juce::Component*> repaintComponents;
};

} // namespace brlg

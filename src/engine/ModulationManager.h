#pragma once

#include "ModulationMatrix.h"
#include "MSEGEngine.h"
#include "TreeListenerNonParam.h"
#include <nlohmann/json.hpp>
#include <atomic>
#include <vector>

namespace juce
{
class Component;
}

namespace brlg
{

// The user's modulation assignments (source, destination, amount). The JSON
// array is the one list of record: the state document stores it as it is
// under "modulation". Every edit is mirrored into the matrix under its lock;
// afterwards each curve runtime runs only while its curve is used as a source,
// and the registered components repaint. Lives on the message thread.
class ModulationManager
{
public:
    explicit ModulationManager (ModulationMatrix& matrix);
    ~ModulationManager();

    // set-up by the processor and the editor
    void attachPolarityListener (juce::ValueTree& miscTree);
    void registerEngine (MSEGEngine* engine);
    void addRepaintComponent (juce::Component* component);
    void clearRepaintComponents();

    // queries: linear walks over the list, first match wins
    std::vector<int> getDestinations (int source) const;
    std::vector<int> getSources (int destination) const;
    bool isModulated (int destination) const;
    bool isSourceUsed (int source) const;
    bool hasModulation (int source, int destination) const;
    float getAmount (int source, int destination) const;
    // Whether a knob draws the depth of this source on both sides of its value.
    bool isBipolar (int source) const;

    // edits
    void addModulation (int source, int destination, float amount);
    void updateAmount (int source, int destination, float amount);
    void setModulation (int source, int destination, float amount);
    void removeModulation (int source, int destination);
    void clearSource (int source);
    void clearDestination (int destination);
    // Replaces the list by a document's "modulation" array. A bad entry raises
    // nlohmann::json::type_error; the entries before it stay loaded.
    void fromJson (const nlohmann::json& list);
    void refresh();

    // A copy of the list as the state document stores it. Safe from any
    // thread: a host may save its chunk off the message thread while the
    // user edits an assignment.
    nlohmann::json getModulations() const
    {
        const juce::ScopedLock sl (listLock);
        return modulations;
    }

    void polarityChanged (juce::ValueTree& tree, const juce::Identifier& property);

private:
    nlohmann::json modulations = nlohmann::json::array();
    // held while the message thread changes the list and while a copy is
    // taken; never taken on the audio thread
    juce::CriticalSection listLock;
    ModulationMatrix* matrix;
    TreeListenerNonParam polarityListener;
    // written by the polarity listener, which may run off the message thread
    // while a state is restored; read by the knobs
    std::atomic<bool> bipolar[4] { { false }, { false }, { false }, { false } };
    std::vector<MSEGEngine*> engines;
    std::vector<juce::Component*> repaintComponents;

    // The tree the polarity listener is registered with, so it can leave it:
    // a ValueTree keeps raw listener pointers.
    juce::ValueTree polarityTree;

    JUCE_DECLARE_NON_COPYABLE (ModulationManager)
};

} // namespace brlg

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

class ModulationManager;
class QuillmarrowEditor;

// The rotary control of a parameter that can be a modulation destination.
// Stand-in: a plain framework rotary slider that keeps the modulation state
// the editor's registry drives (manager, edit mode and edit source, modulated
// flag); it neither draws modulation nor edits depths yet. Message thread only.
class ModulatableKnob : public juce::Slider
{
public:
    ModulatableKnob (int destination, QuillmarrowEditor& editor, bool big);
    ~ModulatableKnob() override = default;

    // called after every change of the modulated flag; owners replace it
    std::function<void()> onModulationChanged = [] {};

    void setModulationManager (ModulationManager* manager) { modulationManager = manager; }
    void setModulatedValuePointers (const float* left, const float* right);
    void setModulated (bool isModulated);
    // the modulated flag from the manager: whether the destination has an assignment
    void updateModulated();

    void enterModulationEditMode (int source);
    void exitModulationEditMode();

    bool isInModulationEditMode() const { return editFlag != 0; }
    int getEditSource() const { return editSource; }
    int getDestination() const { return destination; }
    bool isModulated() const { return modulated; }
    ModulationManager* getModulationManager() const { return modulationManager; }

private:
    ModulationManager* modulationManager = nullptr;
    QuillmarrowEditor* editor;
    const float* leftValue = nullptr;
    const float* rightValue = nullptr;
    int editFlag = 0;
    int editSource = 0;
    int destination;
    bool modulated = false;
    bool big;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatableKnob)
};

} // namespace brlg

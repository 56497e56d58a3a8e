#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <string>

namespace brlg
{

class ModulationManager;
class QuillmarrowEditor;

// The round handle of one modulation source: a left press starts a
// modulation assignment (its owner puts the editor into modulation-edit
// mode). Stand-in: a plain ring, drawn once the handle knows the manager.
// Message thread only.
class DragDropTrigger : public juce::Component, public ColorThemeComponent
{
public:
    DragDropTrigger (QuillmarrowEditor& editor, int source);
    ~DragDropTrigger() override = default;

    // called by a left press with the handle's source
    std::function<void (int)> onStartDrag;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // the selector gives the handle its colours through updateColours (label)
    void updateColours() override {}
    void updateColours (const std::string& label);

    void setModulationManager (ModulationManager* manager) { modulationManager = manager; }
    ModulationManager* getModulationManager() const { return modulationManager; }
    int getSource() const { return source; }

private:
    QuillmarrowEditor* editor;
    ModulationManager* modulationManager = nullptr;
    int source;
    juce::Colour idleColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragDropTrigger)
};

} // namespace brlg

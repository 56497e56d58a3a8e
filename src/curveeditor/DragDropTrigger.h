#pragma once

#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <string>
#include <vector>

namespace brlg
{

class ModulationManager;
class QuillmarrowEditor;

// The round handle of one modulation source, embedded in its source selector.
// A left press starts an assignment (its owner puts the editor into
// modulation-edit mode for the source); a right press offers to clear the
// source's assignments. The ring is grey while the source drives nothing,
// else in the source's colour with the number of its destinations, and shows
// "+" while hovered. It asks the manager at every paint and is on the
// manager's repaint list, so it follows changes made anywhere.
//
// Registration: the editor hands each of the five handles the manager once,
// at the end of its construction (registerWith, through the selectors). No
// other owner (the modulation section in particular) may register them again.
// Until registered the handle paints nothing and shows no menu.
//
// Message thread only.
class DragDropTrigger : public juce::Component,
                        public ColorThemeComponent
{
public:
    // source: a ModSource code, fixed for the handle's life
    DragDropTrigger (QuillmarrowEditor& editor, int source);
    ~DragDropTrigger() override;

    // called by a left press with the handle's source; empty until the owner sets it
    std::function<void (int)> onStartDrag;

    // Stores the manager and puts the handle on its repaint list. A second
    // call with the same manager changes nothing.
    void registerWith (ModulationManager* manager);
    ModulationManager* getModulationManager() const { return modulationManager; }
    int getSource() const { return source; }

    // The theme is read by updateColours (label), which the owning selector
    // calls with its label ("1" to "4", "S" for stereo); this one does nothing.
    void updateColours() override {}
    void updateColours (const std::string& label);

    bool isHovered() const { return hovered; }

    // The clear menu for the given destinations of the source, in the order
    // the manager listed them: ids 20000 + i clear one, 30000 clear all (two
    // or more destinations). The handler takes the chosen id with the list
    // the menu was built from.
    struct MenuIds
    {
        static constexpr int clearBase = 20000, clearAll = 30000;
    };
    juce::PopupMenu buildClearMenu (const std::vector<int>& destinations);
    void handleClearMenuResult (int id, const std::vector<int>& destinations);
    // Opens the clear menu at the mouse; nothing while the source drives nothing.
    void showClearMenu();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void afterClearing();

    QuillmarrowEditor* editor;
    ModulationManager* modulationManager = nullptr;
    MenuFeels menuLookAndFeel;
    const int source;
    juce::Colour idleColour, sourceColour;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragDropTrigger)
};

} // namespace brlg

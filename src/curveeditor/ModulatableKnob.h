#pragma once

#include "ui/controls/Knob.h"
#include "ui/lookandfeel/MenuFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <functional>
#include <vector>

namespace brlg
{

class ModulationManager;
class QuillmarrowEditor;

// The rotary control of a parameter that can be a modulation destination:
// the filter panels' knobs and the curve panels' rate, beat and scale knobs.
// It is a Knob that also
// - draws the live modulated value as one arc (both channels equal) or two
//   arcs (left, right) around itself while its destination is modulated,
//   repainted by its own timer whenever those values move;
// - in modulation-edit mode, sets the depth from the editor's edit source
//   with a vertical drag, creating the assignment on the press;
// - on a right press while modulated, offers a menu to edit or clear the
//   destination's assignments.
// Its owner registers it with the editor (which hands it the modulation
// manager) and gives it the display values to draw. Message thread only; the
// display values are written by the audio thread and read here relaxed.
class ModulatableKnob : public Knob,
                       private juce::Timer
{
public:
    // destination: a ModDest code, fixed for the knob's life
    ModulatableKnob (int destination, QuillmarrowEditor& editor, bool big);
    ~ModulatableKnob() override;

    // called after every change of the modulated flag; owners replace it
    std::function<void()> onModulationChanged = [] {};
    // called when the mouse leaves the knob; owners replace it
    std::function<void()> onMouseExit = [] {};

    // Set by the registry when the knob is registered; null before, and
    // while null the knob behaves as a plain Knob.
    void setModulationManager (ModulationManager* manager) { modulationManager = manager; }
    ModulationManager* getModulationManager() const { return modulationManager; }

    // Where the live arcs read the modulated value of the left and the right
    // channel: display values the audio engine publishes, in the slider's
    // units. While either is null no live arc is drawn.
    void setModulatedValuePointers (const std::atomic<float>* left, const std::atomic<float>* right);

    // Stores the flag, runs the indicator timer exactly while it is set, then
    // calls onModulationChanged.
    void setModulated (bool isModulated);
    // setModulated with whether the manager lists an assignment to the destination
    void updateModulated();
    bool isModulated() const { return modulated; }

    // Called for every knob by the registry: in edit mode a press and
    // vertical drag sets the depth from source to this knob's destination.
    void enterModulationEditMode (int source);
    void exitModulationEditMode();
    bool isInModulationEditMode() const { return editFlag != 0; }
    int getEditSource() const { return editSource; }
    int getDestination() const { return destination; }

    // Live arcs are repainted at this rate: 60 Hz, 15 Hz in Ableton Live,
    // whose editor redraws choke on many fast timers.
    float getIndicatorRate() const { return indicatorRate; }
    static float indicatorRateForHost (bool hostIsAbletonLive) { return hostIsAbletonLive ? 15.0f : 60.0f; }
    // the indicator timer's period in ms, 0 while it is stopped
    int getIndicatorPeriod() const { return isTimerRunning() ? getTimerInterval() : 0; }

    // The right-click menu for the given sources of the destination, in the
    // order the manager listed them: ids 10000 + i edit, 20000 + i clear one,
    // 30000 clear all (two or more sources). The handler takes the chosen id
    // with the list the menu was built from.
    struct MenuIds
    {
        static constexpr int editBase = 10000, clearBase = 20000, clearAll = 30000;
    };
    juce::PopupMenu buildModulationMenu (const std::vector<int>& sources);
    void handleModulationMenuResult (int id, const std::vector<int>& sources);

    void updateColours() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // The two layers paint puts between the guides and the knob picture.
    void drawModulation (juce::Graphics&);
    void drawModulatedValueArc (juce::Graphics&, juce::Colour colour, float value);

    // The drag law: 33.333333 pixels per zoom step move the amount by 1.0.
    static constexpr double pixelsPerAmountPerStep = 33.333333;
    // A drag must move the amount by more than this to count as the user
    // having completed a modulation (which retires the curtains' hint).
    static constexpr double realDragAmount = 0.2;

private:
    void timerCallback() override;
    void startIndicatorTimer();
    void showModulationMenu (const juce::MouseEvent&, std::vector<int> sources);
    // amount := start amount + (start y - y) / (zoom step x 33.333333), written to the manager
    void applyModulationDrag (int y);
    double dragDistance (int y) const;
    float angleOf (double value);

    ModulationManager* modulationManager = nullptr;
    QuillmarrowEditor* editor;
    MenuFeels menuLookAndFeel;
    const std::atomic<float>* leftValue = nullptr;
    const std::atomic<float>* rightValue = nullptr;
    // the live values the indicator timer last repainted for
    float shownLeft = 0.0f, shownRight = 0.0f;
    int editFlag = 0;
    int startY = 0;
    float startAmount = 0.0f;
    int editSource = 0;
    const int destination;
    bool modulated = false;
    // the zoom step at the last layout pass
    int guiSize = 8;
    juce::Colour indicatorColour, secondIndicatorColour;
    float indicatorRate = 60.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatableKnob)
};

} // namespace brlg

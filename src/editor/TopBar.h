#pragma once

#include "CurtainComponent.h"
#include "PatchSelector.h"
#include <functional>
#include <string>

namespace brlg
{

// The strip along the editor's top edge: logo, preset selector, routing
// switch, save button, slogan and menu button.
// Stand-in: a menu button and a save button at their layout places, and the
// preset selector showing the name from the state; the real controls come
// later.
// Message thread only.
class TopBar : public CurtainComponent
{
public:
    TopBar (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~TopBar() override = default;

    // the menu button's action; the editor sets it to its main menu
    std::function<void()> onMenu;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    void refreshFromState (juce::AudioProcessorValueTreeState& state);

    const std::string& getPresetName() const { return presetSelector.getPresetName(); }
    PatchSelector& getPresetSelector() { return presetSelector; }

private:
    PatchSelector presetSelector;
    juce::TextButton saveButton { "SAVE" }, menuButton { "MENU" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};

} // namespace brlg

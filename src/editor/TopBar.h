#pragma once

#include "CurtainComponent.h"
#include "PatchSelector.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/LeftRightDropdown.h"
#include "ui/controls/TextLabel.h"
#include <functional>
#include <string>

namespace brlg
{

// The strip along the editor's top edge: the logo (the maker's web page),
// the preset selector, the SERIAL / PARALLEL routing switch, the save button
// (the save panel), the slogan and the menu button (the main menu). Its
// curtain lies in front of every control, so in modulation-edit mode a click
// anywhere on the bar ends the mode. Message thread only.
class TopBar : public CurtainComponent
{
public:
    TopBar (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~TopBar() override;

    // the menu button's action; the editor sets it to its main menu
    std::function<void()> onMenu;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    // the routing and the preset name from the state
    void refreshFromState (juce::AudioProcessorValueTreeState& state);

    // The routing switch's change action: writes its choice to "routing" of
    // the state's "misc" child, only when it differs from what is stored.
    void setRouting();

    const std::string& getPresetName() const { return presetSelector.getPresetName(); }
    PatchSelector& getPresetSelector() { return presetSelector; }
    LeftRightDropdown& getRoutingDropdown() { return routingDropdown; }
    ImgButton& getSaveButton() { return saveButton; }
    ImgButton& getMenuButton() { return menuButton; }
    ImgButton& getLogoButton() { return logoButton; }
    TextLabel& getSlogan() { return slogan; }

private:
    LeftRightDropdown routingDropdown;
    PatchSelector presetSelector;
    ImgButton saveButton, menuButton, logoButton;
    TextLabel slogan { "QUILL MARROW" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};

} // namespace brlg

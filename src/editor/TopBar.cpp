#include "TopBar.h"
#include "DesktopOpener.h"
#include "QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "ui/controls/SettingChoices.h"

namespace brlg
{

namespace
{
// the routing text sits a little smaller than the other choices' 2/3
constexpr float routingTextHeight = 0.625f;
} // namespace

TopBar::TopBar (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : CurtainComponent (e, s),
      routingDropdown (e.getLayout(), s, {}),
      presetSelector (e, s),
      saveButton (e.getLayout(), "button_save_off_up", "button_save_on_down", "button_save_off_up", "button_save_on_down"),
      menuButton (e.getLayout(), "button_menu_off_up", "button_menu_on_down", "button_menu_off_up", "button_menu_on_down"),
      logoButton (e.getLayout(), "logo_off", "logo_off", "logo_off", "logo_off")
{
    saveButton.setHoverImage ("button_save_on_up");
    menuButton.setHoverImage ("button_menu_on_up");
    logoButton.setHoverImage ("logo_on");

    addAndMakeVisible (menuButton);
    addAndMakeVisible (presetSelector);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (logoButton);
    addAndMakeVisible (routingDropdown);
    addAndMakeVisible (slogan);

    menuButton.onClick = [this] { if (onMenu) onMenu(); };
    saveButton.onClick = [&e] { e.openSavePanel(); };
    logoButton.onClick = [] { DesktopOpener::openWebPage (makerWebPage); };

    routingDropdown.setWrapAround();
    for (const auto& item : routingItems)
        routingDropdown.addItem (item.text, item.id);
    routingDropdown.setTextHeightFactor (routingTextHeight);
    routingDropdown.onChange = [this] { setRouting(); };

    // a lowered curtain covers every control of the bar
    curtain.toFront (false);
    presetSelector.setPresetName ("patch");
}

TopBar::~TopBar()
{
    routingDropdown.onChange = nullptr;
}

void TopBar::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    saveButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_save_off_1")));
    menuButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_menu_off_1")));

    // the fractional elements keep their fractions until the edges are rounded
    const auto place = [this, &layout] (juce::Component& c, const char* name)
    {
        c.setBounds (getLocalArea (&editor, layout.getBoundsFloat (name).toNearestIntEdges()));
    };
    place (presetSelector, "PatchSelector");
    place (routingDropdown, "Routing");
    place (logoButton, "Logo");
    place (slogan, "Slogan");
}

void TopBar::updateColours()
{
    CurtainComponent::updateColours();
    presetSelector.updateColours();
    routingDropdown.updateColours();
    slogan.updateColours();
}

void TopBar::setRouting()
{
    auto misc = state.state.getChildWithName (ids::misc);
    const int routing = routingDropdown.getSelectedId();
    // 0 is "nothing selected": a stored value outside the list stays as it is
    if (! misc.isValid() || routing == 0)
        return;

    // the processor's routing listener hears only real changes
    if (! misc.hasProperty (ids::routing) || (int) misc.getProperty (ids::routing) != routing)
        misc.setProperty (ids::routing, routing, nullptr);
}

void TopBar::refreshFromState (juce::AudioProcessorValueTreeState& s)
{
    // Without a change message: the choice is the stored value already, and a
    // message still queued when a later load (a host restoring its state from
    // another thread) changes the state would write this one back over it.
    const auto misc = s.state.getChildWithName (ids::misc);
    routingDropdown.setSelectedId ((int) misc.getProperty (ids::routing), juce::dontSendNotification);

    const auto strings = s.state.getChildWithName (ids::string);
    presetSelector.setPresetName (strings.getProperty (ids::presetName).toString().toStdString());
}

} // namespace brlg

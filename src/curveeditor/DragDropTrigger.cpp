/*
 * A round handle for one modulation source. At every paint it asks the modulation manager for the
 * source's destinations and draws an open ring, grey while idle and in the source colour
 * otherwise, with a count or "+" inside. A left press passes the source to onStartDrag. A right
 * press builds a clear menu from the current destination list and shows it through Dialogs. The
 * answer comes back asynchronously, is checked against a SafePointer, and is handled with that
 * same list. Until registerWith stores a manager, nothing paints and no menu opens.
 */
#include "DragDropTrigger.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/ModulationManager.h"
#include "storage/Dialogs.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

DragDropTrigger::DragDropTrigger (QuillmarrowEditor& e, int s) : editor (&e), source (s) {}

DragDropTrigger::~DragDropTrigger() = default;

void DragDropTrigger::registerWith (ModulationManager* manager)
{
    // A null manager is ignored. Repeating the current manager returns before addRepaintComponent,
    // so the handle never lands on the same list twice.
    if (manager == nullptr || manager == modulationManager)
        return;
    modulationManager = manager;
    manager->addRepaintComponent (this);
}

void DragDropTrigger::updateColours (const std::string& label)
{
    auto& theme = ColorThemeManager::getInstance();
    idleColour = theme.getColour ("Labels", "Text");
    // the stereo handle matches the stereo rings of the knobs, each curve handle its curve's points
    sourceColour = label == "S" ? theme.getColour ("Knobs", "Mod Indicator2")
                                : theme.getColour ("MSEG", "Points" + label);
    menuLookAndFeel.updateColours();
    repaint();
}

void DragDropTrigger::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DragDropTrigger::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DragDropTrigger::mouseDown (const juce::MouseEvent& e)
{
    // A right press never starts an assignment. A left press with onStartDrag unset does nothing.
    if (e.mods.isRightButtonDown())
        showClearMenu();
    else if (onStartDrag)
        onStartDrag (source);
}

void DragDropTrigger::paint (juce::Graphics& g)
{
    if (modulationManager == nullptr)
        return;

    // The count is fetched fresh at every paint, so a change made anywhere shows up at the
    // manager's next repaint.
    const auto n = modulationManager->getDestinations (source).size();
    const auto w = (float) getWidth(), h = (float) getHeight();

    // an open ring with its gap at the bottom: 273.6 degrees
    constexpr float halfSpan = 2.38761f;
    juce::Path ring;
    // Radius and stroke scale with the height. For h = 40 the ring has radius 12 and is 4 thick,
    // and the text below is 16 high. The arc runs from -halfSpan to +halfSpan around the top,
    // leaving the gap at the bottom.
    ring.addCentredArc (w / 2.0f, h / 2.0f, 0.3f * h, 0.3f * h, 0.0f, -halfSpan, halfSpan, true);

    g.setColour (hovered || n > 0 ? sourceColour : idleColour);
    g.strokePath (ring, juce::PathStrokeType (0.1f * h, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));

    // Hover wins over the count. A source with 3 destinations shows "+" under the mouse and "3"
    // otherwise. With no destinations and no hover, nothing is written.
    const juce::String text = hovered ? juce::String ("+") : n > 0 ? juce::String ((int) n) : juce::String();
    if (text.isEmpty())
        return;
    g.setFont (getCustomFont().withHeight (0.4f * h));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
juce::PopupMenu DragDropTrigger::buildClearMenu (const std::vector<int>& destinations)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    const int n = (int) destinations.size();
    // Item i clears destinations[i]. With two destinations the ids are 20000 and 20001, and the
    // handler maps the chosen id back by subtracting clearBase.
    for (int i = 0; i < n; ++i)
        menu.addItem (MenuIds::clearBase + i, "Clear modulation " + juce::String (getModDestName (destinations[(size_t) i])));
    // A single destination gets no clear-all item, since its own item already does the same.
    if (n >= 2)
    {
        menu.addSeparator();
        menu.addItem (MenuIds::clearAll, "Clear all modulations");
    }
    return menu;
}

void DragDropTrigger::handleClearMenuResult (int id, const std::vector<int>& destinations)
{
    if (modulationManager == nullptr)
        return;

    const int n = (int) destinations.size();
    // The n >= 2 test mirrors buildClearMenu, so clearAll is acted on only when the menu offered
    // it.
    if (id == MenuIds::clearAll && n >= 2)
    {
        // fetches the destinations again: also those whose knobs are not on screen
        modulationManager->clearSource (source);
        afterClearing();
    }
    else if (id >= MenuIds::clearBase && id < MenuIds::clearBase + n)
    {
        // The range check keeps the index inside the captured list the menu was built from. That
        // list is not re-read, so the index still names the item the user saw.
        modulationManager->removeModulation (source, destinations[(size_t) (id - MenuIds::clearBase)]);
        afterClearing();
    }
}

void DragDropTrigger::afterClearing()
{
    // The knobs refresh their modulated look after a clear. Resetting hovered stops the ring from
    // keeping its "+".
    editor->getKnobRegistry().updateModulatedStates();
    hovered = false;
    repaint();
}

void DragDropTrigger::showClearMenu()
{
    if (modulationManager == nullptr)
        return;

    auto destinations = modulationManager->getDestinations (source);
    // An idle source gets no menu. The list fetched here is moved into the callback below.
    if (destinations.empty())
        return;

    // The menu is anchored to a 1x1 area at the current mouse position.
    const auto mouse = juce::Desktop::getMousePosition();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 });

    // the handle may be gone (editor closed) before the answer comes
    auto menu = buildClearMenu (destinations);
    Dialogs::getInstance().showMenu (menu, options,
                                     [safe = juce::Component::SafePointer<DragDropTrigger> (this),
                                      destinations = std::move (destinations)] (int id)
                                     {
                                         if (safe != nullptr)
                                             safe->handleClearMenuResult (id, destinations);
                                     });
}

} // namespace brlg

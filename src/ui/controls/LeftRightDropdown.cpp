/*
 * Shows a combo box as its prefix plus the selected text, set between two chevrons, with hover
 * tracked per zone. zoneAt splits the width into a square of the control's height at each end and
 * a centre between them. mouseDown steps through stepOrder for the squares and hands the centre to
 * the normal list. addItem keeps stepOrder in the same order as the combo box's items.
 * getSteppedId moves through that order, clamping at the ends or, after setWrapAround, wrapping.
 */
#include "LeftRightDropdown.h"
#include "ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"
#include <algorithm>

namespace brlg
{

namespace
{
// the chevrons sit in squares of side h, inset by a third of the height
constexpr float chevronInset = 0.33f;
}

LeftRightDropdown::LeftRightDropdown (const GuiLayout& guiLayout, juce::AudioProcessorValueTreeState&,
                                      const std::string& prefixText)
    : juce::ComboBox (juce::String()),
      layout (guiLayout),
      prefix (prefixText)
{
    setLookAndFeel (&menuFeels);
    glow.setGlowProperties (2.0f, juce::Colours::white);
    // The glow is the component effect, and the destructor removes it before the member is
    // destroyed.
    setComponentEffect (&glow);
}

LeftRightDropdown::~LeftRightDropdown()
{
    // The popup is closed before the look-and-feel it borrows is detached.
    hidePopup();
    setComponentEffect (nullptr);
    setLookAndFeel (nullptr);
}

void LeftRightDropdown::setWrapAround()
{
    wrapAround = true;
}

void LeftRightDropdown::setTextHeightFactor (float factor)
{
    textHeightFactor = factor;
    repaint();
}

void LeftRightDropdown::addItem (const juce::String& text, int id)
{
    // 0 is the combo box's "nothing selected": stepping onto it would hand the
    // owner an id that is not a choice
    if (text.isEmpty() || id == 0)
        return;

    stepOrder.push_back (id);
    juce::ComboBox::addItem (text, id);
}

void LeftRightDropdown::linkLastItem()
{
}

void LeftRightDropdown::setWarning (bool shouldWarn)
{
    warning = shouldWarn;
    repaint();
}

int LeftRightDropdown::getSteppedId (int direction) const
{
    const int selected = getSelectedId();
    const auto it = std::find (stepOrder.begin(), stepOrder.end(), selected);
    // A selection outside stepOrder, such as 0 for nothing selected, comes back unchanged, so a
    // chevron press leaves it as it is.
    if (it == stepOrder.end())
        return selected;

    const auto count = (int) stepOrder.size();
    // The id was found, so count is at least 1. Example with stepOrder {1, 2, 3}, 3 selected,
    // stepping +1: index 3 wraps to 0 and gives id 1, or without wrapping is limited to 2 and
    // returns 3 itself.
    int index = (int) (it - stepOrder.begin()) + (direction < 0 ? -1 : 1);
    if (wrapAround)
        index = (index + count) % count;
    else
        index = juce::jlimit (0, count - 1, index);
    return stepOrder[(size_t) index];
}

void LeftRightDropdown::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Main", "Text");
    highlightColour = theme.getColour ("Main", "Highlight");
    warningColour = theme.getColour ("Buttons", "Warn");
    menuFeels.updateColours();
}

LeftRightDropdown::Zone LeftRightDropdown::zoneAt (float x) const
{
    const auto h = (float) getHeight();
    // Example: a control 200 wide and 20 high is left for x < 20, right for x > 180 and centre in
    // between, both edges included.
    if (x < h)
        return Zone::left;
    if (x > (float) getWidth() - h)
        return Zone::right;
    return Zone::centre;
}

void LeftRightDropdown::mouseMove (const juce::MouseEvent& e)
{
    const auto zone = zoneAt (e.position.x);
    leftHovered = zone == Zone::left;
    rightHovered = zone == Zone::right;
    centreHovered = zone == Zone::centre;
    repaint();
}

void LeftRightDropdown::mouseEnter (const juce::MouseEvent&)
{
    if (onMouseEnter)
        onMouseEnter();
    repaint();
}

void LeftRightDropdown::mouseExit (const juce::MouseEvent&)
{
    leftHovered = rightHovered = centreHovered = false;
    if (onMouseExit)
        onMouseExit();
    repaint();
}

void LeftRightDropdown::mouseDown (const juce::MouseEvent& e)
{
    switch (zoneAt (e.position.x))
    {
        case Zone::left:
            // The change is announced asynchronously, so onChange runs after this handler returns.
            // A step that yields the current id changes nothing.
            setSelectedId (getSteppedId (-1), juce::sendNotificationAsync);
            break;
        case Zone::right:
            setSelectedId (getSteppedId (1), juce::sendNotificationAsync);
            break;
        case Zone::centre:
            // Only the centre reaches the combo box's own press handling, which opens the list.
            juce::ComboBox::mouseDown (e);
            break;
    }
}

void LeftRightDropdown::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto base = warning ? warningColour : textColour;

    // Each zone lights up on its own. The warning colour replaces only the unlit colour.
    g.setColour (centreHovered ? highlightColour : base);
    g.setFont (getCustomFont().withHeight ((float) h * textHeightFactor));
    g.drawText (prefix + getText(), textAreaBetweenChevrons (w, h), juce::Justification::centred, false);

    g.setColour (rightHovered ? highlightColour : base);
    strokeChevron (g, chevronPath (w, h, chevronInset, true), h);
    g.setColour (leftHovered ? highlightColour : base);
    strokeChevron (g, chevronPath (w, h, chevronInset, false), h);
}

void LeftRightDropdown::resized()
{
    // The combo box's own text label is never laid out: it keeps no size, so
    // it neither shows nor takes clicks, and the popup's item height comes
    // from the menu look-and-feel alone.
    setTextGlow (glow, textColour, layout.getZoomStep());
}

} // namespace brlg

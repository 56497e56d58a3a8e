#include "PresetDropdown.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

namespace
{
// the chevrons sit in squares of side h, inset by a third of the height
constexpr float chevronInset = 0.33f;
// the box is a shade darker than the panel it lies on: each channel / 1.3
constexpr float backgroundShade = 0.3f;
}

PresetDropdown::PresetDropdown (const std::string& prefixText) : juce::ComboBox (juce::String()), prefix (prefixText)
{
    setLookAndFeel (&menuFeels);
}

PresetDropdown::~PresetDropdown()
{
    hidePopup();
    setLookAndFeel (nullptr);
}

void PresetDropdown::setWrapAround()
{
    wrapAround = true;
}

void PresetDropdown::setTextHeightFactor (float factor)
{
    textHeightFactor = factor;
    repaint();
}

void PresetDropdown::addItem (const juce::String& text, int id)
{
    // an id linked but not in the list would let the chevrons select an
    // item with no text, which a save would store as the category
    if (text.isEmpty() || id == 0)
        return;

    linkItem (id);
    juce::ComboBox::addItem (text, id);
    setItemEnabled (id, true);
}

void PresetDropdown::linkItem (int id)
{
    if (lastId == -1)
    {
        firstId = id;
        if (! wrapAround)
            previousIds.emplace (id, id);  // the first item is its own predecessor
        lastId = id;
        return;
    }

    // emplace keeps an entry that exists: the first link of an id wins
    nextIds.emplace (lastId, id);
    previousIds.emplace (id, lastId);
    lastId = id;
}

void PresetDropdown::finishItems()
{
    if (lastId == -1)
        return;

    if (wrapAround)
    {
        nextIds.emplace (lastId, firstId);
        previousIds.emplace (firstId, lastId);
    }
    else
    {
        nextIds.emplace (lastId, lastId);
    }
}

void PresetDropdown::selectLinked (const std::map<int, int>& links)
{
    const auto found = links.find (getSelectedId());
    if (found != links.end())
        setSelectedId (found->second, juce::sendNotificationAsync);
}

void PresetDropdown::selectPrevious()
{
    selectLinked (previousIds);
}

void PresetDropdown::selectNext()
{
    selectLinked (nextIds);
}

void PresetDropdown::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    background = theme.getColour ("Main", "Background").darker (backgroundShade);
    textColour = theme.getColour ("Main", "Text");
    highlight = theme.getColour ("Main", "Highlight");
    border = theme.getColour ("DropDowns", "Borders");
    emptyChoice = theme.getColour ("Text", "Empty");
    menuFeels.updateColours();
}

void PresetDropdown::mouseMove (const juce::MouseEvent& e)
{
    const auto x = e.position.x;
    const auto h = (float) getHeight();
    leftHovered = x < h;
    rightHovered = ! leftHovered && x > (float) getWidth() - h;
    repaint();
}

void PresetDropdown::mouseExit (const juce::MouseEvent&)
{
    leftHovered = rightHovered = false;
    repaint();
}

void PresetDropdown::mouseDown (const juce::MouseEvent& e)
{
    const auto x = e.position.x;
    const auto h = (float) getHeight();
    // where the two zones overlap (a box narrower than twice its height) the left one wins
    if (x < h)
        selectPrevious();
    else if (x > (float) getWidth() - h)
        selectNext();
    else
        juce::ComboBox::mouseDown (e);
}

void PresetDropdown::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (background);
    g.setColour (border);
    g.drawRect (getLocalBounds(), 1);

    const auto base = getSelectedId() == noneId ? emptyChoice : textColour;
    g.setColour (base);
    g.setFont (getCustomFont().withHeight ((float) h * textHeightFactor));
    g.drawText (getShownText(), textAreaBetweenChevrons (w, h), juce::Justification::centred, false);

    g.setColour (rightHovered ? highlight : base);
    strokeChevron (g, chevronPath (w, h, chevronInset, true), h);
    g.setColour (leftHovered ? highlight : base);
    strokeChevron (g, chevronPath (w, h, chevronInset, false), h);
}

} // namespace brlg

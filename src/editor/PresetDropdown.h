#pragma once

#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <string>

namespace brlg
{

// The save panel's category choice: a dark box with a prefix and the chosen
// item's text between two chevrons. The chevrons step along the order the
// items were added in (round from the last to the first when wrap-around is
// on); a press between them opens the list. Only the text shown matters, at
// the moment of saving. Message thread only.
class PresetDropdown : public juce::ComboBox,
                       public ColorThemeComponent
{
public:
    // prefix: drawn before the selected item's text, e.g. "Category: "
    explicit PresetDropdown (const std::string& prefix);
    ~PresetDropdown() override;

    // stepping past either end wraps round to the other; call before adding items
    void setWrapAround();
    // text height as a fraction of the dropdown's height (2/3 until set)
    void setTextHeightFactor (float factor);

    // Adds an item to the list and links it after the previous one. An empty
    // text or the id 0 ("nothing selected") adds and links nothing.
    void addItem (const juce::String& text, int id);
    // Links an id after the last one linked. Links are only ever added: an id
    // keeps the neighbours it was first given.
    void linkItem (int id);
    // Closes the chain after the last item: round to the first with
    // wrap-around, else the last item is its own successor.
    void finishItems();

    // the neighbour in the list, with an asynchronous change notification;
    // a selection with no neighbour recorded stays
    void selectPrevious();
    void selectNext();

    // background "Main"/"Background" darkened by 1/1.3, text "Main"/"Text",
    // highlight "Main"/"Highlight", border "DropDowns"/"Borders", the
    // empty-choice colour "Text"/"Empty", and the popup list's colours
    void updateColours() override;

    bool isLeftArrowHovered() const { return leftHovered; }
    bool isRightArrowHovered() const { return rightHovered; }
    juce::String getShownText() const { return prefix + getText(); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // The combo box's own text label is never laid out, so it neither shows
    // nor takes clicks.
    void resized() override {}

    // the choice drawn in the empty-choice colour, as a hint
    static constexpr int noneId = 10;

private:
    void selectLinked (const std::map<int, int>& links);

    juce::String prefix;
    MenuFeels menuFeels;
    juce::Colour background, textColour, highlight, border, emptyChoice;
    bool leftHovered = false, rightHovered = false;
    float textHeightFactor = 2.0f / 3.0f;
    std::map<int, int> nextIds, previousIds;
    int lastId = -1, firstId = -1;
    bool wrapAround = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDropdown)
};

} // namespace brlg

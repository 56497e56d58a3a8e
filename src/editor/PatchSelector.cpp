/*
 * Draws the top bar's preset name between two chevrons and splits the width into three zones: the
 * squares of side equal to the height at each end step through the preset browser's rows, and the
 * area between opens the browser. A step reads the browser model's current rows, finds the
 * neighbour of the shown or last tried name with neighbourRow, and loads it through the model. The
 * shown name changes only through setPresetName, and the hover flags pick the highlight colour in
 * paint.
 */
#include "PatchSelector.h"
#include "QuillmarrowEditor.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

namespace
{
// the chevrons sit in squares of side h, inset by 30 % of the height
constexpr float chevronInset = 0.3f;
} // namespace

PatchSelector::PatchSelector (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s) : editor (e), state (s)
{
    setComponentEffect (&glow);
}

PatchSelector::~PatchSelector()
{
    // Detaches the glow before the member it points to is destroyed.
    setComponentEffect (nullptr);
}

void PatchSelector::setPresetName (const std::string& name)
{
    presetName = name;
    repaint();
}

int PatchSelector::neighbourRow (const std::vector<PresetRow>& rows, const juce::String& current, int direction)
{
    const int count = (int) rows.size();
    if (count == 0)
        return -1;

    // When names repeat, the first matching row counts, and any direction that is not negative
    // steps forward. With five rows and the match at 0, -1 gives (0 + 4) % 5 = 4, and +1 from row
    // 4 gives 5 % 5 = 0.
    for (int i = 0; i < count; ++i)
        if (rows[(size_t) i].name == current)
            return (i + (direction < 0 ? count - 1 : 1)) % count;

    return direction < 0 ? count - 1 : 0;
}

void PatchSelector::loadNeighbour (int direction)
{
    // the browser's rows as it last listed them: its search, favourites
    // switch and sort decide the order
    auto& model = editor.getPresetBrowser().getModel();
    // If the shown name is the same as at the last press, that load has not changed the name, so
    // the step starts from the row tried. Shown "A", tried "B" and still showing "A" means the
    // next right press goes on from "B".
    const auto from = presetName == shownWhenTried && lastTried.isNotEmpty() ? lastTried
                                                                             : juce::String::fromUTF8 (presetName.c_str());
    const int row = neighbourRow (model.getRows(), from, direction);
    if (row < 0)
        return;
    lastTried = model.getRows()[(size_t) row].name;
    model.loadRow (row);
    // Taken after loadRow has returned, so it is the name shown once the load has had its effect
    // here.
    shownWhenTried = presetName;
}

PatchSelector::Zone PatchSelector::zoneAt (float x) const
{
    const auto h = (float) getHeight();
    // With w = 200 and h = 30, an x below 30 is left and an x above 170 is right. The left test
    // comes first, so it wins where the squares overlap, and no x gives none.
    if (x < h)
        return Zone::left;
    if (x > (float) getWidth() - h)
        return Zone::right;
    return Zone::name;
}

PatchSelector::Zone PatchSelector::getHoveredZone() const
{
    if (leftHovered)
        return Zone::left;
    if (rightHovered)
        return Zone::right;
    if (nameHovered)
        return Zone::name;
    return Zone::none;
}

void PatchSelector::mouseMove (const juce::MouseEvent& e)
{
    const auto zone = zoneAt (e.position.x);
    leftHovered = zone == Zone::left;
    rightHovered = zone == Zone::right;
    nameHovered = zone == Zone::name;
    repaint();
}

void PatchSelector::mouseExit (const juce::MouseEvent&)
{
    leftHovered = rightHovered = nameHovered = false;
    repaint();
}

void PatchSelector::mouseDown (const juce::MouseEvent& e)
{
    switch (zoneAt (e.position.x))
    {
        case Zone::left: loadNeighbour (-1); break;
        case Zone::right: loadNeighbour (1); break;
        // the browser hides itself with its close button
        case Zone::name: editor.getPresetBrowser().setVisible (true); break;
        case Zone::none: break;
    }
}

void PatchSelector::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // a long name is cut at the edges of its area, never shortened with dots
    g.setColour (nameHovered ? highlightColour : textColour);
    g.setFont (getCustomFont().withHeight ((float) h / 1.5f));
    g.drawText (juce::String::fromUTF8 (presetName.c_str()), textAreaBetweenChevrons (w, h),
                juce::Justification::centred, false);

    g.setColour (rightHovered ? highlightColour : textColour);
    strokeChevron (g, chevronPath (w, h, chevronInset, true), h);
    g.setColour (leftHovered ? highlightColour : textColour);
    strokeChevron (g, chevronPath (w, h, chevronInset, false), h);
}

void PatchSelector::resized()
{
    setTextGlow (glow, textColour, editor.getGuiScale());
}

void PatchSelector::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    textColour = theme.getColour ("Main", "Text");
    highlightColour = theme.getColour ("Main", "Highlight");
    repaint();
}

} // namespace brlg

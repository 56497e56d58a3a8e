#pragma once

#include "storage/PresetDatabase.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <string>
#include <vector>

namespace brlg
{

class QuillmarrowEditor;

// The preset selector in the top bar: the current preset's name between two
// chevrons. A press on the name opens the preset browser; the chevrons load
// the previous and the next preset of the browser's list, in the order of
// its last search and sort, wrapping round at both ends. The name shown is
// only ever the one it is given: a load goes through the state reader, whose
// refresh of the editor brings the new name. Message thread only.
class PatchSelector : public juce::Component, public ColorThemeComponent
{
public:
    PatchSelector (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~PatchSelector() override;

    // any text, also the one shown already
    void setPresetName (const std::string& name);
    const std::string& getPresetName() const { return presetName; }

    // Loads the preset after (+1) or before (-1) the current one in the
    // browser's list; nothing when the list is empty.
    void loadNeighbour (int direction);

    // The row the chevrons step to from the preset named current: the next
    // (+1) or previous (-1) row, wrapping round at both ends. A name that is
    // not in the list steps right onto the first row and left onto the last.
    // -1 for an empty list.
    static int neighbourRow (const std::vector<PresetRow>& rows, const juce::String& current, int direction);

    enum class Zone { none, left, name, right };
    Zone getHoveredZone() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // sets the glow for the zoom step and the text colour of that moment
    void resized() override;
    // text colour := "Main"/"Text", highlight colour := "Main"/"Highlight"
    void updateColours() override;

private:
    Zone zoneAt (float x) const;

    QuillmarrowEditor& editor;
    juce::AudioProcessorValueTreeState& state;
    std::string presetName;
    // The preset the arrows last tried to load, and the name shown then: a
    // preset that does not load (a newer format, a damaged file) leaves the
    // name as it was, and the next press steps on from the one tried, rather
    // than trying it again and again.
    juce::String lastTried;
    std::string shownWhenTried;
    juce::Colour textColour, highlightColour;
    bool leftHovered = false, rightHovered = false, nameHovered = false;
    juce::GlowEffect glow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchSelector)
};

} // namespace brlg

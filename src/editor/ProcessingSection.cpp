/*
 * Holds the two filter panels, built with the flags true and false. It places them at the layout
 * elements "Filter1" and "Filter2", and passes theme changes to both.
 */
#include "ProcessingSection.h"
#include "QuillmarrowEditor.h"

namespace brlg
{

ProcessingSection::ProcessingSection (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s)
    : editor (e), state (s), filterPanel1 (e, s, true), filterPanel2 (e, s, false)
{
    addAndMakeVisible (filterPanel1);
    addAndMakeVisible (filterPanel2);
    // the attachments set the power buttons before the panels listen to them
    filterPanel1.setDimmed (! filterPanel1.isPowerOn());
    filterPanel2.setDimmed (! filterPanel2.isPowerOn());
}

void ProcessingSection::resized()
{
    const auto& layout = editor.getLayout();
    // The layout gives editor pixels; getLocalArea turns them into this section's coordinates, so
    // the panels stay put wherever the section sits.
    filterPanel1.setBounds (getLocalArea (&editor, layout.getBounds ("Filter1")));
    filterPanel2.setBounds (getLocalArea (&editor, layout.getBounds ("Filter2")));
}

void ProcessingSection::updateColours()
{
    filterPanel1.updateColours();
    filterPanel2.updateColours();
}

} // namespace brlg

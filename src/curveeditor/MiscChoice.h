#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

namespace brlg
{

// An integer code of the state tree's child "misc" (run mode, polarity, time
// mode, brush, selected curve): a missing child or property reads as 0.
int readMiscCode (const juce::AudioProcessorValueTreeState& state, const juce::Identifier& key);
// Stores the code without undo, and only when it differs from what is stored
// (a missing key counts as 0 and stays missing for 0): the engine's tree
// listeners hear real changes only, and a refresh that hands back what it
// just read writes nothing. Answers whether it wrote.
bool writeMiscCode (juce::AudioProcessorValueTreeState& state, const juce::Identifier& key, int code);

// Binds a choice to one code of "misc". The owner's refresh shows the stored
// code with asynchronous change notification, so the owner's change callback
// follows later and only when the selection changed; there the callback
// stores the selection, which writes only what the user chose. A code the
// choice has no item for shows no selection and is never overwritten.
// Message thread only.
class MiscChoice
{
public:
    MiscChoice (juce::AudioProcessorValueTreeState& state, juce::Identifier key, juce::ComboBox& choice);

    const juce::Identifier& getKey() const { return key; }
    int getStored() const { return readMiscCode (state, key); }

    // The refresh: selects the stored code, the change message to follow.
    void showStored();
    // The change callback's write: the selected code, unless nothing is
    // selected or the selection is the code last read from or written to the
    // state. So a change message that a refresh queued never writes, not even
    // when a later load has changed the state before the message runs.
    void storeSelection();

private:
    juce::AudioProcessorValueTreeState& state;
    juce::Identifier key;
    juce::ComboBox& choice;
    // what this choice last read from or wrote to the state
    int known = 0;

    JUCE_DECLARE_NON_COPYABLE (MiscChoice)
};

} // namespace brlg

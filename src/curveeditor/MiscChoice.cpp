#include "MiscChoice.h"
#include "engine/ParameterIds.h"

namespace brlg
{

int readMiscCode (const juce::AudioProcessorValueTreeState& state, const juce::Identifier& key)
{
    return (int) state.state.getChildWithName (ids::misc).getProperty (key, 0);
}

bool writeMiscCode (juce::AudioProcessorValueTreeState& state, const juce::Identifier& key, int code)
{
    auto misc = state.state.getChildWithName (ids::misc);
    // compared by value: a loaded state stores its codes as doubles, and the
    // tree would report 30 over 30.0 as a change
    if (! misc.isValid() || misc.getProperty (key, 0) == juce::var (code))
        return false;
    misc.setProperty (key, code, nullptr);
    return true;
}

MiscChoice::MiscChoice (juce::AudioProcessorValueTreeState& s, juce::Identifier k, juce::ComboBox& c)
    : state (s), key (std::move (k)), choice (c)
{
}

void MiscChoice::showStored()
{
    known = getStored();
    choice.setSelectedId (known, juce::sendNotificationAsync);
}

void MiscChoice::storeSelection()
{
    const int selected = choice.getSelectedId();
    if (selected == 0 || selected == known)
        return;
    known = selected;
    writeMiscCode (state, key, selected);
}

} // namespace brlg

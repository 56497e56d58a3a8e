#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

namespace brlg
{

// Forwards parameter changes of the parameter tree to a callback that the
// owner installs. Runs on whichever thread changed the parameter.
class TreeListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ~TreeListener() override = default;

    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        if (callback)
            callback (parameterID, newValue);
    }

    std::function<void (const juce::String& parameterID, float newValue)> callback;
};

} // namespace brlg

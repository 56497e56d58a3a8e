#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg
{

// The 44 automatable parameters in the host's order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace brlg

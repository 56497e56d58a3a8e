#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg::host
{

// A play head that a test scripts: tempo, song position and transport state,
// advanced block by block. With hasPosition false it reports no position.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    // moves the song position on by one block when the transport plays
    void advance (int numSamples, double sampleRate);

    bool hasPosition = true;
    double bpm = 120.0;
    bool playing = false;
    juce::int64 timeInSamples = 0;
    double sampleRate = 48000.0;
};

} // namespace brlg::host

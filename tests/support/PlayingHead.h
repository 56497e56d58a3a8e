#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A transport that plays at a fixed tempo from the song's start; advance()
// moves it on by a block, as a host does after each one.
class PlayingHead : public juce::AudioPlayHead
{
public:
    explicit PlayingHead (double tempo = 128.0, double rate = 48000.0) : bpm (tempo), sampleRate (rate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (static_cast<double> (samples) / sampleRate);
        info.setPpqPosition (static_cast<double> (samples) / sampleRate * bpm / 60.0);
        return info;
    }

    void advance (int numSamples) { samples += numSamples; }

    double bpm, sampleRate;
    juce::int64 samples = 0;
};

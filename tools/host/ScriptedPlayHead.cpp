/*
 * Builds a fresh position from the scripted fields on each call, deriving seconds and quarter
 * notes from the sample count. The count moves on only while playing.
 */
#include "ScriptedPlayHead.h"

namespace brlg::host
{

juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedPlayHead::getPosition() const
{
    if (! hasPosition)
        return {};

    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    const double seconds = sampleRate > 0.0 ? static_cast<double> (timeInSamples) / sampleRate : 0.0;
    info.setTimeInSeconds (seconds);
    // For example, 96000 samples at 48000 Hz and 120 bpm give 2 s and 4 quarter notes.
    info.setPpqPosition (seconds * bpm / 60.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

void ScriptedPlayHead::advance (int numSamples, double rate)
{
    sampleRate = rate;
    if (playing)
        timeInSamples += numSamples;
}

} // namespace brlg::host

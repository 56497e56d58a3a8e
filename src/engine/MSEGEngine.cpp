#include "MSEGEngine.h"
#include "EngineCodes.h"
#include "ParameterIds.h"
#include <algorithm>
#include <cmath>

namespace brlg
{

namespace
{
    // Room for the MIDI events of one block: about 1800 three-byte events, far
    // more than a host sends in one block, so that the copy made for every
    // curve never allocates on the audio thread.
    constexpr int midiBytesPerBlock = 16384;

    // One cycle lasts divisor / bpm seconds at time factor 1, i.e. divisor / 60
    // quarter notes: from 64 quarters (16 bars of 4/4) down to a 32nd note.
    constexpr float beatDivisors[16] = { 3840.0f, 1920.0f, 960.0f, 720.0f, 480.0f, 360.0f, 240.0f, 180.0f,
                                         120.0f, 90.0f, 60.0f, 45.0f, 30.0f, 22.5f, 15.0f, 7.5f };

    // The divisor for a beat parameter value, truncated to an index 1..16;
    // anything else is one quarter note (60).
    float beatDivisor (float beatValue)
    {
        if (! (beatValue >= 1.0f && beatValue < 17.0f))
            return 60.0f;
        return beatDivisors[static_cast<int> (beatValue) - 1];
    }

    float readValue (const std::atomic<float>* value, float fallback)
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
    }

    // A modulation destination's value at the first sample of a control step;
    // a broken sum counts as no modulation.
    float readModulation (const juce::AudioBuffer<float>* buffer, int channel, int sample)
    {
        if (buffer == nullptr || channel >= buffer->getNumChannels() || sample >= buffer->getNumSamples())
            return 0.0f;
        const float value = buffer->getReadPointer (channel)[sample];
        return std::isfinite (value) ? value : 0.0f;
    }

    // Folds a phase into 0..1; a value that rounds up to 1 starts the cycle again.
    float wrapPhase (float p)
    {
        p -= std::floor (p);
        return p < 1.0f ? p : 0.0f;
    }

    float sanitiseStartPhase (float p)
    {
        return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
    }
} // namespace

MSEGEngine::MSEGEngine()
{
    heldNotes.reserve (maxHeldNotes);
}

MSEGEngine::~MSEGEngine()
{
    if (listenedTree.isValid())
        listenedTree.removeListener (&settingsListener);
    settingsListener.callback = nullptr;
}

void MSEGEngine::attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& miscTree, std::string n)
{
    number = std::move (n);
    const juce::String num (number);

    rateValue = parameters.getRawParameterValue (ids::curve (num, "_rate"));
    smoothValue = parameters.getRawParameterValue (ids::curve (num, "_smooth"));
    beatValue = parameters.getRawParameterValue (ids::curve (num, "_beat"));
    scaleValue = parameters.getRawParameterValue (ids::curve (num, "_scale"));
    gridXValue = parameters.getRawParameterValue (ids::curve (num, "_grid_x"));
    gridYValue = parameters.getRawParameterValue (ids::curve (num, "_grid_y"));
    randomValue = parameters.getRawParameterValue (ids::curve (num, "_rand"));

    timeModeKey = juce::Identifier (ids::curve (num, "_timemode"));
    polarityKey = juce::Identifier (ids::curve (num, "_bi"));
    runModeKey = juce::Identifier (ids::curve (num, "_run"));

    if (listenedTree.isValid())
        listenedTree.removeListener (&settingsListener);
    listenedTree = miscTree;
    settingsListener.callback = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        settingChanged (tree, property);
    };
    listenedTree.addListener (&settingsListener);

    // Take over what the tree already holds, so an engine attached to a tree
    // that is not at its defaults starts in step with it.
    for (const auto& key : { timeModeKey, polarityKey, runModeKey })
        if (miscTree.hasProperty (key))
            settingChanged (miscTree, key);
}

void MSEGEngine::settingChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == timeModeKey)
    {
        const int mode = static_cast<int> (tree.getProperty (property));
        switch (mode)
        {
            case TimeMode::hertz:
                beatSynced.store (false, std::memory_order_relaxed);
                break;
            case TimeMode::beat:
                timeFactor.store (1.0f, std::memory_order_relaxed);
                beatSynced.store (true, std::memory_order_relaxed);
                break;
            case TimeMode::beatTwoThirds:
                timeFactor.store (2.0f / 3.0f, std::memory_order_relaxed);
                beatSynced.store (true, std::memory_order_relaxed);
                break;
            case TimeMode::triplet:
                timeFactor.store (1.5f, std::memory_order_relaxed);
                beatSynced.store (true, std::memory_order_relaxed);
                break;
            default:
                break;
        }
    }
    else if (property == polarityKey)
    {
        bipolar.store (static_cast<int> (tree.getProperty (property)) == Polarity::bipolar, std::memory_order_relaxed);
    }
    else if (property == runModeKey)
    {
        const int mode = static_cast<int> (tree.getProperty (property));
        runMode.store (mode, std::memory_order_relaxed);
        syncToTrack.store (mode == RunMode::syncToTrack, std::memory_order_relaxed);
    }
}

void MSEGEngine::prepare (float newSampleRate, int blockSize)
{
    if (newSampleRate > 0.0f && std::isfinite (newSampleRate))
    {
        sampleRate = newSampleRate;
        inverseSampleRate = 1.0f / newSampleRate;
    }

    output.setSize (2, juce::jmax (0, blockSize));
    // Only the step starts are ever written, so the samples between them must
    // hold zeros for whoever copies the whole buffer; a fresh allocation may
    // carry the clear flag over stale memory.
    output.setNotClear();
    output.clear();

    midi.ensureSize (midiBytesPerBlock);
    heldNotes.reserve (maxHeldNotes);
}

void MSEGEngine::syncStereoPhase()
{
    // The phase belongs to the audio thread; it applies the change at the
    // start of its next block.
    stereoPhaseChanged.store (true, std::memory_order_release);
}

void MSEGEngine::addHeldNote (std::uint8_t note)
{
    if (std::find (heldNotes.begin(), heldNotes.end(), note) == heldNotes.end())
        heldNotes.push_back (note);
}

void MSEGEngine::removeHeldNote (std::uint8_t note)
{
    heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());
}

float MSEGEngine::getStartPhase (int channel) const
{
    const juce::SpinLock::ScopedLockType sl (curve->getLock());
    const auto& c = curve->getCurveUnlocked();
    return sanitiseStartPhase (channel == 0 ? c.phaseLeft : c.phaseRight);
}

void MSEGEngine::updateRate (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    if (beatSynced.load (std::memory_order_relaxed))
    {
        if (position.hasValue())
        {
            if (const auto hostBpm = position->getBpm())
            {
                // A tempo of 0 or a broken value would stop or blow up the
                // cycle; the last good tempo carries on instead.
                const auto tempo = static_cast<float> (*hostBpm);
                if (std::isfinite (tempo) && tempo > 0.0f)
                    bpm = tempo;
            }
            else
            {
                bpm = 120.0f;
            }
        }

        rateHz = bpm / beatDivisor (readValue (beatValue, 7.0f)) * timeFactor.load (std::memory_order_relaxed);
    }
    else
    {
        rateHz = readValue (rateValue, 1.0f);
    }

    if (! (std::isfinite (rateHz) && rateHz > 0.0f))
        rateHz = 0.0f;

    const bool playing = position.hasValue() && position->getIsPlaying();
    if ((runMode.load (std::memory_order_relaxed) == RunMode::syncToTrack && ! playing) || inverseSampleRate <= 0.0f)
        phaseIncrement = 0.0f;
    else
        phaseIncrement = inverseSampleRate * rateHz;
}

void MSEGEngine::syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    if (rateHz <= 0.0f)
        return;

    const float period = 1.0f / rateHz;

    // Without a usable song time (no position, no time, or a host that divides
    // by a sample rate of 0) the curve sits where half a second in would be.
    float t = 0.5f;
    if (position.hasValue())
    {
        if (const auto seconds = position->getTimeInSeconds())
        {
            const auto songTime = static_cast<float> (*seconds);
            if (std::isfinite (songTime))
                t = songTime;
        }
    }

    float startLeft, startRight;
    {
        const juce::SpinLock::ScopedLockType sl (curve->getLock());
        const auto& c = curve->getCurveUnlocked();
        startLeft = sanitiseStartPhase (c.phaseLeft);
        startRight = sanitiseStartPhase (c.phaseRight);
    }

    const float old = phase[0];
    const float starts[2] = { startLeft, startRight };
    for (int c = 0; c < 2; ++c)
    {
        const float p = std::fmod (starts[c] * period + t, period) * rateHz;
        phase[c] = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : starts[c];
    }

    // the left phase went back round since the last block: a new cycle
    if (old - phase[0] > 0.5f)
        randomiseIfEnabled();
}

void MSEGEngine::handleMidiEvent (const juce::MidiMessageMetadata& event)
{
    if (event.numBytes < 2)
        return;

    const auto* data = event.data;
    const int status = data[0] & 0xf0;
    const auto note = static_cast<std::uint8_t> (data[1] & 0x7f);
    const bool hasVelocity = event.numBytes >= 3;

    if (status == 0x90 && hasVelocity && data[2] > 0)
    {
        const int mode = runMode.load (std::memory_order_relaxed);
        const bool retrigger = mode == RunMode::keyTrig || mode == RunMode::keyGate || mode == RunMode::keyOneShot
                            || (mode == RunMode::keyTrigLegato && heldNotes.empty());
        if (retrigger)
        {
            randomiseIfEnabled();
            resetPhase();
        }
        addHeldNote (note);
    }
    else if (status == 0x80 || (status == 0x90 && hasVelocity))
    {
        // a note-on with velocity 0 is a note-off
        removeHeldNote (note);
    }
    else if (status == 0xb0 && (note == 123 || note == 120))
    {
        // all notes off, all sound off
        heldNotes.clear();
    }
}

void MSEGEngine::randomiseIfEnabled()
{
    if (readValue (randomValue, 0.0f) == 0.0f)
        return;

    const auto gridX = juce::jlimit (1.0f, 32.0f, readValue (gridXValue, 8.0f));
    const auto gridY = juce::jlimit (1.0f, 24.0f, readValue (gridYValue, 4.0f));
    curve->randomise (static_cast<int> (gridX), static_cast<int> (gridY));
    curveChanged.store (true, std::memory_order_release);
}

void MSEGEngine::resetPhase()
{
    const juce::SpinLock::ScopedLockType sl (curve->getLock());
    const auto& c = curve->getCurveUnlocked();
    phase[0] = sanitiseStartPhase (c.phaseLeft);
    phase[1] = sanitiseStartPhase (c.phaseRight);
}

void MSEGEngine::applyStereoPhase()
{
    if (runMode.load (std::memory_order_relaxed) != RunMode::freeRunning)
        return;

    float startLeft, startRight;
    {
        const juce::SpinLock::ScopedLockType sl (curve->getLock());
        const auto& c = curve->getCurveUnlocked();
        startLeft = sanitiseStartPhase (c.phaseLeft);
        startRight = sanitiseStartPhase (c.phaseRight);
    }

    const float p = phase[0] + (startRight - startLeft);
    phase[1] = std::isfinite (p) ? wrapPhase (p) : startRight;
}

void MSEGEngine::process (juce::dsp::AudioBlock<float>& block, juce::AudioPlayHead* playHead)
{
    const int numSamples = juce::jmin (static_cast<int> (block.getNumSamples()), output.getNumSamples());

    if (! active.load (std::memory_order_relaxed) || curve == nullptr)
    {
        // frozen: phases, smoothing and held notes wait for the next use
        running.store (false, std::memory_order_relaxed);
        output.clear();
        return;
    }

    running.store (true, std::memory_order_relaxed);

    if (stereoPhaseChanged.exchange (false, std::memory_order_acquire))
        applyStereoPhase();

    const auto position = playHead != nullptr ? playHead->getPosition()
                                              : juce::Optional<juce::AudioPlayHead::PositionInfo>();
    updateRate (position);
    if (syncToTrack.load (std::memory_order_relaxed))
        syncToHost (position);

    const int mode = runMode.load (std::memory_order_relaxed);
    const bool beatMode = beatSynced.load (std::memory_order_relaxed);
    const bool isBipolar = bipolar.load (std::memory_order_relaxed);
    const float polarityFactor = isBipolar ? 2.0f : 1.0f;
    const float polarityOffset = isBipolar ? -1.0f : 0.0f;

    // Slew limit per control step: at smooth 0 a full swing of 1 takes 7.5
    // steps at 48 kHz (5 ms); smooth 100 makes it 101 times slower.
    const float smooth = readValue (smoothValue, 0.0f);
    const float step = (2.0f * inverseSampleRate) / ((smooth + 1.0f) * 0.01f * 0.03125f);

    const float rateParameter = readValue (rateValue, 1.0f);
    const float beatParameter = readValue (beatValue, 7.0f);
    const float scaleParameter = readValue (scaleValue, 1.0f);

    float rateFactor[2] = { 1.0f, 1.0f };
    int beatOffset[2] = { 0, 0 };

    auto event = midi.cbegin();
    const auto lastEvent = midi.cend();
    bool wroteOutput = false;

    for (int g = 0; g < numSamples; g += stepSize)
    {
        const int stepLength = juce::jmin (stepSize, numSamples - g);
        const bool lastStep = g + stepLength >= numSamples;

        // Each event takes effect at the step that contains its position; the
        // last step also takes anything placed beyond the block.
        while (event != lastEvent && (lastStep || (*event).samplePosition < g + stepSize))
        {
            handleMidiEvent (*event);
            ++event;
        }

        if ((mode == RunMode::keyGate || mode == RunMode::keyOneShot) && heldNotes.empty())
        {
            // gated off: silence on both polarities, the cycle waits at its start
            for (int c = 0; c < 2; ++c)
            {
                output.getWritePointer (c)[g] = 0.0f;
                rateDisplay[c].store (0.0f, std::memory_order_relaxed);
            }
            resetPhase();
        }
        else
        {
            for (int c = 0; c < 2; ++c)
            {
                const float v = curve->getValueAt (phase[c]);

                if (smoothed[c] > v)
                    smoothed[c] = std::max (v, smoothed[c] - step);
                else
                    smoothed[c] = std::min (v, smoothed[c] + step);

                const float scale = juce::jlimit (0.0f, 2.0f, scaleParameter + 2.0f * readModulation (scaleModulation, c, g));
                scaleDisplay[c].store (scale, std::memory_order_relaxed);

                output.getWritePointer (c)[g] = (smoothed[c] * polarityFactor + polarityOffset) * scale;

                // The summed modulation is held to one full modulation's worth,
                // so the rate stays within 1/1000..1000 times (hertz) or
                // 2^-15..2^15 times (beats).
                const float m = juce::jlimit (-1.0f, 1.0f, readModulation (rateModulation, c, g));
                if (m == 0.0f)
                {
                    rateFactor[c] = 1.0f;
                    beatOffset[c] = 0;
                }
                else if (beatMode)
                {
                    // whole doublings or halvings of the cycle length
                    beatOffset[c] = static_cast<int> (15.0f * m);
                    rateFactor[c] = std::ldexp (1.0f, beatOffset[c]);
                }
                else
                {
                    // three decades either way
                    rateFactor[c] = static_cast<float> (std::pow (10.0, 3.0 * static_cast<double> (m)));
                    beatOffset[c] = 0;
                }

                phase[c] += static_cast<float> (stepLength) * phaseIncrement * rateFactor[c];

                if (! std::isfinite (phase[c]))
                {
                    phase[c] = getStartPhase (c);
                }
                else if (phase[c] >= 1.0f)
                {
                    if (mode == RunMode::keyOneShot)
                    {
                        // the single cycle is over; wait at its end for the next note
                        phase[c] = 0.999999f;
                    }
                    else
                    {
                        phase[c] = wrapPhase (phase[c]);
                        // one redraw per cycle, before the right channel reads the curve
                        if (c == 0)
                            randomiseIfEnabled();
                    }
                }

                rateDisplay[c].store (rateFactor[c] * rateHz, std::memory_order_relaxed);
            }
        }

        wroteOutput = true;

        for (int c = 0; c < 2; ++c)
        {
            phaseDisplay[c].store (phase[c], std::memory_order_relaxed);
            if (beatMode)
                beatDisplay[c].store (static_cast<float> (beatOffset[c]) + beatParameter, std::memory_order_relaxed);
            else
                hzDisplay[c].store (rateParameter * rateFactor[c], std::memory_order_relaxed);
        }
    }

    // events of an empty block still count (a note-off must not be lost)
    for (; event != lastEvent; ++event)
        handleMidiEvent (*event);

    if (wroteOutput)
        output.setNotClear();
}

} // namespace brlg

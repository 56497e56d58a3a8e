#pragma once

#include "EngineCodes.h"
#include "TreeListenerNonParam.h"
#include "MSEGCurveModel.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace brlg
{

// Runs one drawn curve on the audio thread and turns it into a modulation
// signal: a phase per stereo channel advanced at a rate in hertz or locked to
// the host tempo, the curve read at that phase, slewed, given polarity and
// scale, and written at the first sample of every 32-sample control step.
// MIDI notes restart, gate or fire it once; the host transport can lock it.
class MSEGEngine
{
public:
    // length of one control step in samples
    static constexpr int stepSize = 32;
    // the most distinct MIDI note numbers that can be held at once
    static constexpr size_t maxHeldNotes = 128;

    MSEGEngine();
    ~MSEGEngine();

    // Binds the curve's seven parameters (number "1" to "4") and listens to its
    // properties in "misc".
    void attach (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& miscTree, std::string number);
    void prepare (float sampleRate, int blockSize);
    // Runs one block; only the block's length is used.
    void process (juce::dsp::AudioBlock<float>& block, juce::AudioPlayHead* playHead);

    // Asks the audio thread to place the right phase at the left phase plus the
    // start-phase difference (free running only). Safe from any thread.
    void syncStereoPhase();

    // Property changes of "misc"; runs on the thread that set the property.
    void settingChanged (juce::ValueTree& tree, const juce::Identifier& property);

    // The held-note list belongs to the audio thread (MIDI of the block).
    void addHeldNote (std::uint8_t note);
    void removeHeldNote (std::uint8_t note);
    size_t getNumHeldNotes() const { return heldNotes.size(); }

    int getId() const { return id; }
    void setId (int newId) { id = newId; }
    bool isActive() const { return active.load (std::memory_order_relaxed); }
    void setActive (bool shouldBeActive) { active.store (shouldBeActive, std::memory_order_relaxed); }
    void setCurve (MSEGCurveModel* model) { curve = model; }
    juce::AudioBuffer<float>& getOutput() { return output; }
    void setModulationBuffers (juce::AudioBuffer<float>* scale, juce::AudioBuffer<float>* rate)
    {
        scaleModulation = scale;
        rateModulation = rate;
    }

    // Values for the user interface, written by the audio thread.
    bool isRunning() const { return running.load (std::memory_order_relaxed); }
    float getPhaseDisplay (int channel) const { return phaseDisplay[channel & 1].load (std::memory_order_relaxed); }
    float getRateDisplay (int channel) const { return rateDisplay[channel & 1].load (std::memory_order_relaxed); }
    float getScaleDisplay (int channel) const { return scaleDisplay[channel & 1].load (std::memory_order_relaxed); }
    float getHzDisplay (int channel) const { return hzDisplay[channel & 1].load (std::memory_order_relaxed); }
    float getBeatDisplay (int channel) const { return beatDisplay[channel & 1].load (std::memory_order_relaxed); }
    bool isBeatSynced() const { return beatSynced.load (std::memory_order_relaxed); }
    // the same values where a knob reads them itself, for its live arcs
    const std::atomic<float>& getScaleDisplayValue (int channel) const { return scaleDisplay[channel & 1]; }
    const std::atomic<float>& getHzDisplayValue (int channel) const { return hzDisplay[channel & 1]; }
    const std::atomic<float>& getBeatDisplayValue (int channel) const { return beatDisplay[channel & 1]; }

    // True once after the runtime redrew the curve at random. The renderer
    // takes the flag before it copies the curve, so a redraw that lands during
    // the copy raises it again.
    bool takeCurveChanged() { return curveChanged.exchange (false, std::memory_order_acquire); }
    bool hasCurveChanged() const { return curveChanged.load (std::memory_order_relaxed); }

private:
    void updateRate (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void handleMidiEvent (const juce::MidiMessageMetadata& event);
    void randomiseIfEnabled();
    void resetPhase();
    void applyStereoPhase();
    float getStartPhase (int channel) const;

    int id = 0;
    std::atomic<bool> active { false };
    std::atomic<bool> curveChanged { false };
    std::atomic<bool> running { false };
    std::atomic<float> phaseDisplay[2] { { 0.0f }, { 0.0f } };
    std::atomic<float> rateDisplay[2] { { 0.0f }, { 0.0f } };
    TreeListenerNonParam settingsListener;
    std::atomic<float>* rateValue = nullptr;
    std::atomic<float>* smoothValue = nullptr;
    std::atomic<float>* beatValue = nullptr;
    std::atomic<float>* scaleValue = nullptr;
    std::atomic<float>* gridXValue = nullptr;
    std::atomic<float>* gridYValue = nullptr;
    std::atomic<float>* randomValue = nullptr;
    // written by the property listener on the message thread
    std::atomic<bool> bipolar { false };
    float phase[2] { 0.0f, 0.0f };
    float smoothed[2] { 0.0f, 0.0f };
    float sampleRate = -1.0f;
    float inverseSampleRate = -1.0f;
    float rateHz = 1.0f;
    std::string number;
    float phaseIncrement = 0.0f;
    std::atomic<int> runMode { RunMode::syncToTrack };
    std::atomic<bool> syncToTrack { true };
    float bpm = 120.0f;
    std::atomic<bool> beatSynced { true };
    std::atomic<bool> stereoPhaseChanged { false };
    std::atomic<float> timeFactor { 1.0f };
    std::vector<std::uint8_t> heldNotes;

public:
    // the block's MIDI events, filled by the processor before every process
    juce::MidiBuffer midi;

private:
    MSEGCurveModel* curve = nullptr;
    juce::AudioBuffer<float> output { 2, 0 };
    juce::AudioBuffer<float>* scaleModulation = nullptr;
    juce::AudioBuffer<float>* rateModulation = nullptr;
    std::atomic<float> scaleDisplay[2] { { 1.0f }, { 1.0f } };
    std::atomic<float> hzDisplay[2] { { 1.0f }, { 1.0f } };
    std::atomic<float> beatDisplay[2] { { 7.0f }, { 7.0f } };

    // the tree the listener sits on, so the destructor can take it off again
    juce::ValueTree listenedTree;
    juce::Identifier timeModeKey, polarityKey, runModeKey;

    JUCE_DECLARE_NON_COPYABLE (MSEGEngine)
};

} // namespace brlg

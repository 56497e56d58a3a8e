#pragma once

#include "ScriptedPlayHead.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <memory>

namespace brlg::host
{

// One instance of a VST3 bundle, loaded through JUCE's VST3 hosting the way
// a DAW loads it. Parameters, audio, MIDI, the play head and the state chunk
// all cross the VST3 interface.
class HostedPlugin
{
public:
    // Loads the first audio-effect class of the bundle and prepares it.
    // Returns null and fills error when the bundle cannot be loaded.
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);
    ~HostedPlugin();

    // Called with true just before an instance is released and with false
    // right after, on the thread that releases it. Releasing a bundle's last
    // instance shuts the plug-in's framework down; a test that reads what the
    // plug-in prints tells by this what came at that moment. Empty by default.
    static std::function<void (bool releasing)>& releaseObserver();

    juce::AudioPluginInstance& instance() { return *plugin; }
    const juce::PluginDescription& description() const { return desc; }

    // The plug-in's own parameters as the host lists them (the wrapper's
    // bypass and hidden MIDI controller parameters left out).
    juce::Array<juce::AudioProcessorParameter*> ownParameters() const;
    // by display name, e.g. "Filter1 Frequency"
    juce::AudioProcessorParameter* parameter (const juce::String& name) const;
    // sets a normalised value as host automation does
    bool setNormalised (const juce::String& name, float value);

    void prepare (double sampleRate, int blockSize);
    // One block through the plug-in; the play head moves on afterwards.
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void process (juce::AudioBuffer<float>& buffer);

    // The component state exactly as the plug-in wrote it into the VST3
    // stream (the framework's private trailer included) and back.
    juce::MemoryBlock getComponentState();
    bool setComponentState (const juce::MemoryBlock& state);
    // The same restore as a host makes it on a worker thread of its own
    // while its message thread runs on: the framework's hosting would hold
    // that thread (its message-manager lock) for the whole call, so this
    // goes through the VST3 SDK's preset-file path instead, which hands the
    // chunk to the plug-in's IComponent::setState and then its
    // IEditController::setComponentState on the calling thread. The host
    // reads the parameters back when the controller asks it to
    // (restartComponent), on its message thread: the call returns once that
    // has happened, so the host's parameters then hold what the plug-in
    // reported, as after setComponentState. The message thread must run its
    // loop meanwhile (a call made on it waits for nothing); false when the
    // plug-in's component or controller rejected the stream, or the message
    // thread never got to it.
    bool setComponentStateFromWorker (const juce::MemoryBlock& state);

    ScriptedPlayHead playHead;
    double sampleRate = 48000.0;
    int blockSize = 512;

private:
    HostedPlugin() = default;
    juce::PluginDescription desc;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// The bundle under test: $QM_VST3_BUNDLE when set, else the given default.
juce::File bundleUnderTest (const char* defaultPath);

// Strips the framework's private trailer ("JUCEPrivateData") from a
// component state, leaving the plug-in's own bytes.
juce::MemoryBlock stripPrivateData (const juce::MemoryBlock& state);

} // namespace brlg::host

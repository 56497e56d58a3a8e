#pragma once

#include "FilterOutputStage.h"
#include "FormantFilter.h"
#include "MSEGCurveModel.h"
#include "MSEGEngine.h"
#include "ModulationManager.h"
#include "ModulationMatrix.h"
#include "StereoCombFilter.h"
#include "TreeListener.h"
#include "TreeListenerNonParam.h"
#include "VAMultiModeFilter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <nlohmann/json_fwd.hpp>
#include <atomic>
#include <memory>
#include <mutex>

namespace brlg
{

class QuillmarrowEditor;

// The plug-in's audio processor: one per instance. Owns the parameters, the
// state-tree children, the four curves with their runtimes, the two filter
// slots and the modulation matrix and manager, and turns each host block into
// output: curves, modulation, the two slots in series or in parallel, dry/wet.
class QuillmarrowAudioProcessor : public juce::AudioProcessor
{
public:
    QuillmarrowAudioProcessor();
    ~QuillmarrowAudioProcessor() override;

    const juce::String getName() const override { return "Quillmarrow"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override { resetFilter (2); }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // hosts show the single program in a list and expect it to have a name
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Clears the running state of slot 0, slot 1, or both (2). Safe from any
    // thread: the clearing itself happens at the start of the next block.
    void resetFilter (int slot);
    void setFilterType (int slot, int code);
    void setRouting (int code);
    int getFilterType (int slot) const { return filterTypes[slot].load (std::memory_order_relaxed); }
    int getRouting() const { return routingMode.load (std::memory_order_relaxed); }
    void editorClosed();

    // The state document: the whole sound of this instance as one JSON object,
    // the same for the host chunk, preset files and factory presets.
    void stateToJson (nlohmann::json& target);
    // Applies a document after checking all of it: a newer format or a damaged
    // document changes nothing. Off the message thread the checked document
    // is handed to the message thread and applied there.
    void loadStateFromJson (const nlohmann::json& document);
    // Preset metadata ("string" child), set without undo.
    void setPresetInfo (const juce::String& name, const juce::String& author, const juce::String& comment,
                        const juce::String& category);
    // A user preset file or an embedded preset, applied like a host chunk.
    // Text that does not parse, or a document the reader refuses, changes nothing.
    void loadPresetFile (const juce::String& path);
    void loadPresetFromMemory (const char* data, int size);
    // Lets an open editor pull the whole state after a load.
    void refreshEditorFromState();
    int getPreparedBlockSize() const { return preparedBlockSize; }

    std::atomic<int> filterTypes[2] { { 10 }, { 90 } };
    ModulationMatrix modulationMatrix;
    // declared before the parameter tree, which must not outlive it
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    TreeListenerNonParam miscListener;
    TreeListenerNonParam filterListener;
    TreeListener enabledListener;
    juce::ValueTree miscTree { "misc" }, stringTree { "string" }, filterTree { "filter" };
    std::atomic<int> routingMode { 2 };
    MSEGEngine curveEngines[4];
    MSEGCurveModel curveModels[4];
    VAMultiModeFilter vaFilters[2];
    FormantFilter formantFilters[2];
    StereoCombFilter combFilters[2];
    FilterOutputStage outputStages[2];
    QuillmarrowEditor* editor = nullptr;
    std::atomic<float>* dryWetValue = nullptr;
    std::atomic<float>* enabledValue = nullptr;
    juce::AudioBuffer<float> parallelBuffer { 2, 0 };
    juce::AudioBuffer<float> dryBuffer { 2, 0 };
    juce::AudioBuffer<float> stereoBuffer { 2, 0 };
    ModulationManager modulationManager { modulationMatrix };

private:
    void initNonParameterState();
    void connectModulationBuffers();
    void routingChanged (juce::ValueTree& tree, const juce::Identifier& property);
    void filterTypeChanged (juce::ValueTree& tree, const juce::Identifier& property);
    void enabledChanged (const juce::String& parameterID, float newValue);
    void processFilter (int slot, juce::dsp::AudioBlock<float>& block);
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, const juce::MidiBuffer& midi);
    void takeResetRequests();
    void clearSlot (int slot);

    int preparedBlockSize = 0;
    // bit 0 asks for slot 0 to be cleared, bit 1 for slot 1
    std::atomic<int> pendingReset { 0 };

    // A restore that reaches us off the message thread is applied there later.
    // The hand-over is shared with the queued call, so a call that runs after
    // the processor is gone finds owner null.
    struct StateHandOver
    {
        explicit StateHandOver (QuillmarrowAudioProcessor* p) : owner (p) {}
        // held while a document is applied or written, and by the destructor
        std::recursive_mutex lock;
        QuillmarrowAudioProcessor* owner;
        // guards the two below; never held while waiting for the lock above
        std::mutex pendingLock;
        // the accepted chunk not applied yet: a save in between returns it
        juce::MemoryBlock pendingChunk;
        // number of the latest load; a queued restore applies only if still latest
        juce::uint64 latest = 0;
    };
    std::shared_ptr<StateHandOver> stateHandOver { std::make_shared<StateHandOver> (this) };
    void closeStateHandOver();
    void applyStateDocument (const nlohmann::json& document);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillmarrowAudioProcessor)
};

juce::String getCurrentDateString();

} // namespace brlg

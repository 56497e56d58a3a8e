#pragma once

#include "EngineCodes.h"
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
    // document changes nothing. The document is applied on the message thread;
    // a call from another thread hands it there and waits until it is in
    // force, for at most messageThreadWaitMs: a host whose message thread
    // waits for the calling thread gets its thread back, and the document is
    // applied as soon as the message thread runs again (unless a later load
    // has come first).
    void loadStateFromJson (const nlohmann::json& document);
    static constexpr int messageThreadWaitMs = 500;
    // Preset metadata ("string" child), set without undo. The static form
    // writes into a handle on that child kept apart from the processor.
    void setPresetInfo (const juce::String& name, const juce::String& author, const juce::String& comment,
                        const juce::String& category);
    static void setPresetInfo (juce::ValueTree stringChild, const juce::String& name, const juce::String& author,
                               const juce::String& comment, const juce::String& category);
    // A user preset file or an embedded preset, applied like a host chunk.
    // Text that does not parse, or a document the reader refuses, changes nothing.
    void loadPresetFile (const juce::String& path);
    void loadPresetFromMemory (const char* data, int size);
    // Lets an open editor pull the whole state after a load: at once on the
    // message thread, posted there from any other thread.
    void refreshEditorFromState();
    int getPreparedBlockSize() const { return preparedBlockSize; }

    std::atomic<int> filterTypes[2] { { FilterType::lowPass24 }, { FilterType::highPass24 } };
    ModulationMatrix modulationMatrix;
    // declared before the parameter tree, which must not outlive it
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    TreeListenerNonParam miscListener;
    TreeListenerNonParam filterListener;
    TreeListener enabledListener;
    juce::ValueTree miscTree { "misc" }, stringTree { "string" }, filterTree { "filter" };
    std::atomic<int> routingMode { RoutingMode::serial };
    MSEGEngine curveEngines[4];
    MSEGCurveModel curveModels[4];
    VAMultiModeFilter vaFilters[2];
    FormantFilter formantFilters[2];
    StereoCombFilter combFilters[2];
    FilterOutputStage outputStages[2];
    // The open editor, or null. Set and cleared on the message thread; a
    // state load off the message thread reads it (under editorLock) only to
    // post the editor's refresh to the message thread.
    std::atomic<QuillmarrowEditor*> editor { nullptr };
    std::mutex editorLock;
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
    // Which of its three filter modules each slot played last (audio thread):
    // a module taken up again starts from silence, not from the delay line or
    // the resonances it held when the slot last used it.
    enum class SlotModule { none, ladder, comb, formant };
    SlotModule playedModule[2] { SlotModule::none, SlotModule::none };
    // bit 0 asks for slot 0 to be cleared, bit 1 for slot 1
    std::atomic<int> pendingReset { 0 };

    // Held while a document is applied or written, so that a host saving on
    // one thread never reads a state half loaded on another. Shared with the
    // loads and editor refreshes posted to the message thread: a post that
    // runs after the processor is gone finds owner null. Every accepted load
    // takes the next number; a posted load whose number is no longer the
    // latest has been overtaken and is dropped.
    struct StateGuard
    {
        explicit StateGuard (QuillmarrowAudioProcessor* p) : owner (p) {}
        std::recursive_mutex lock;
        QuillmarrowAudioProcessor* owner;
        std::atomic<juce::uint64> latestLoad { 0 };
    };
    std::shared_ptr<StateGuard> stateGuard { std::make_shared<StateGuard> (this) };
    void closeStateGuard();
    void refreshEditorAfterLoad();
    void applyStateDocument (const nlohmann::json& document);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillmarrowAudioProcessor)
};

juce::String getCurrentDateString();

} // namespace brlg

/*
 * Runs one plug-in instance. The constructor builds the parameter tree and its three non-parameter
 * children, wires listeners that copy routing, filter types and switch-offs into atomics, and
 * hands every filter, output stage and curve engine its modulation buffers. On the audio thread,
 * processBlock first applies pending slot resets. It then feeds the host block in prepared-size
 * chunks through processChunk: curve engines, modulation matrix, the two filter slots in series or
 * in parallel, and a dry/wet blend. Other threads reach the audio path through atomics, the
 * pendingReset bits and the matrix's lock.
 */
#include "QuillmarrowAudioProcessor.h"
#include "BrushMode.h"
#include "ModulationCodes.h"
#include "ParameterIds.h"
#include "ParameterLayout.h"

namespace brlg
{

// Local time to the minute, used as the initial preset date.
juce::String getCurrentDateString()
{
    // juce::Time::formatted goes through the thread-safe local-time call
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M");
}

QuillmarrowAudioProcessor::QuillmarrowAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      // No undo manager for the parameter tree: host automation would otherwise
      // grow an undo history for as long as the instance lives.
      parameters (*this, nullptr, ids::stateType, createParameterLayout())
{
    // Runs before the tree listeners are added, so these initial writes reach no callback; the
    // atomics start from matching defaults declared in the header.
    initNonParameterState();

    for (const auto* id : { "enabled", "fil1_enabled", "fil2_enabled" })
        parameters.addParameterListener (id, &enabledListener);
    enabledListener.callback = [this] (const juce::String& id, float value) { enabledChanged (id, value); };

    miscTree.addListener (&miscListener);
    miscListener.callback = [this] (juce::ValueTree& t, const juce::Identifier& p) { routingChanged (t, p); };
    filterTree.addListener (&filterListener);
    filterListener.callback = [this] (juce::ValueTree& t, const juce::Identifier& p) { filterTypeChanged (t, p); };

    // Raw atomics the audio thread reads without locking; they live as long as the parameter tree.
    dryWetValue = parameters.getRawParameterValue (ids::dryWet);
    enabledValue = parameters.getRawParameterValue (ids::enabled);

    modulationManager.attachPolarityListener (miscTree);

    vaFilters[0].setType (FilterType::lowPass24);
    vaFilters[1].setType (FilterType::highPass24);

    for (int slot = 0; slot < 2; ++slot)
    {
        const juce::String number (slot + 1);
        vaFilters[slot].attach (parameters, filterTree, number);
        combFilters[slot].attach (parameters, filterTree, number);
        formantFilters[slot].attach (parameters, number);
        outputStages[slot].attach (parameters, number);
    }

    for (int i = 0; i < 4; ++i)
    {
        curveEngines[i].setId (ModSource::curves[i]);
        modulationManager.registerEngine (&curveEngines[i]);
    }

    for (int i = 0; i < 4; ++i)
    {
        curveEngines[i].attach (parameters, miscTree, std::to_string (i + 1));
        curveEngines[i].setCurve (&curveModels[i]);
    }

    // Runs last, once every engine and filter exists, and stores raw pointers into the matrix's
    // targets and the curve outputs.
    connectModulationBuffers();
}

QuillmarrowAudioProcessor::~QuillmarrowAudioProcessor()
{
    // waits for a load being applied; a posted editor refresh then does nothing
    closeStateGuard();

    // Listeners go before what they listen to.
    filterTree.removeListener (&filterListener);
    miscTree.removeListener (&miscListener);
    for (const auto* id : { "enabled", "fil1_enabled", "fil2_enabled" })
        parameters.removeParameterListener (id, &enabledListener);
    enabledListener.callback = nullptr;
    filterListener.callback = nullptr;
    miscListener.callback = nullptr;
}

void QuillmarrowAudioProcessor::initNonParameterState()
{
    auto state = parameters.state;

    state.appendChild (miscTree, nullptr);
    miscTree.setProperty (ids::routing, RoutingMode::serial, nullptr);
    miscTree.setProperty (ids::msegSelected, 1, nullptr);
    for (int n = 1; n <= 4; ++n)
    {
        miscTree.setProperty (ids::curve (n, "_timemode"), TimeMode::beat, nullptr);
        miscTree.setProperty (ids::curve (n, "_bi"), Polarity::unipolar, nullptr);
        miscTree.setProperty (ids::curve (n, "_run"), RunMode::syncToTrack, nullptr);
        miscTree.setProperty (ids::curve (n, "_brush"), BrushMode::free, nullptr);
    }

    state.appendChild (stringTree, nullptr);
    stringTree.setProperty (ids::presetName, "INIT PATCH", nullptr);
    stringTree.setProperty (ids::presetAuthor, "TheBrasslodge", nullptr);
    stringTree.setProperty (ids::presetComment, juce::String(), nullptr);
    stringTree.setProperty (ids::presetCategory, "-", nullptr);
    stringTree.setProperty (ids::presetDate, getCurrentDateString(), nullptr);

    state.appendChild (filterTree, nullptr);
    filterTree.setProperty (ids::fil1Type, FilterType::lowPass24, nullptr);
    filterTree.setProperty (ids::fil2Type, FilterType::highPass24, nullptr);
}

void QuillmarrowAudioProcessor::connectModulationBuffers()
{
    auto& targets = modulationMatrix.getTargets();
    for (int slot = 0; slot < 2; ++slot)
    {
        auto& f = targets.filters[slot];
        vaFilters[slot].setModulationBuffers (&f.frequency, &f.resonance);
        combFilters[slot].setModulationBuffers (&f.frequency, &f.resonance);
        formantFilters[slot].setModulationBuffer (&f.formant);
        outputStages[slot].setModulationBuffers (&f.drive, &f.volume, &f.pan);
    }

    for (int i = 0; i < 4; ++i)
    {
        curveEngines[i].setModulationBuffers (&targets.curves[i].scale, &targets.curves[i].rate);
        modulationMatrix.setSourceBuffer (i, &curveEngines[i].getOutput());
    }
    // Source index 4 is stereoBuffer, which prepareToPlay fills with 0 on the left and 1 on the
    // right; a stereo connection with amount 0.3 adds 0 to the left and 0.3 to the right.
    modulationMatrix.setSourceBuffer (4, &stereoBuffer);
}

void QuillmarrowAudioProcessor::routingChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == ids::routing)
        routingMode.store (static_cast<int> (tree.getProperty (property)), std::memory_order_relaxed);
}

void QuillmarrowAudioProcessor::filterTypeChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == ids::fil1Type)
        filterTypes[0].store (static_cast<int> (tree.getProperty (property)), std::memory_order_relaxed);
    else if (property == ids::fil2Type)
        filterTypes[1].store (static_cast<int> (tree.getProperty (property)), std::memory_order_relaxed);
}

void QuillmarrowAudioProcessor::enabledChanged (const juce::String& parameterID, float newValue)
{
    // Only a switch-off (a value below 0.5) clears anything; switching on keeps whatever state the
    // modules hold. The global switch clears both slots.
    if (newValue >= 0.5f)
        return;
    if (parameterID == ids::enabled)
        resetFilter (2);
    else if (parameterID == "fil1_enabled")
        resetFilter (0);
    else if (parameterID == "fil2_enabled")
        resetFilter (1);
}

void QuillmarrowAudioProcessor::setFilterType (int slot, int code)
{
    if (slot == 0 || slot == 1)
        filterTypes[slot].store (code, std::memory_order_relaxed);
}

void QuillmarrowAudioProcessor::setRouting (int code)
{
    routingMode.store (code, std::memory_order_relaxed);
}

void QuillmarrowAudioProcessor::resetFilter (int slot)
{
    // Slot 0 maps to bit value 1, slot 1 to 2, and 2 to both (3); any other slot sets no bit.
    const int bits = slot == 0 ? 1 : slot == 1 ? 2 : slot == 2 ? 3 : 0;
    // OR-ing lets requests from several threads pile up until the audio thread takes them all at
    // once.
    pendingReset.fetch_or (bits, std::memory_order_acq_rel);
}

void QuillmarrowAudioProcessor::clearSlot (int slot)
{
    vaFilters[slot].reset();
    combFilters[slot].reset();
    formantFilters[slot].reset();
}

void QuillmarrowAudioProcessor::takeResetRequests()
{
    // Taking and zeroing in one exchange means a request raised mid-block is kept for the next
    // block rather than lost.
    const int bits = pendingReset.exchange (0, std::memory_order_acq_rel);
    if (bits & 1)
        clearSlot (0);
    if (bits & 2)
        clearSlot (1);
}

void QuillmarrowAudioProcessor::editorClosed()
{
    modulationManager.clearRepaintComponents();
    // The pointer is cleared under editorLock, so a load reading it under the same lock sees
    // either the editor or null.
    const std::lock_guard<std::mutex> hold (editorLock);
    editor.store (nullptr);
}

bool QuillmarrowAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void QuillmarrowAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto rate = static_cast<float> (sampleRate);
    // A host that announces 0 or a negative size still gets one-sample buffers, and processBlock's
    // chunking keeps working.
    const int preparedSize = juce::jmax (1, samplesPerBlock);

    for (int slot = 0; slot < 2; ++slot)
    {
        vaFilters[slot].prepare (rate);
        formantFilters[slot].prepare (rate);
        combFilters[slot].prepare (rate);
    }

    for (auto& engine : curveEngines)
        engine.prepare (rate, preparedSize);

    // sizes and clears every destination buffer
    modulationMatrix.prepare (preparedSize);

    // These are resized only when their shape differs, so a repeated prepare at the same size
    // keeps the allocations.
    for (auto* b : { &parallelBuffer, &dryBuffer, &stereoBuffer })
        if (b->getNumChannels() != 2 || b->getNumSamples() != preparedSize)
            b->setSize (2, preparedSize);

    // Without setNotClear, the clear flag would make the matrix's addFrom skip these constant
    // values.
    stereoBuffer.setNotClear();
    juce::FloatVectorOperations::fill (stereoBuffer.getWritePointer (0), 0.0f, preparedSize);
    juce::FloatVectorOperations::fill (stereoBuffer.getWritePointer (1), 1.0f, preparedSize);

    preparedBlockSize = preparedSize;
}

void QuillmarrowAudioProcessor::processFilter (int slot, juce::dsp::AudioBlock<float>& block)
{
    const int type = filterTypes[slot].load (std::memory_order_relaxed);
    // The formant type picks the formant module, either comb type picks the comb module, and every
    // other code picks the ladder.
    const auto module = type == FilterType::formant                                      ? SlotModule::formant
                        : type == FilterType::combPlus || type == FilterType::combMinus ? SlotModule::comb
                                                                                         : SlotModule::ladder;
    if (module != playedModule[slot])
    {
        // a type from another family, chosen in the editor or loaded by the
        // host, whether or not its reset request has landed yet
        if (playedModule[slot] != SlotModule::none)
            clearSlot (slot);
        playedModule[slot] = module;
    }

    switch (module)
    {
        case SlotModule::formant: formantFilters[slot].process (block); break;
        case SlotModule::comb: combFilters[slot].process (block); break;
        case SlotModule::ladder:
        case SlotModule::none: vaFilters[slot].process (block); break;
    }
    // The output stage follows whichever module played, so drive, volume and pan apply in every
    // family.
    outputStages[slot].process (block);
}

void QuillmarrowAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    // resets asked for by listeners and the state reader land between blocks
    takeResetRequests();

    const int total = buffer.getNumSamples();
    // With no prepare, fewer than two channels or an empty block, the buffer passes through
    // untouched.
    if (preparedBlockSize <= 0 || buffer.getNumChannels() < 2 || total <= 0)
        return;

    // When switched off, the host's audio passes through unchanged and the curves do not advance.
    if (! (enabledValue->load (std::memory_order_relaxed) > 0.5f))
        return;

    // A host block longer than announced is taken in prepared-size pieces so
    // that no work buffer is ever overrun.
    for (int start = 0; start < total; start += preparedBlockSize)
        processChunk (buffer, start, juce::jmin (preparedBlockSize, total - start), midi);
}

// Handles samples start to start+n-1 of the host buffer, with n at most the prepared size; a
// 1000-sample block at prepared size 512 arrives as chunks (0, 512) and (512, 488).
void QuillmarrowAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int n, const juce::MidiBuffer& midi)
{
    juce::dsp::AudioBlock<float> block = juce::dsp::AudioBlock<float> (buffer)
                                             .getSubsetChannelBlock (0, 2)
                                             .getSubBlock (static_cast<size_t> (start), static_cast<size_t> (n));

    // The unprocessed input is kept for the dry side of the final blend.
    for (int ch = 0; ch < 2; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, start, n);

    for (int i = 3; i >= 0; --i)
    {
        auto& engine = curveEngines[i];
        engine.midi.clear();
        // Events in the chunk's range are copied with timestamps shifted by -start, so an event at
        // host sample 600 lands at 88 in the second chunk above.
        engine.midi.addEvents (midi, start, n, -start);
        engine.process (block, getPlayHead());
    }

    // The matrix is cleared and summed after the curves have written this chunk's outputs, so
    // every connection reads current source values.
    modulationMatrix.clearBuffers();
    modulationMatrix.process();

    if (routingMode.load (std::memory_order_relaxed) == RoutingMode::serial)
    {
        processFilter (0, block);
        processFilter (1, block);
    }
    else
    {
        // In parallel mode, slot 2 filters a copy of the input rather than slot 1's output, and
        // the two results are summed into the host buffer.
        for (int ch = 0; ch < 2; ++ch)
            parallelBuffer.copyFrom (ch, 0, buffer, ch, start, n);

        juce::dsp::AudioBlock<float> parallelBlock = juce::dsp::AudioBlock<float> (parallelBuffer)
                                                         .getSubBlock (0, static_cast<size_t> (n));
        processFilter (0, block);
        processFilter (1, parallelBlock);

        for (int ch = 0; ch < 2; ++ch)
            buffer.addFrom (ch, start, parallelBuffer, ch, 0, n);
    }

    const float w = dryWetValue->load (std::memory_order_relaxed);
    const auto& dryWetModulation = modulationMatrix.getTargets().dryWet;
    // A buffer still flagged clear means no connection wrote the dry/wet destination this chunk,
    // so the plain parameter value applies to every sample.
    if (dryWetModulation.hasBeenCleared())
    {
        const float dryGain = 1.0f - w;
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* out = buffer.getWritePointer (ch, start);
            const auto* dry = dryBuffer.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
                out[i] = w * out[i] + dryGain * dry[i];
        }
    }
    else
    {
        // A modulated mix moves at the same 32-sample control rate as the
        // filters: the parameter plus the first modulation value of each step.
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* out = buffer.getWritePointer (ch, start);
            const auto* dry = dryBuffer.getReadPointer (ch);
            const auto* mod = dryWetModulation.getReadPointer (ch);
            for (int step = 0; step < n; step += 32)
            {
                // Parameter 0.7 plus modulation 0.5 clamps to 1.0, fully wet. The value taken at
                // each step's first sample holds for up to 32 samples, so n = 100 gives steps at
                // 0, 32, 64 and 96, the last only 4 samples long.
                const float wet = juce::jlimit (0.0f, 1.0f, w + mod[step]);
                const float dryGain = 1.0f - wet;
                const int end = juce::jmin (n, step + 32);
                for (int i = step; i < end; ++i)
                    out[i] = wet * out[i] + dryGain * dry[i];
            }
        }
    }
}

// createEditor and refreshEditorFromState live with the editor in editor/.

// getStateInformation, setStateInformation and the state document live with
// the file formats in storage/.

} // namespace brlg

// The framework's entry point: one processor per plug-in instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host owns and deletes the returned processor.
    return new brlg::QuillmarrowAudioProcessor();
}

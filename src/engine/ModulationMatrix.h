#pragma once

#include "ModulationCodes.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace brlg
{

// Destination buffers of one filter slot, 2 channels x one block each.
struct FilterModulationBuffers
{
    juce::AudioBuffer<float> frequency { 2, 0 }, formant { 2, 0 }, resonance { 2, 0 },
                             drive { 2, 0 }, volume { 2, 0 }, pan { 2, 0 };
};

// Destination buffers of one curve's own rate and scale.
struct CurveModulationBuffers
{
    juce::AudioBuffer<float> rate { 2, 0 }, scale { 2, 0 };
};

// Every destination buffer the matrix writes into.
struct ModulationTargetBuffers
{
    FilterModulationBuffers filters[2];
    CurveModulationBuffers curves[4];
    // read by the processor's dry/wet mix, added to the "dry_wet" parameter
    juce::AudioBuffer<float> dryWet { 2, 0 };

    void setSize (int blockSize);
    void clear();

    template <typename Fn>
    void forEach (Fn&& fn)
    {
        for (auto& f : filters)
            for (auto* b : { &f.frequency, &f.formant, &f.resonance, &f.drive, &f.volume, &f.pan })
                fn (*b);
        for (auto& c : curves)
        {
            fn (c.rate);
            fn (c.scale);
        }
        fn (dryWet);
    }
};

// One assignment as the audio side sees it: a source buffer added into a
// destination buffer with a gain.
struct ModulationConnection
{
    bool active = false;
    float amount = 0.0f;
    std::vector<juce::AudioBuffer<float>*> sourceBuffers;
    std::vector<juce::AudioBuffer<float>*> destinationBuffers;
    int source = ModSource::none;
    int destination = ModDest::none;

    void updateActive();
    void setSource (std::vector<juce::AudioBuffer<float>*> buffers, int code);
    void setDestination (std::vector<juce::AudioBuffer<float>*> buffers, int code);
};

// Audio-side store of the modulation assignments. The audio thread clears the
// destination buffers and sums every active connection once per block; the
// modulation manager edits the connection list on the message thread. The
// spin lock keeps the two apart.
class ModulationMatrix
{
public:
    ModulationMatrix();

    std::vector<juce::AudioBuffer<float>*> getSourceBuffers (int source) const;
    std::vector<juce::AudioBuffer<float>*> getDestinationBuffers (int destination);

    void addConnection (int source, int destination, float amount);
    void removeConnection (int source, int destination);
    void setAmount (int source, int destination, float amount);
    void clearConnections();
    bool isDestinationConnected (int destination);

    void clearBuffers();
    void process();
    void prepare (int blockSize);

    // index 0..3 for curves 1..4, 4 for the stereo source
    void setSourceBuffer (int index, juce::AudioBuffer<float>* buffer) { sources[index] = buffer; }

    ModulationTargetBuffers& getTargets() { return targets; }
    size_t getNumConnections();

private:
    juce::AudioBuffer<float>* sources[5] {};
    ModulationTargetBuffers targets;
    std::vector<ModulationConnection> connections;
    juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (ModulationMatrix)
};

} // namespace brlg

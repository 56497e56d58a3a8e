/*
 * Keeps the modulation routing for the audio thread: each connection pairs one source buffer (a
 * curve output or the fixed stereo buffer) with one destination buffer and a gain. The message
 * thread adds, removes and retunes connections, and resolves codes to buffer pointers before it
 * takes the spin lock. The audio thread calls clearBuffers and then process once per block,
 * summing every usable connection into its destination. prepare has to size the destination
 * buffers before the first process, since process adds only as many samples as both buffers hold.
 */
#include "ModulationMatrix.h"
#include "ModulationCodes.h"
#include <cmath>

namespace brlg
{

namespace
{
// A gain that is not finite would turn a destination into NaN or inf and from
// there the filter states; such an amount contributes nothing instead.
float sanitiseAmount (float amount)
{
    return std::isfinite (amount) ? amount : 0.0f;
}
}

void ModulationTargetBuffers::setSize (int blockSize)
{
    // Every destination gets two channels of one block, which matches the two-channel loop in
    // process.
    forEach ([blockSize] (juce::AudioBuffer<float>& b) { b.setSize (2, blockSize); });
}

void ModulationTargetBuffers::clear()
{
    // AudioBuffer::clear skips buffers already flagged clear
    forEach ([] (juce::AudioBuffer<float>& b) { b.clear(); });
}

void ModulationConnection::updateActive()
{
    // A connection counts as active only when both codes are set. A known code whose buffer lookup
    // came back empty still leaves it active, which is why process also checks the vectors.
    active = source != ModSource::none && destination != ModDest::none;
}

void ModulationConnection::setSource (std::vector<juce::AudioBuffer<float>*> buffers, int code)
{
    sourceBuffers = std::move (buffers);
    source = code;
    updateActive();
}

void ModulationConnection::setDestination (std::vector<juce::AudioBuffer<float>*> buffers, int code)
{
    destinationBuffers = std::move (buffers);
    destination = code;
    updateActive();
}

ModulationMatrix::ModulationMatrix()
{
    // With this capacity, the first 64 appends in addConnection do not reallocate while the audio
    // thread may be spinning on the lock.
    connections.reserve (64);
}

std::vector<juce::AudioBuffer<float>*> ModulationMatrix::getSourceBuffers (int source) const
{
    int index = -1;
    switch (source)
    {
        case ModSource::curve1: index = 0; break;
        case ModSource::curve2: index = 1; break;
        case ModSource::curve3: index = 2; break;
        case ModSource::curve4: index = 3; break;
        case ModSource::stereo: index = 4; break;
        default: break;
    }
    // An unknown code, or a slot that setSourceBuffer has not filled, yields an empty vector. The
    // connection is still stored, but process skips it.
    if (index < 0 || sources[index] == nullptr)
        return {};
    return { sources[index] };
}

std::vector<juce::AudioBuffer<float>*> ModulationMatrix::getDestinationBuffers (int destination)
{
    auto& f1 = targets.filters[0];
    auto& f2 = targets.filters[1];
    auto& c = targets.curves;
    switch (destination)
    {
        case ModDest::dryWet: return { &targets.dryWet };
        case ModDest::filter1Freq: return { &f1.frequency };
        case ModDest::filter2Freq: return { &f2.frequency };
        case ModDest::filter1Res: return { &f1.resonance };
        case ModDest::filter2Res: return { &f2.resonance };
        case ModDest::filter1Drive: return { &f1.drive };
        case ModDest::filter2Drive: return { &f2.drive };
        case ModDest::filter1Vol: return { &f1.volume };
        case ModDest::filter2Vol: return { &f2.volume };
        case ModDest::filter1Pan: return { &f1.pan };
        case ModDest::filter2Pan: return { &f2.pan };
        case ModDest::filter1Formant: return { &f1.formant };
        case ModDest::filter2Formant: return { &f2.formant };
        case ModDest::curve1Rate: return { &c[0].rate };
        case ModDest::curve1Scale: return { &c[0].scale };
        case ModDest::curve2Rate: return { &c[1].rate };
        case ModDest::curve2Scale: return { &c[1].scale };
        case ModDest::curve3Rate: return { &c[2].rate };
        case ModDest::curve3Scale: return { &c[2].scale };
        case ModDest::curve4Rate: return { &c[3].rate };
        case ModDest::curve4Scale: return { &c[3].scale };
        // Unknown codes, none included, give no destination, so such a connection never writes.
        default: return {};
    }
}

void ModulationMatrix::addConnection (int source, int destination, float amount)
{
    // built outside the lock; only the append itself keeps the audio thread waiting
    ModulationConnection connection;
    connection.amount = sanitiseAmount (amount);
    connection.setSource (getSourceBuffers (source), source);
    connection.setDestination (getDestinationBuffers (destination), destination);

    const juce::SpinLock::ScopedLockType sl (lock);
    // Duplicates are not merged: adding the same pair twice sums the source twice, and
    // removeConnection and setAmount reach only the earlier copy.
    connections.push_back (std::move (connection));
}

void ModulationMatrix::removeConnection (int source, int destination)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    for (auto it = connections.begin(); it != connections.end(); ++it)
    {
        if (it->source == source && it->destination == destination)
        {
            connections.erase (it);
            return;
        }
    }
}

void ModulationMatrix::setAmount (int source, int destination, float amount)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    for (auto& c : connections)
    {
        if (c.source == source && c.destination == destination)
        {
            c.amount = sanitiseAmount (amount);
            return;
        }
    }
}

size_t ModulationMatrix::getNumConnections()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return connections.size();
}

void ModulationMatrix::clearConnections()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    connections.clear();
}

bool ModulationMatrix::isDestinationConnected (int destination)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    for (const auto& c : connections)
        if (c.destination == destination)
            return true;
    return false;
}

void ModulationMatrix::clearBuffers()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    // Only buffers written since their last clear are zeroed, so an unconnected destination stays
    // flagged clear; the processor uses that flag to tell an unmodulated dry/wet apart.
    targets.clear();
}

void ModulationMatrix::process()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    for (const auto& c : connections)
    {
        if (! c.active || c.sourceBuffers.empty() || c.destinationBuffers.empty())
            continue;

        auto* source = c.sourceBuffers.front();
        auto* destination = c.destinationBuffers.front();
        // The shorter of the two lengths is used, so a source sized for another block size is
        // never overread; a 512-sample destination and a 256-sample source add only samples 0 to
        // 255.
        const int n = juce::jmin (destination->getNumSamples(), source->getNumSamples());

        // addFrom skips a zero gain, an empty length and a source flagged clear,
        // and turns the first write into a clear destination into a copy
        for (int ch = 0; ch < 2; ++ch)
            destination->addFrom (ch, 0, *source, ch, 0, n, c.amount);
    }
}

void ModulationMatrix::prepare (int blockSize)
{
    targets.setSize (blockSize);
    targets.forEach ([] (juce::AudioBuffer<float>& b)
    {
        // a fresh buffer may already carry the clear flag with stale contents
        b.setNotClear();
        b.clear();
    });
}

} // namespace brlg

#pragma once

#include "VST3TestHost.h"
#include <atomic>
#include <thread>

namespace brlg::host
{

// Plays the hosted plug-in on a thread of its own, as a host's audio thread
// does while the user works in the editor: a block of noise every block
// period, until stopped. Counts the blocks and any output that is not finite.
class BackgroundAudio
{
public:
    explicit BackgroundAudio (HostedPlugin& plugin);
    ~BackgroundAudio();

    void stop();

    int blocksProcessed() const { return blocks.load(); }
    int nonFiniteBlocks() const { return nonFinite.load(); }

private:
    void run();

    HostedPlugin& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, nonFinite { 0 };
    std::thread thread;
};

} // namespace brlg::host

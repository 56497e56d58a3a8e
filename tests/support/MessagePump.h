#pragma once

#include "host/WaitScale.h"
#include <juce_events/juce_events.h>
#include <chrono>
#include <functional>
#include <thread>

namespace juce
{
// the framework's own message pump (Linux); modal loops are off in this build
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Runs the message thread's queue, as a host's event loop does, until done
// answers true or the time is up; answers whether done came true. The time
// is an ordinary build's, which a sanitized build lengthens (host/WaitScale.h).
inline bool pumpMessagesUntil (const std::function<bool()>& done, int maxMilliseconds = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (brlg::host::scaledMs (maxMilliseconds));
    while (! done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// Runs every message already queued (and any they queue in turn).
inline void drainMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/*
 * Plays seeded noise through the hosted plug-in on its own thread at the block rate, counting
 * blocks and those with any non-finite sample; stop, also called by the destructor, ends and joins
 * the thread.
 */
#include "BackgroundAudio.h"
#include <chrono>
#include <cmath>

namespace brlg::host
{

// thread is declared last, so plugin, running and the counters exist before run() starts on it.
BackgroundAudio::BackgroundAudio (HostedPlugin& p) : plugin (p), thread ([this] { run(); }) {}

BackgroundAudio::~BackgroundAudio()
{
    stop();
}

void BackgroundAudio::stop()
{
    running.store (false);
    if (thread.joinable())
        thread.join();
}

void BackgroundAudio::run()
{
    juce::AudioBuffer<float> buffer (2, plugin.blockSize);
    juce::Random random (1);
    const auto period = std::chrono::microseconds ((long long) (1.0e6 * plugin.blockSize / plugin.sampleRate));
    auto next = std::chrono::steady_clock::now();

    while (running.load())
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));

        plugin.process (buffer);

        bool finite = true;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));
        if (! finite)
            ++nonFinite;
        ++blocks;

        // Each deadline advances from the previous one, not from now, so after a late block the
        // following blocks run without sleeping until they catch up.
        next += period;
        std::this_thread::sleep_until (next);
    }
}

} // namespace brlg::host

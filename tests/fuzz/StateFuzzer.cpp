// Arbitrary host chunks and preset texts against one long-lived processor.
// The first byte chooses the door: odd bytes go to setStateInformation as a
// chunk, even bytes to the preset reader as text. After every input the
// processor must still write its state and run a block.
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/Dialogs.h"
#include <juce_events/juce_events.h>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// Boxes would need a screen; a question gets the cautious answer, a menu is
// dismissed.
struct SilentDialogs final : brlg::Dialogs
{
    void showWarning (const juce::String&, const juce::String&, const juce::String&) override {}
    void askQuestion (const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                      std::function<void (bool)> onAnswer) override
    {
        if (onAnswer)
            onAnswer (false);
    }
    void showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> onResult) override
    {
        if (onResult)
            onResult (0);
    }
};

struct Fixture
{
    Fixture()
    {
        brlg::Dialogs::setInstance (&dialogs);
        processor = std::make_unique<brlg::QuillmarrowAudioProcessor>();
        processor->prepareToPlay (48000.0, blockSize);
    }

    static constexpr int blockSize = 64;
    // this thread is the message thread, so every load applies at once
    juce::ScopedJuceInitialiser_GUI juce;
    SilentDialogs dialogs;
    std::unique_ptr<brlg::QuillmarrowAudioProcessor> processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}
} // namespace

// libFuzzer's entry point, which its runtime calls
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (std::size_t) INT32_MAX)
        return 0;

    auto& f = fixture();
    const auto* body = data + 1;
    const auto bodySize = static_cast<int> (size - 1);

    if ((data[0] & 1) != 0)
        f.processor->setStateInformation (body, bodySize);
    else
        f.processor->loadPresetFromMemory (reinterpret_cast<const char*> (body), bodySize);

    juce::MemoryBlock chunk;
    f.processor->getStateInformation (chunk);
    if (chunk.getSize() == 0)
        __builtin_trap();

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < Fixture::blockSize; ++i)
            f.block.setSample (ch, i, 0.25f * (float) ((i % 8) - 4) / 4.0f);
    f.processor->processBlock (f.block, f.midi);
    return 0;
}

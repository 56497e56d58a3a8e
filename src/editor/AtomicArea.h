#pragma once

#include <juce_graphics/juce_graphics.h>
#include <atomic>
#include <cstdint>

namespace brlg
{

// A pixel rectangle that one thread writes and another reads whole: the four
// values are packed into one lock-free 64-bit word (16 bits each), so a reader
// never sees the position of one layout with the size of another. Editor
// pixels run from 0 to 1728, far inside the 16-bit range; values outside
// 0..65535 are clamped.
class AtomicArea
{
public:
    void store (juce::Rectangle<int> r) noexcept
    {
        packed.store (pack (r.getX()) | pack (r.getY()) << 16 | pack (r.getWidth()) << 32 | pack (r.getHeight()) << 48,
                      std::memory_order_release);
    }

    juce::Rectangle<int> load() const noexcept
    {
        const auto v = packed.load (std::memory_order_acquire);
        return { field (v, 0), field (v, 16), field (v, 32), field (v, 48) };
    }

private:
    static std::uint64_t pack (int value) noexcept
    {
        return (std::uint64_t) juce::jlimit (0, 0xffff, value);
    }

    static int field (std::uint64_t v, int shift) noexcept
    {
        return (int) ((v >> shift) & 0xffff);
    }

    std::atomic<std::uint64_t> packed { 0 };
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
};

} // namespace brlg

#pragma once

// How much longer the tests wait for a state in this build. Sanitized code
// runs several times slower than an ordinary build: ThreadSanitizer about
// ten times, the address sanitizer two to four times, and more on a busy
// machine. Every wait for a state (EditorWindow::pumpUntil, the test
// programs' pumpMessagesUntil, the waits for top-level windows) gives it
// waitScale times the deadline it names, which is the deadline of an
// ordinary build. The compiler tells which sanitizer the code is built with.
namespace brlg::host
{

#if defined(__SANITIZE_THREAD__)
inline constexpr int waitScale = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int waitScale = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr int waitScale = 10;
#elif __has_feature(address_sanitizer)
inline constexpr int waitScale = 4;
#else
inline constexpr int waitScale = 1;
#endif
#else
inline constexpr int waitScale = 1;
#endif

// an ordinary build's deadline, in milliseconds, as long as this build needs
constexpr int scaledMs (int milliseconds)
{
    return milliseconds * waitScale;
}

// Whether figures of speed (frames per second, blocks within a time) mean
// here what they mean to a user: only in an ordinary build.
inline constexpr bool timingsHold = waitScale == 1;

} // namespace brlg::host

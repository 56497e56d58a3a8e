#pragma once

#include <string>
#include <vector>

namespace qmtest
{

// A failed assertion of the framework that the bundle carries, as the bundle
// printed it ("JUCE Assertion failure in juce_LookAndFeel.cpp:60"). The test
// build of the bundle logs its framework's assertions in an optimised build
// too (JUCE_LOG_ASSERTIONS with the leak checks), and only the bundle does:
// the host's own copy of the framework is built without them, so every such
// line in a host test's output was raised inside the plug-in.
struct AssertionLine
{
    std::string text;
    // the number (from 1) of the instance release during which it was
    // printed, 0 outside one: the last instance's release shuts the
    // plug-in's framework down
    int release = 0;
};

// The one assertion the plug-in cannot prevent: when the framework shuts down
// with the last instance, the image cache it keeps for the editor's pictures
// is deleted with its purge timer still running (the timer stops only once
// the cache has emptied, which takes seconds of a running message loop after
// the editor closed), and the timer's destructor asserts because the thread
// releasing the plug-in does not hold the framework's message-manager lock.
// At most one such line per release is expected; a second one is a timer of
// ours still running at shutdown.
constexpr const char* imageCacheTimerAtShutdown = "JUCE Assertion failure in juce_Timer.cpp:325";

// Only in a sanitizer build: the framework's parameter tree starts its flush
// timer in its constructor before it has added its parameters, and the timer
// runs on the plug-in's message thread. When building the tree takes longer
// than the timer's first period (100 ms, which only a sanitized build on a
// busy machine takes) the flush meets parameters not yet attached to a tree,
// and ValueTree::setProperty asserts once for each. In an ordinary build the
// line fails the tests as any other.
constexpr const char* parameterTreeFlushedWhileBuilt = "JUCE Assertion failure in juce_ValueTree.cpp:770";

// The lines that fail a test: all of them but one image-cache timer line per
// release (and, in a sanitizer build, the parameter tree's flush while built).
std::vector<std::string> offendingAssertions (const std::vector<AssertionLine>& lines);

// The framework's VST3 wrapper asserts that the host calls it on the host's
// message thread while a view is attached; a host that restores a project
// from a thread of its own (as hosts do) raises it on every such call. It
// speaks of the host, not of the plug-in: only the tests that play such a
// host excuse it (assertionWatch::takeAllBut), and nowhere else.
constexpr const char* wrapperCalledOffTheHostMessageThread = "JUCE Assertion failure in juce_VST3_Wrapper.cpp:148";

// Everything the test process writes to stderr (the plug-in's prints
// included) passes through a pipe, is copied on to the real stderr line by
// line and read for the framework's assertion lines. Every host test fails
// when such a line other than the named exception appears while it runs
// (set up in FrameworkAssertionWatch.cpp); tests may also take the lines
// themselves. Message thread (the tests' main thread) only, apart from the
// reader of its own.
namespace assertionWatch
{
// whether stderr is being read (it is from the first test on)
bool isWatching();
// Waits until everything written to stderr before the call has been read,
// then hands over the assertion lines read since the last take.
std::vector<AssertionLine> take();
// take(), then the lines that fail a test, leaving out those holding excused (none when null)
std::vector<std::string> takeAllBut (const char* excused);
} // namespace assertionWatch

} // namespace qmtest

#pragma once

#include <juce_core/juce_core.h>

namespace brlg::host
{

// A virtual X server of this process's own (Xvfb on a free display number).
//
// Tests that click and take screenshots must not share a screen: one pointer
// and overlapping windows would mix their events and pictures when ctest runs
// them in parallel under one xvfb-run. Call useOwnXServer first thing, before
// any window opens and before the first bundle is loaded (the plug-in's own
// message thread connects to $DISPLAY when the bundle loads): it starts the
// server, points $DISPLAY at it for the rest of the process and returns true.
// The server dies with the process. Like the test programs' main does for
// the outer display, it creates the atoms of a window manager's close
// request, so that tests can close a window as a window manager would. It returns false and leaves $DISPLAY
// alone when Xvfb is not installed or does not come up in time.
bool useOwnXServer (int width = 1920, int height = 1200);

// The display number of the server useOwnXServer started, or -1.
int ownXServerDisplay();

// For a program that opens windows: makes Xlib thread-safe (the plug-in's
// OpenGL render thread shares its X connection) and installs an error handler
// that survives the errors a missing window manager provokes, which Xlib's
// default handler turns into an exit. Call it first thing in main, before the
// bundle loads.
void prepareXlibForWindows();

} // namespace brlg::host

#pragma once

// A console program that opens windows under a bare X server (xvfb-run has no
// window manager) must make Xlib thread-safe before any other X call, and must
// survive the errors a missing window manager provokes (BadAtom, BadWindow),
// which Xlib's default handler turns into an exit. The framework installs such
// a handler only for full applications, so the test programs install their own.
// It also creates the atoms of a window manager's close request, so that a
// test can close a window the way a window manager does. Call it first thing
// in main. (Xlib's macros stay out of this header.)
void prepareXDisplayForTests();

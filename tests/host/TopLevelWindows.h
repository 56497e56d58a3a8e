#pragma once

#include <string>

// The top-level windows of the X display as a window manager sees them: the
// host tests find a window the plug-in opened (a message box) by its title and
// close it the way a window manager's close button does. Uses a connection of
// its own, so it works whichever thread of the plug-in opened the window.
// (Xlib's macros stay out of this header.)
class TopLevelWindows
{
public:
    TopLevelWindows();
    ~TopLevelWindows();

    // false when no display can be opened (no $DISPLAY)
    bool isOpen() const { return display != nullptr; }

    // Waits up to timeoutMs (an ordinary build's time, which a sanitized
    // build lengthens: host/WaitScale.h) for a mapped top-level window with
    // this title; returns its id, or 0.
    unsigned long waitForWindow (const std::string& title, int timeoutMs);
    // Asks the window to close (WM_DELETE_WINDOW), then waits up to timeoutMs
    // for it to be gone; returns whether it went.
    bool closeAndWait (unsigned long window, int timeoutMs);

    // every mapped top-level window with this title, now
    int countWindows (const std::string& title);

private:
    unsigned long findWindow (const std::string& title);

    void* display = nullptr;
};

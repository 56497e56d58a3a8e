/*
 * Finds, counts and closes mapped top-level X windows by exact title over a connection of its own.
 * Each lookup asks the X server afresh for the root window's direct children and keeps those whose
 * WM_NAME matches and which are viewable. The waits poll every 10 ms until a deadline that
 * scaledMs stretches. closeAndWait sends the window manager's close request, then polls until the
 * window is no longer a viewable child of the root.
 */
#include "TopLevelWindows.h"
#include "host/WaitScale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// The title's length comes from nitems rather than from a terminator. A window without a name
// gives an empty string.
std::string titleOf (Display* d, Window w)
{
    XTextProperty property {};
    std::string title;
    if (XGetWMName (d, w, &property) != 0 && property.value != nullptr)
    {
        title.assign (reinterpret_cast<const char*> (property.value), property.nitems);
        XFree (property.value);
    }
    return title;
}

// IsViewable needs the window and all its ancestors to be mapped, so a hidden or unmapped window
// does not count.
bool isMapped (Display* d, Window w)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (d, w, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<Window> topLevelWindows (Display* d)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    // A failed query or a root with no children gives an empty list.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        result.assign (children, children + count);
        XFree (children);
    }
    return result;
}
} // namespace

TopLevelWindows::TopLevelWindows() : display (XOpenDisplay (nullptr)) {}

TopLevelWindows::~TopLevelWindows()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

unsigned long TopLevelWindows::findWindow (const std::string& title)
{
    auto* d = asDisplay (display);
    for (auto w : topLevelWindows (d))
        if (titleOf (d, w) == title && isMapped (d, w))
            return w;
    return 0;
}

int TopLevelWindows::countWindows (const std::string& title)
{
    if (display == nullptr)
        return 0;
    auto* d = asDisplay (display);
    int n = 0;
    for (auto w : topLevelWindows (d))
        if (titleOf (d, w) == title && isMapped (d, w))
            ++n;
    return n;
}

unsigned long TopLevelWindows::waitForWindow (const std::string& title, int timeoutMs)
{
    if (display == nullptr)
        return 0;
    // The deadline is fixed once, so a timeout of 0 still makes one lookup before returning 0. The
    // About test relies on this inside pumpUntil.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (brlg::host::scaledMs (timeoutMs));
    for (;;)
    {
        if (const auto w = findWindow (title))
            return w;
        if (std::chrono::steady_clock::now() > end)
            return 0;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

bool TopLevelWindows::closeAndWait (unsigned long window, int timeoutMs)
{
    if (display == nullptr || window == 0)
        return false;

    auto* d = asDisplay (display);
    XEvent event {};
    // Format 32 puts the WM_DELETE_WINDOW atom in l[0] and the timestamp in l[1]. XFlush sends the
    // request before polling begins.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, window, False, NoEventMask, &event);
    XFlush (d);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (brlg::host::scaledMs (timeoutMs));
    for (;;)
    {
        bool present = false;
        // The window is gone when it is absent or unmapped. With a timeout of 0, a close the
        // plug-in handles later reads as false.
        for (auto w : topLevelWindows (d))
            present = present || (w == window && isMapped (d, w));
        if (! present)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

#include "XDisplaySetup.h"
#include <X11/Xlib.h>
#include <cstdlib>

void prepareXDisplayForTests()
{
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    // The framework looks up the atoms of a window manager's close request
    // only if they exist, once, when it first opens the display; a bare X
    // server has none. Creating them first lets a test close a window as a
    // window manager would. The connection stays open for the whole run: a
    // server resets its atoms when its last client leaves.
    if (auto* display = XOpenDisplay (nullptr))
    {
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSync (display, False);
        static Display* const keptOpen = display;
        // closed once the tests are over, so a leak check at exit finds it closed
        std::atexit ([] { XCloseDisplay (keptOpen); });
    }
}

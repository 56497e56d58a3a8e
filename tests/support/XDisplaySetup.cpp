#include "XDisplaySetup.h"
#include <X11/Xlib.h>

void prepareXDisplayForTests()
{
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

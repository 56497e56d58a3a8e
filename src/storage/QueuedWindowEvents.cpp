// The X declarations of the framework's window system, for this file only.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "QueuedWindowEvents.h"
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 // the run loop's handlers, exported by the framework but not in its public headers
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace brlg
{

void deliverQueuedWindowEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    // the framework's own handler of the connection: it delivers events
    // while the library reports some pending, and returns at once otherwise
    const int connection = juce::X11Symbols::getInstance()->xConnectionNumber (windowSystem->getDisplay());
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
   #endif
}

} // namespace brlg

#pragma once

namespace brlg
{

// Hands the editor any window events that sit read but undelivered in the
// X library's queue (Linux; elsewhere it does nothing). Message thread only.
//
// In a plug-in the host's run loop delivers the X connection's events when the
// connection's socket becomes readable. The OpenGL render thread talks to the
// X server over the same connection, and each of its calls may read waiting
// events off the socket into the library's queue; such an event (a click, a
// release) then waits unseen until some later event wakes the run loop. Any
// X call that waits for the server (a window's repaint, the OpenGL render
// thread's buffer swap) can read events that way. The editor calls this at
// the display's refresh rate and the dialogs layer while a box or menu is
// open, so no event waits longer than a frame.
void deliverQueuedWindowEvents();

} // namespace brlg

/*
 * Copies what the X server currently holds for a component's native window into an opaque RGB
 * image, over a connection of its own. It reads the window's size, fetches all its pixels in one
 * ZPixmap request and unpacks them one by one. A component without a peer, a display that will not
 * open, unreadable attributes or a failed fetch each give a null image.
 */
#include "XWindowGrab.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

juce::Image grabWindow (juce::Component& c)
{
    auto* peer = c.getPeer();
    if (peer == nullptr)
        return {};

    // a connection of our own: the framework's stays untouched
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    // The peer's native handle is taken as the X window id.
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XWindowAttributes attributes {};
    juce::Image result;
    if (XGetWindowAttributes (display, window, &attributes) != 0)
    {
        if (auto* x = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                 AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < attributes.height; ++y)
                for (int px = 0; px < attributes.width; ++px)
                {
                    // Each pixel value is split into red, green and blue bytes from high to low:
                    // 0x336699 gives red 0x33, green 0x66, blue 0x99.
                    const auto v = XGetPixel (x, px, y);
                    pixels.setPixelColour (px, y, juce::Colour ((juce::uint8) ((v >> 16) & 0xff),
                                                                (juce::uint8) ((v >> 8) & 0xff), (juce::uint8) (v & 0xff)));
                }
            XDestroyImage (x);
        }
    }
    // The connection is closed only after the fetched image has been destroyed.
    XCloseDisplay (display);
    return result;
}

#include "EditorWindow.h"
#include "WaitScale.h"
#include <chrono>
#include <thread>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace juce
{
// the framework's message pump on Linux: one message or X event per call
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace brlg::host
{

namespace
{
// The top-level window: holds the view at its origin and follows its size,
// which the plug-in sets (and changes with its zoom).
class ViewWindow : public juce::Component, private juce::ComponentListener
{
public:
    explicit ViewWindow (juce::Component& v) : view (&v)
    {
        setOpaque (true);
        addAndMakeVisible (v);
        v.setTopLeftPosition (0, 0);
        v.addComponentListener (this);
        followView();
    }

    // the view may be gone already (the plug-in's editor goes first)
    ~ViewWindow() override
    {
        if (auto* v = view.getComponent())
            v->removeComponentListener (this);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override { followView(); }
    void followView()
    {
        if (auto* v = view.getComponent())
            setSize (juce::jmax (1, v->getWidth()), juce::jmax (1, v->getHeight()));
    }

    juce::Component::SafePointer<juce::Component> view;
};

juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / (mask >> shift));
}

void settle (int milliseconds)
{
    EditorWindow::pump (milliseconds);
}
} // namespace

// Our own X connection: X Test input and screenshots, apart from the
// framework's connections (the host's and the plug-in's).
struct EditorWindow::Native
{
    Native() : display (XOpenDisplay (nullptr)) {}
    ~Native()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // the window's top-left corner on the screen
    juce::Point<int> origin (Window window) const
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y };
    }

    Display* display;
};

EditorWindow::EditorWindow (HostedPlugin& p, int timeoutMs) : plugin (p), native (std::make_unique<Native>())
{
    view.reset (plugin.instance().createEditorIfNeeded());
    if (view == nullptr || native->display == nullptr)
        return;

    window = std::make_unique<ViewWindow> (*view);
    window->setTopLeftPosition (0, 0);
    window->addToDesktop (0);
    window->setVisible (true);

    // attached and drawn: the view has the plug-in's size, the same at two
    // looks in a row (the host's embedding may pass through another size
    // first), and the screen shows something other than the host window's black
    juce::Rectangle<int> lastBounds;
    pumpUntil ([this, &lastBounds]
    {
        pump (40);
        if (! isOpen() || view->getWidth() <= 10 || std::exchange (lastBounds, view->getBounds()) != view->getBounds())
            return false;
        const auto shot = screenshot();
        return shot.isValid() && ! pixels::uniform (shot, shot.getBounds(), juce::Colours::black, 0);
    }, timeoutMs);
}

EditorWindow::~EditorWindow()
{
    // Work the host posted for the view runs while the view still exists: the
    // framework's embedding answers a resize of the plug-in's window (a zoom
    // change) with a call posted for later that holds a raw pointer to it.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    // the view goes first, while its window exists: the plug-in is told the
    // view is removed and destroys its editor
    view.reset();
    window.reset();
    settle (20);
}

bool EditorWindow::isOpen() const
{
    return view != nullptr && window != nullptr && window->getPeer() != nullptr;
}

juce::Rectangle<int> EditorWindow::viewBounds() const
{
    return view != nullptr ? view->getBounds() : juce::Rectangle<int>();
}

void EditorWindow::offerViewSize (int width, int height)
{
    if (view != nullptr)
        view->setSize (width, height);
    pump (settleAfterInput);
}

int EditorWindow::zoomStep() const
{
    return viewBounds().getWidth() / 144;
}

unsigned long EditorWindow::nativeWindow() const
{
    if (window == nullptr || window->getPeer() == nullptr)
        return 0;
    return (unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
}

void EditorWindow::pump (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (std::chrono::steady_clock::now() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

bool EditorWindow::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (scaledMs (timeoutMs));
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pump (10);
    }
    return true;
}

juce::Image EditorWindow::screenshot() const
{
    return screenshot (viewBounds().withZeroOrigin());
}

juce::Image EditorWindow::screenshot (juce::Rectangle<int> area) const
{
    const auto id = (Window) nativeWindow();
    if (id == 0 || viewBounds().isEmpty())
        return {};

    // from the screen, as the user sees it: the plug-in's window and its
    // OpenGL child are separate X windows inside ours, and its menus are
    // windows of their own
    XSync (native->display, False);
    const auto origin = native->origin (id);
    const auto* screen = DefaultScreenOfDisplay (native->display);
    const auto size = (area + origin).getIntersection ({ 0, 0, WidthOfScreen (screen), HeightOfScreen (screen) }) - origin;
    if (size.isEmpty())
        return {};
    const auto at = origin + size.getPosition();
    auto* grabbed = XGetImage (native->display, DefaultRootWindow (native->display), at.x, at.y,
                               (unsigned) size.getWidth(), (unsigned) size.getHeight(), AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, size.getWidth(), size.getHeight(), false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    const bool plain32 = grabbed->bits_per_pixel == 32 && grabbed->byte_order == LSBFirst && grabbed->red_mask == 0xff0000
                         && grabbed->green_mask == 0xff00 && grabbed->blue_mask == 0xff;
    for (int y = 0; y < size.getHeight(); ++y)
    {
        const auto* row = reinterpret_cast<const juce::uint32*> (grabbed->data + y * grabbed->bytes_per_line);
        for (int x = 0; x < size.getWidth(); ++x)
        {
            // the usual 24-bit screen read directly; any other layout through Xlib
            const auto pixel = plain32 ? (unsigned long) row[x] : XGetPixel (grabbed, x, y);
            out.setPixelColour (x, y, juce::Colour (channelOf (pixel, grabbed->red_mask), channelOf (pixel, grabbed->green_mask),
                                                    channelOf (pixel, grabbed->blue_mask)));
        }
    }
    XDestroyImage (grabbed);
    return image;
}

juce::Image EditorWindow::settledScreenshot (int timeoutMs) const
{
    // The view draws on the plug-in's render thread, which a loaded machine
    // can keep waiting for well over 100 ms after the state has changed: two
    // equal pictures a moment apart may both be the old one. The picture
    // counts as settled once it has stayed the same for settledQuietMs (as
    // many times longer as the build's waits, WaitScale.h).
    auto previous = screenshot();
    auto unchangedSince = juce::Time::getMillisecondCounter();
    juce::Image current;
    pumpUntil ([&]
    {
        pump (50);
        current = screenshot();
        const bool same = previous.isValid() && current.isValid() && previous.getBounds() == current.getBounds()
                          && pixels::shareDiffering (current, previous, current.getBounds(), 0) == 0.0;
        previous = current;
        const auto now = juce::Time::getMillisecondCounter();
        if (! same)
            unchangedSince = now;
        return same && now - unchangedSince >= (juce::uint32) scaledMs (settledQuietMs);
    }, timeoutMs);
    return current;
}

bool EditorWindow::savePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

void EditorWindow::moveTo (juce::Point<int> position)
{
    const auto at = native->origin ((Window) nativeWindow()) + position;
    XTestFakeMotionEvent (native->display, -1, at.x, at.y, CurrentTime);
    XFlush (native->display);
    settle (settleAfterInput);
}

void EditorWindow::press (juce::Point<int> position, int button)
{
    moveTo (position);
    XTestFakeButtonEvent (native->display, (unsigned) button, True, CurrentTime);
    XFlush (native->display);
    settle (settleAfterInput);
}

void EditorWindow::release (int button)
{
    XTestFakeButtonEvent (native->display, (unsigned) button, False, CurrentTime);
    XFlush (native->display);
    settle (settleAfterInput);
}

void EditorWindow::click (juce::Point<int> position, int button)
{
    press (position, button);
    release (button);
}

void EditorWindow::drag (juce::Point<int> from, juce::Point<int> to, int steps, int button)
{
    press (from, button);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);
    release (button);
}

void EditorWindow::key (const juce::String& keyName, const juce::StringArray& modifiers)
{
    const auto code = [this] (const juce::String& name)
    {
        return XKeysymToKeycode (native->display, XStringToKeysym (name.toRawUTF8()));
    };
    for (const auto& m : modifiers)
        XTestFakeKeyEvent (native->display, code (m), True, CurrentTime);
    XTestFakeKeyEvent (native->display, code (keyName), True, CurrentTime);
    XTestFakeKeyEvent (native->display, code (keyName), False, CurrentTime);
    for (int i = modifiers.size(); --i >= 0;)
        XTestFakeKeyEvent (native->display, code (modifiers[i]), False, CurrentTime);
    XFlush (native->display);
    settle (settleAfterInput);
}

void EditorWindow::typeText (const juce::String& text)
{
    for (auto c : text)
    {
        if (juce::CharacterFunctions::isLetterOrDigit (c))
        {
            const auto name = juce::String::charToString (juce::CharacterFunctions::toLowerCase (c));
            key (name, juce::CharacterFunctions::isUpperCase (c) ? juce::StringArray ("Shift_L") : juce::StringArray());
        }
        else if (c == ' ') key ("space");
        else if (c == '.') key ("period");
        else if (c == ',') key ("comma");
        else if (c == '-') key ("minus");
        else if (c == '_') key ("minus", { "Shift_L" });
    }
}

juce::Rectangle<int> EditorWindow::layoutBounds (const juce::String& name, bool expand) const
{
    return LayoutTable::standard().bounds (name, zoomStep(), expand);
}

juce::Point<int> EditorWindow::layoutCentre (const juce::String& name) const
{
    return LayoutTable::standard().centre (name, zoomStep());
}

namespace pixels
{
int difference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

double shareDiffering (const juce::Image& image, const juce::Image& reference, juce::Rectangle<int> area, int tolerance)
{
    area = area.getIntersection (image.getBounds()).getIntersection (reference.getBounds());
    int counted = 0, differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto want = reference.getPixelAt (x, y);
            if (want.getAlpha() != 255)
                continue;
            ++counted;
            if (difference (image.getPixelAt (x, y), want) > tolerance)
                ++differing;
        }
    return counted > 0 ? (double) differing / counted : 0.0;
}

bool uniform (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (difference (image.getPixelAt (x, y), colour) > tolerance)
                return false;
    return true;
}
} // namespace pixels

} // namespace brlg::host

#pragma once

#include "LayoutTable.h"
#include "VST3TestHost.h"
#include <functional>
#include <memory>

namespace brlg::host
{

// The hosted plug-in's editor as a DAW shows it: the plug-in's VST3 view
// (IPlugView, through JUCE's hosting) embedded in a real top-level X window
// at the screen's top-left corner. Tests drive it with real pointer and key
// events sent through the X Test extension, at positions in editor pixels
// (take them from the layout table with layoutCentre / layoutBounds), look at
// it through screenshots, and read the effect back through the plug-in's
// parameters and state chunk (HostedPlugin).
//
// Everything here runs on the test's main thread, which is the host's
// message thread. While a view is attached, that thread is the plug-in's
// message thread too: the plug-in hands its X connection and its message
// queue to the host's run loop (VST3's IRunLoop), so nothing happens in the
// editor (events, repaints, timers, asynchronous calls) unless the test
// pumps the message loop: every input call below pumps a little, and pump /
// pumpUntil run the loop for as long as a test waits for an effect.
//
// Call useOwnXServer (OwnXServer.h) before loading the bundle, and write the
// plug-in's settings (PluginHome.h) before the first editor opens.
class EditorWindow
{
public:
    // Opens the view and runs the message loop until it is attached and has
    // drawn (at most timeoutMs). isOpen() tells whether a view came up.
    explicit EditorWindow (HostedPlugin& plugin, int timeoutMs = 5000);
    // Closes the view (the plug-in destroys its editor) and the window.
    ~EditorWindow();

    bool isOpen() const;

    // the view's size as the host got it from the plug-in, in pixels
    juce::Rectangle<int> viewBounds() const;
    // Gives the view another size, as a host does when its user drags the
    // window's edge; the window follows. The host asks the plug-in whether
    // it can resize and, when it cannot, keeps the plug-in at its own size.
    void offerViewSize (int width, int height);
    // pixels per layout unit: the view's width over the 144 units of the grid
    int zoomStep() const;
    // the top-level X window
    unsigned long nativeWindow() const;

    // The host's message loop (which is the plug-in's too while a view is open).
    // pump runs it for the time given; pumpUntil until condition holds, at
    // most timeoutMs, an ordinary build's deadline that a sanitized build
    // lengthens (WaitScale.h), as it does the constructor's and
    // settledScreenshot's.
    static void pump (int milliseconds);
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs);

    // What the screen shows of the view, one pixel per editor pixel.
    juce::Image screenshot() const;
    // What the screen shows of an area given in editor pixels, which may
    // reach beyond the view (a menu that opens past its edge); the part off
    // the screen is left out.
    juce::Image screenshot (juce::Rectangle<int> area) const;
    // Pumps until the screen has not changed for settledQuietMs (at most
    // timeoutMs), so that a repaint in flight or still waiting for the
    // render thread is not caught half done; returns the last screenshot.
    juce::Image settledScreenshot (int timeoutMs = 3000) const;
    static constexpr int settledQuietMs = 300;
    static bool savePng (const juce::Image& image, const juce::File& file);

    // Real X input, positions in editor pixels; button 1 left, 2 middle, 3 right.
    void moveTo (juce::Point<int> position);
    void press (juce::Point<int> position, int button = 1);
    void release (int button = 1);
    void click (juce::Point<int> position, int button = 1);
    // press at from, move in steps to to, release there
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8, int button = 1);
    // a key by its X key name ("Return", "Escape", "a", "F1"), with modifier
    // keys held down around it ("Shift_L", "Control_L")
    void key (const juce::String& keyName, const juce::StringArray& modifiers = {});
    // letters, digits, space and . , - _ typed one key at a time
    void typeText (const juce::String& text);

    // The layout table at this view's zoom step, in editor pixels.
    juce::Rectangle<int> layoutBounds (const juce::String& name, bool expand = false) const;
    juce::Point<int> layoutCentre (const juce::String& name) const;

    // milliseconds the loop runs after every input event
    int settleAfterInput = 40;

private:
    struct Native;
    HostedPlugin& plugin;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<juce::AudioProcessorEditor> view;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

// Pixel helpers for screenshots.
namespace pixels
{
// the largest difference of the red, green and blue channels
int difference (juce::Colour a, juce::Colour b);
// Among the pixels of area where reference is opaque, the share (0..1)
// whose colour differs from the reference's by more than tolerance.
double shareDiffering (const juce::Image& image, const juce::Image& reference, juce::Rectangle<int> area, int tolerance);
// whether every pixel of area lies within tolerance of colour
bool uniform (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance);
} // namespace pixels

} // namespace brlg::host

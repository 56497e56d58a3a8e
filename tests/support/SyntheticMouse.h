#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events built by hand and handed straight to a component's handlers,
// to drive a control headless. Positions are in the component's coordinates.
namespace synthetic
{

inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                                    juce::ModifierKeys mods, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition, now, 1, dragged);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

inline void move (juce::Component& c, juce::Point<float> p)
{
    c.mouseMove (mouseEvent (c, p, p, {}));
}

// a press and release at one place
inline void click (juce::Component& c, juce::Point<float> p, juce::ModifierKeys button = leftButton)
{
    c.mouseDown (mouseEvent (c, p, p, button));
    c.mouseUp (mouseEvent (c, p, p, {}));
}

// a press at from, a drag in steps to to, a release there
inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, int steps = 4)
{
    c.mouseDown (mouseEvent (c, from, from, leftButton));
    for (int i = 1; i <= steps; ++i)
        c.mouseDrag (mouseEvent (c, from + (to - from) * ((float) i / (float) steps), from, leftButton, true));
    c.mouseUp (mouseEvent (c, to, from, {}, true));
}

} // namespace synthetic

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the X server shows of a component's window right now, OpenGL output
// and painted components together, as a user would see it (Xvfb keeps every
// window's pixels). A null image when the component has no window.
juce::Image grabWindow (juce::Component& c);

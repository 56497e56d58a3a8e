#pragma once

#include "SlideComposer.h"
#include <vector>

namespace brlg::tour
{

// The screenshots the slides are made from, all of the editor at 300 %.
enum Shot
{
    overviewShot,   // a factory preset, nothing open
    modulationShot, // modulation-edit mode, a knob being dragged
    browserShot,    // the preset browser open
    menuShot,       // the main menu open on its zoom submenu, cut out
    shotCount
};

// The six slides of the guided tour, in order: what they show, their texts
// and where their notes point, in layout units. The texts say what the
// editor does; keep them in step with it.
// menuSize: the menu shot's size in layout units.
std::vector<Slide> describeSlides (juce::Rectangle<float> menuSize);

} // namespace brlg::tour

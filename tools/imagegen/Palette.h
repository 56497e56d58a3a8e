/*
 * Fixed colours for the image generator. Each is a static function returning an opaque colour
 * built through rgb, and curveLine picks one of four colours by curve number. Nothing here holds
 * state, so EditorMockup and other callers can use them from any thread.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brlg
{

// The entries of the default colour theme that the artwork paints with, so
// that the bitmaps and the controls that draw themselves from the theme meet
// without a visible seam. Names follow the theme's section and key.
struct Palette
{
    // Each channel is cast to uint8, so values outside 0..255 wrap rather than clamp (256 becomes
    // 0). The three-channel Colour constructor gives full opacity.
    static juce::Colour rgb (int r, int g, int b)
    {
        return juce::Colour ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b);
    }

    // Several entries share a value: labelsDisplay equals mainBackgroundLight, knobsBody2 equals
    // onOffPressed, knobsBody1 equals onOffUnpressed2, and knobsOutline equals onOffBorder.
    static juce::Colour borderBackground()     { return rgb (15, 21, 26); }
    static juce::Colour browserText()          { return rgb (14, 206, 238); }
    static juce::Colour buttonsWarn()          { return rgb (200, 31, 31); }
    static juce::Colour knobsBody1()           { return rgb (35, 50, 57); }
    static juce::Colour knobsBody2()           { return rgb (18, 26, 30); }
    static juce::Colour knobsGuides()          { return rgb (106, 110, 110); }
    static juce::Colour knobsIndicator()       { return rgb (128, 157, 168); }
    // EditorMockup uses this for the modulation arc and the tab rings, and the next entry for the
    // stereo tab's ring.
    static juce::Colour knobsModIndicator()    { return rgb (0, 145, 171); }
    static juce::Colour knobsModIndicator2()   { return rgb (227, 155, 32); }
    static juce::Colour knobsOutline()         { return rgb (13, 15, 20); }
    static juce::Colour labelsText()           { return rgb (121, 121, 122); }
    static juce::Colour labelsDisplay()        { return rgb (19, 21, 24); }
    static juce::Colour msegBackground()       { return rgb (15, 17, 19); }
    static juce::Colour msegGrid()             { return rgb (10, 49, 49); }
    static juce::Colour msegPointInner()       { return rgb (126, 159, 213); }
    static juce::Colour mainBackground()       { return rgb (20, 25, 30); }
    static juce::Colour mainBackgroundLight()  { return rgb (19, 21, 24); }
    static juce::Colour mainBorders()          { return rgb (8, 8, 10); }
    static juce::Colour mainHighlight()        { return rgb (212, 195, 80); }
    static juce::Colour mainIndicators()       { return rgb (10, 11, 11); }
    static juce::Colour mainText()             { return rgb (229, 142, 12); }
    static juce::Colour onOffBorder()          { return rgb (13, 15, 20); }
    static juce::Colour onOffOff()             { return rgb (83, 87, 89); }
    static juce::Colour onOffOn()              { return rgb (182, 160, 71); }
    static juce::Colour onOffPressed()         { return rgb (18, 26, 30); }
    static juce::Colour onOffUnpressed1()      { return rgb (18, 25, 30); }
    static juce::Colour onOffUnpressed2()      { return rgb (35, 50, 57); }
    static juce::Colour onOffUnpressed3()      { return rgb (29, 34, 39); }
    static juce::Colour selectorActive()       { return rgb (20, 33, 39); }
    static juce::Colour selectorInactive()     { return rgb (14, 17, 19); }
    static juce::Colour textEmpty()            { return rgb (62, 77, 85); }
    static juce::Colour topBackground()        { return rgb (13, 17, 20); }
    static juce::Colour valueBackground()      { return rgb (17, 23, 29); }
    static juce::Colour valueBorder()          { return rgb (2, 2, 2); }
    static juce::Colour valueText()            { return rgb (208, 182, 67); }

    // "MSEG"/"Lines1" to "Lines4": the colour of curve 1 to 4
    static juce::Colour curveLine (int curve)
    {
        // Any number other than 1 to 3, including 0, negatives and 5 or more, falls to the default
        // and gets curve 4's colour.
        switch (curve)
        {
            case 1:  return rgb (239, 217, 111);
            case 2:  return rgb (0, 168, 73);
            case 3:  return rgb (255, 26, 36);
            default: return rgb (125, 70, 189);
        }
    }
};

} // namespace brlg

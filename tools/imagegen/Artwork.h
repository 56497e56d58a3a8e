#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brlg
{

// Draws every scaled image of the editor as vector graphics in layout units
// (the grid of 144 by 96 units that the layout table uses). The caller scales
// the graphics context by the zoom step, so every zoom level is drawn from the
// same geometry and nothing is ever resampled.
class Artwork
{
public:
    Artwork (juce::Typeface::Ptr regularFace, juce::Typeface::Ptr boldFace);

    // true when there is a drawing for this image name
    bool canPaint (const juce::String& name) const;

    // true when the image covers every pixel (saved without alpha)
    bool isOpaque (const juce::String& name) const;

    // Paints one frame of the named image into (0, 0, width, height) units.
    // For the knob strips, frame selects the pointer position (0 to 239).
    void paint (const juce::String& name, juce::Graphics& g, float width, float height, int frame) const;

    // One knob picture; proportion 0 is the left stop, 1 the right stop.
    void paintKnob (juce::Graphics& g, bool big, float proportion) const;

    // The parts of the editor background, also used by the editor mockup.
    void paintEditorBackground (juce::Graphics& g) const;
    void paintCurveScreen (juce::Graphics& g, juce::Rectangle<float> area, bool withGrid) const;
    void paintBrowserBackground (juce::Graphics& g) const;

    // The text face: the typefaces given at construction, or the default
    // sans-serif face where one is missing.
    juce::Font font (float height, bool bold = false) const;

    static constexpr int knobFrames = 240;

private:
    enum class Look { idle, hover, pressed, lit, litPressed, warn, warnPressed };

    void paintTopBar (juce::Graphics& g, float width) const;
    void paintFillTexture (juce::Graphics& g, float width, float height) const;
    void paintFormantOverlay (juce::Graphics& g) const;
    void paintLogo (juce::Graphics& g, float width, float height, bool lit) const;
    void paintPowerButton (juce::Graphics& g, float size, Look look) const;
    void paintCapButton (juce::Graphics& g, juce::Rectangle<float> area, Look look, const juce::Path& icon,
                         float iconThickness, bool fillIcon) const;
    void paintBrushButton (juce::Graphics& g, float width, float height, const juce::String& shape, Look look) const;
    void paintCurveTab (juce::Graphics& g, float width, float height, int curve, bool selected) const;
    void paintStereoTab (juce::Graphics& g, float width, float height) const;

    static Look lookFromName (const juce::String& name);
    static juce::Colour iconColour (Look look);
    static bool isPressed (Look look);
    static bool isGlowing (Look look);
    static juce::Path brushIcon (const juce::String& shape, juce::Rectangle<float> area);
    static juce::Path starPath (juce::Point<float> centre, float outer, float inner);
    static void glow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);
    static void panel (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top,
                       juce::Colour bottom);
    static void recess (juce::Graphics& g, juce::Rectangle<float> area, float corner);

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;
};

} // namespace brlg

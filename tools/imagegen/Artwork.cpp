/*
 * Draws each named interface picture by hand with JUCE Graphics: the editor background, top bar,
 * curve screens, fill texture, browser backdrop, formant overlay, knob frames, logo, and the
 * family of buttons. paint picks a drawer from the name. Button names carry their state in
 * suffixes, which lookFromName turns into a Look. iconColour, isPressed and isGlowing then derive
 * the colour, the downward shift and the halo from that Look. Shared helpers (panel, recess, glow,
 * starPath, roundStroke) build the recurring shapes, and all colours come from Palette. canPaint
 * and isOpaque answer questions about names without drawing anything.
 */
#include "Artwork.h"

#include "Palette.h"

namespace brlg
{

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The knob's rotary range: 5π/4 to 11π/4, open at the bottom (angles from
// twelve o'clock, clockwise, as the slider measures them).
constexpr float knobStart = 1.25f * pi;
// The sweep is knobEnd - knobStart = 1.5π (270°). That leaves a 90° gap centred on π, which is six
// o'clock.
constexpr float knobEnd = 2.75f * pi;

// Icons use curved joins and rounded caps, so short strokes end in soft dots rather than square
// stubs.
juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

// Either typeface may be null; font() then falls back to the regular face or to a default JUCE
// font.
Artwork::Artwork (juce::Typeface::Ptr regularFace, juce::Typeface::Ptr boldFace)
    : regular (std::move (regularFace)), bold (std::move (boldFace))
{
}

// The bold face is used only when it is asked for and present. A bold request with no bold face
// but a regular one returns the regular face unstyled. When both faces are null, JUCE's default
// font is built with the bold or plain style flag instead.
juce::Font Artwork::font (float height, bool wantBold) const
{
    auto face = wantBold && bold != nullptr ? bold : regular;

    if (face != nullptr)
        return juce::Font (face).withHeight (height);

    return juce::Font (height, wantBold ? juce::Font::bold : juce::Font::plain);
}

// Matches exact names only, with no prefix test. A variant such as "screen_back_1_2" counts as not
// opaque.
bool Artwork::isOpaque (const juce::String& name) const
{
    return name == "GlTexture" || name == "MsegBackground" || name == "screen_back_1_1"
           || name == "TopBarTest" || name == "presets_list_background_1";
}

// Accepts a name that is in the fixed list or starts with one of the prefixes. Every name accepted
// here reaches one of paint's branches. The static arrays are built on first use and shared by all
// calls.
bool Artwork::canPaint (const juce::String& name) const
{
    static const juce::StringArray fixed { "Face_background_1", "GlTexture", "MsegBackground", "TopBarTest",
                                           "formant_overlay", "knob_stripe_big", "knob_stripe_small", "logo_off",
                                           "logo_on", "presets_list_background_1", "screen_back_1_1" };
    static const juce::StringArray prefixes { "button_power_", "button_close_", "button_favorite_", "button_menu_",
                                              "button_save_", "button_random_", "button_stereo_14_",
                                              "button_stereo_off_1", "button_free_wave_", "button_triangle_wave_",
                                              "button_square_wave_", "button_pulse_wave_", "button_saw_tooth_wave_",
                                              "button_ramp_wave_", "button_triangular_wave_" };

    if (fixed.contains (name))
        return true;

    for (auto& p : prefixes)
        if (name.startsWith (p))
            return true;

    return false;
}

// idle and any value outside the enumeration both fall to the default off colour.
juce::Colour Artwork::iconColour (Look look)
{
    switch (look)
    {
        case Look::hover:       return Palette::knobsIndicator();
        // Pressed states darken their resting colour: off by 0.35, lit and warn by 0.25. This
        // keeps the icon readable on the darker pressed cap.
        case Look::pressed:     return Palette::onOffOff().darker (0.35f);
        case Look::lit:         return Palette::onOffOn();
        case Look::litPressed:  return Palette::onOffOn().darker (0.25f);
        case Look::warn:        return Palette::buttonsWarn();
        case Look::warnPressed: return Palette::buttonsWarn().darker (0.25f);
        case Look::idle:
        default:                return Palette::onOffOff();
    }
}

// These three Looks flatten the cap and move the icon 0.12 units down in paintCapButton and
// paintPowerButton.
bool Artwork::isPressed (Look look)
{
    return look == Look::pressed || look == Look::litPressed || look == Look::warnPressed;
}

// Only the resting lit and warn states glow; their pressed variants show the ring or colour
// without the halo.
bool Artwork::isGlowing (Look look)
{
    return look == Look::lit || look == Look::warn;
}

// The order of tests decides overlapping names. "_hover" wins over everything, and the specific
// "_on_down"/"_on_up" checks come before the loose "_on_" fallback. For example,
// "button_power_red_down" gives warnPressed, "button_x_on_2" reaches the fallback and gives lit,
// and "button_x_off_up" matches nothing and stays idle.
Artwork::Look Artwork::lookFromName (const juce::String& name)
{
    if (name.contains ("_hover"))
        return Look::hover;
    if (name.contains ("_red_down"))
        return Look::warnPressed;
    if (name.contains ("_red_up"))
        return Look::warn;
    if (name.contains ("_on_down"))
        return Look::litPressed;
    if (name.contains ("_on_up"))
        return Look::lit;
    if (name.contains ("_off_down"))
        return Look::pressed;
    if (name.contains ("_on_") || name.endsWith ("_on"))
        return Look::lit;
    return Look::idle;
}

// width and height size only some pictures; the editor background, browser and formant overlay
// draw at fixed coordinates. frame matters only for the knob stripes. A name that matches no
// branch below leaves g untouched.
void Artwork::paint (const juce::String& name, juce::Graphics& g, float width, float height, int frame) const
{
    if (name == "Face_background_1")
    {
        // the curve window stays transparent: the OpenGL layer shows through it
        g.excludeClipRegion ({ 7, 48, 119, 38 });
        // The exclusion must come before painting so that every later fill, panels included, skips
        // the window. The bezel drawn later at 6.7, 47.7 straddles that hole's edge.
        paintEditorBackground (g);
        return;
    }

    if (name == "TopBarTest")
        return paintTopBar (g, width);
    if (name == "GlTexture")
        return paintFillTexture (g, width, height);
    if (name == "screen_back_1_1")
        return paintCurveScreen (g, { 0.0f, 0.0f, width, height }, false);
    if (name == "MsegBackground")
        return paintCurveScreen (g, { 0.0f, 0.0f, width, height }, true);
    if (name == "presets_list_background_1")
        return paintBrowserBackground (g);
    if (name == "formant_overlay")
        return paintFormantOverlay (g);
    if (name == "knob_stripe_big" || name == "knob_stripe_small")
        return paintKnob (g, name.endsWith ("big"), (float) frame / (float) (knobFrames - 1));
    if (name.startsWith ("logo_"))
        return paintLogo (g, width, height, name == "logo_on");
    if (name.startsWith ("button_power_"))
        return paintPowerButton (g, juce::jmin (width, height), lookFromName (name));
    if (name.startsWith ("button_stereo_14_"))
        return paintCurveTab (g, width, height, name.getTrailingIntValue() - 1, name.contains ("_on_"));
    if (name == "button_stereo_off_1")
        return paintStereoTab (g, width, height);

    // Each prefix ends in "_wave_", so "triangle" and "triangular" cannot capture each other's
    // names. The shape word is passed on unchanged for brushIcon to pick the drawing.
    for (auto shape : { "free", "triangle", "square", "pulse", "saw_tooth", "ramp", "triangular" })
        if (name.startsWith ("button_" + juce::String (shape) + "_wave_"))
            return paintBrushButton (g, width, height, shape, lookFromName (name));

    // The remaining cap buttons share a full-size area. Their icon coordinates are small offsets
    // from its centre, in the same units as width and height.
    auto look = lookFromName (name);
    const juce::Rectangle<float> area { 0.0f, 0.0f, width, height };
    const auto c = area.getCentre();
    juce::Path icon;

    if (name.startsWith ("button_close_"))
    {
        // close_on_1 serves the pressed pictures, close_off_1 the idle one
        if (name == "button_close_on_1")
            look = Look::pressed;

        // Two diagonals crossing at the centre, each running ±1.15 on both axes, form the X.
        icon.startNewSubPath (c.x - 1.15f, c.y - 1.15f);
        icon.lineTo (c.x + 1.15f, c.y + 1.15f);
        icon.startNewSubPath (c.x + 1.15f, c.y - 1.15f);
        icon.lineTo (c.x - 1.15f, c.y + 1.15f);
        return paintCapButton (g, area, look, icon, 0.42f, false);
    }

    if (name.startsWith ("button_favorite_"))
    {
        // The star is nudged 0.1 down so it looks optically centred. The outer to inner radius
        // ratio of 1.95 : 0.82 gives a five-pointed star with fairly deep notches.
        icon = starPath (c.translated (0.0f, 0.1f), 1.95f, 0.82f);
        // Only lit and litPressed fill the star; warn states keep it as an outline.
        const bool filled = look == Look::lit || look == Look::litPressed;
        return paintCapButton (g, area, look, icon, 0.3f, filled);
    }

    if (name.startsWith ("button_menu_"))
    {
        // This state is drawn as hover rather than lit, so the menu icon never glows.
        if (name == "button_menu_on_up")
            look = Look::hover;

        for (int i = -1; i <= 1; ++i)
        {
            // Three bars 2.9 long sit at y offsets -0.95, 0 and +0.95 from the centre.
            icon.startNewSubPath (c.x - 1.45f, c.y + (float) i * 0.95f);
            icon.lineTo (c.x + 1.45f, c.y + (float) i * 0.95f);
        }
        return paintCapButton (g, area, look, icon, 0.38f, false);
    }

    if (name.startsWith ("button_save_"))
    {
        // Remapping the two "_on" states to hover and pressed means the save button never glows
        // and only brightens or sinks.
        if (name == "button_save_on_up")
            look = Look::hover;
        else if (name == "button_save_on_down")
            look = Look::pressed;

        // an arrow dropping into a tray
        icon.startNewSubPath (c.x, c.y - 1.7f);
        // The shaft runs from 1.7 above the centre to 0.45 below. The head's arms start 0.95 to
        // either side at -0.5 and meet at +0.5, just past the shaft's end. The tray is an open U
        // from y +0.2 down to +1.55, 3.3 wide.
        icon.lineTo (c.x, c.y + 0.45f);
        icon.startNewSubPath (c.x - 0.95f, c.y - 0.5f);
        icon.lineTo (c.x, c.y + 0.5f);
        icon.lineTo (c.x + 0.95f, c.y - 0.5f);
        icon.startNewSubPath (c.x - 1.65f, c.y + 0.2f);
        icon.lineTo (c.x - 1.65f, c.y + 1.55f);
        icon.lineTo (c.x + 1.65f, c.y + 1.55f);
        icon.lineTo (c.x + 1.65f, c.y + 0.2f);
        return paintCapButton (g, area, look, icon, 0.36f, false);
    }

    if (name.startsWith ("button_random_"))
    {
        // two dice, the second one tilted
        auto addDie = [&icon] (juce::Point<float> centre, float size, float angle, int pips)
        {
            juce::Path die;
            die.addRoundedRectangle (-size / 2, -size / 2, size, size, size * 0.22f);
            const float d = size * 0.26f, r = size * 0.085f;
            auto pip = [&die, r] (float x, float y) { die.addEllipse (x - r, y - r, 2 * r, 2 * r); };

            if (pips == 5)
            {
                pip (-d, -d); pip (d, -d); pip (0, 0); pip (-d, d); pip (d, d);
            }
            else
            {
                pip (-d, -d); pip (0, 0); pip (d, d);
            }

            // Rotating before translating makes each die spin about its own centre rather than
            // about the picture's origin.
            die.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
            icon.addPath (die);
        };

        // The left die (2.7 wide, five pips) tilts slightly left, and the right one (2.3 wide,
        // three pips) tilts further right. Their centres are 3.1 apart against half-sides of 1.35
        // and 1.15, which leaves about 0.6 between them before tilting.
        addDie ({ c.x - 1.35f, c.y }, 2.7f, -0.18f, 5);
        addDie ({ c.x + 1.75f, c.y + 0.1f }, 2.3f, 0.35f, 3);
        return paintCapButton (g, area, look, icon, 0.26f, false);
    }
}

//==============================================================================
void Artwork::panel (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top,
                     juce::Colour bottom)
{
    g.setColour (Palette::mainBorders());
    // The border is drawn first, 0.25 larger all round, so only a thin rim of it shows around the
    // gradient body.
    g.fillRoundedRectangle (area.expanded (0.25f), corner + 0.25f);
    g.setGradientFill ({ top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false });
    g.fillRoundedRectangle (area, corner);

    // a faint top edge catches the light
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.8f));
    // The highlight is inset by the corner radius on both ends so it stays on the flat part of the
    // top edge.
    g.drawLine (area.getX() + corner, area.getY() + 0.1f, area.getRight() - corner, area.getY() + 0.1f, 0.12f);
}

void Artwork::recess (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    // The layers run from back to front: a light lip shifted 0.15 down, then the dark border, then
    // the inner gradient. The lip shows only along the bottom edge, giving the sunken look.
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.6f));
    g.fillRoundedRectangle (area.translated (0.0f, 0.15f).expanded (0.1f), corner);
    g.setColour (Palette::valueBorder());
    g.fillRoundedRectangle (area.expanded (0.1f), corner);
    // The dark top shade spans at most 2 units, or the whole height of shorter wells, before
    // reaching the field colour.
    g.setGradientFill ({ Palette::mainIndicators(), 0.0f, area.getY(), Palette::valueBackground(), 0.0f,
                         area.getY() + juce::jmin (2.0f, area.getHeight()), false });
    // The inner corner shrinks with the inset but is clamped at zero, so a zero-corner recess
    // stays square.
    g.fillRoundedRectangle (area.reduced (0.12f), juce::jmax (0.0f, corner - 0.12f));
}

void Artwork::glow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    // Three wide, faint strokes are drawn from widest to narrowest: 4.3, 3.2 and 2.1 times
    // thickness, each at alpha 0.07. Overlaps stack toward the core, so the halo is densest near
    // the line. Callers draw it before the real stroke so it sits underneath.
    for (int i = 3; i >= 1; --i)
    {
        g.setColour (colour.withAlpha (0.07f));
        g.strokePath (path, roundStroke (thickness * (1.0f + 1.1f * (float) i)));
    }
}

juce::Path Artwork::starPath (juce::Point<float> centre, float outer, float inner)
{
    juce::Path star;

    // Ten vertices alternate between the outer and inner radius, 36° (π/5) apart. x uses sin and y
    // uses -cos, so angles run clockwise from twelve o'clock and vertex 0 is the top tip.
    for (int i = 0; i < 10; ++i)
    {
        const float r = (i % 2) == 0 ? outer : inner;
        const float a = (float) i * pi / 5.0f;
        const juce::Point<float> p { centre.x + r * std::sin (a), centre.y - r * std::cos (a) };

        if (i == 0)
            star.startNewSubPath (p);
        else
            star.lineTo (p);
    }

    star.closeSubPath();
    return star;
}

//==============================================================================
void Artwork::paintTopBar (juce::Graphics& g, float width) const
{
    // The bar is 9 units tall and lighter at its top. A 0.4 border at its bottom and a 0.12
    // highlight at its top frame it.
    g.setGradientFill ({ Palette::topBackground().brighter (0.12f), 0.0f, 0.0f, Palette::topBackground(), 0.0f, 9.0f,
                         false });
    g.fillRect (0.0f, 0.0f, width, 9.0f);
    g.setColour (Palette::mainBorders());
    g.fillRect (0.0f, 8.6f, width, 0.4f);
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.5f));
    g.fillRect (0.0f, 0.0f, width, 0.12f);

    // wells behind the preset name and the routing switch
    recess (g, { 11.0f, 2.0f, 50.0f, 4.7f }, 0.9f);
    recess (g, { 74.0f, 2.5f, 35.0f, 3.8f }, 0.8f);

    // hairline dividers between the groups of the bar
    g.setColour (Palette::mainBorders());
    // Each divider is a dark 0.2 line with a light 0.12 line directly to its right, which reads as
    // an engraved groove. The light x values are the dark ones plus 0.2.
    for (float x : { 9.5f, 62.5f, 110.0f, 134.5f })
        g.fillRect (x, 1.8f, 0.2f, 5.4f);
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.6f));
    for (float x : { 9.7f, 62.7f, 110.2f, 134.7f })
        g.fillRect (x, 1.8f, 0.12f, 5.4f);
}

// Always covers a fixed 144 × 96 area, whatever size is requested, and repaints the top bar inside
// it.
void Artwork::paintEditorBackground (juce::Graphics& g) const
{
    g.setColour (Palette::borderBackground());
    g.fillRect (0.0f, 0.0f, 144.0f, 96.0f);
    paintTopBar (g, 144.0f);

    const auto panelTop = Palette::rgb (27, 34, 40);
    const auto panelBottom = Palette::mainBackground();

    // the two filter panels and the global section
    for (float x : { 0.0f, 63.0f })
    {
        // The two filter panels span 0.6–62.4 and 63.6–125.4, which leaves a 1.2-unit gutter
        // between them and before the output panel at 126.6.
        panel (g, { x + 0.6f, 9.6f, 61.8f, 30.6f }, 1.0f, panelTop, panelBottom);

        // the gain and pan column sits apart from the filter knobs
        g.setColour (Palette::mainBorders());
        g.fillRect (x + 48.7f, 11.5f, 0.2f, 27.0f);
        g.setColour (Palette::onOffUnpressed3().withAlpha (0.7f));
        g.fillRect (x + 48.9f, 11.5f, 0.12f, 27.0f);

        // groove between the header row and the knobs
        g.setColour (Palette::mainBorders());
        g.fillRect (x + 2.0f, 20.3f, 45.5f, 0.16f);
        g.setColour (Palette::onOffUnpressed3().withAlpha (0.6f));
        g.fillRect (x + 2.0f, 20.46f, 45.5f, 0.1f);

        // a slot number engraved beside the type menu
        g.setColour (Palette::textEmpty().withAlpha (0.9f));
        g.setFont (font (2.4f, true));
        // x is either 0 or 63, so testing x < 1 is enough to label the first panel "1" and the
        // second "2".
        g.drawText (x < 1.0f ? "1" : "2", juce::Rectangle<float> { x + 46.3f, 11.8f, 2.4f, 3.4f },
                    juce::Justification::centred, false);
    }

    panel (g, { 126.6f, 9.6f, 16.8f, 30.6f }, 1.0f, panelTop, panelBottom);
    g.setColour (Palette::textEmpty());
    g.setFont (font (2.0f, true));
    g.drawText ("OUTPUT", juce::Rectangle<float> { 126.6f, 19.6f, 16.8f, 3.0f }, juce::Justification::centred, false);
    g.setColour (Palette::mainBorders());
    g.fillRect (129.5f, 22.9f, 11.0f, 0.16f);

    // the modulation section: tab column, curve panel, side bar
    g.setColour (Palette::topBackground());
    // The tab column (x 0–7) gets the darker top colour. The curve panel starts just right of it
    // at 7.3 and reaches the right edge at 143.4.
    g.fillRect (0.0f, 40.6f, 7.0f, 55.4f);
    panel (g, { 7.3f, 40.6f, 136.1f, 55.0f }, 1.0f, panelTop, panelBottom);

    g.setColour (Palette::selectorInactive());
    // The header strip covers y 41–48 across the curve panel, with its border line at 47.8–48.
    g.fillRect (7.3f, 41.0f, 136.1f, 7.0f);
    g.setColour (Palette::mainBorders());
    g.fillRect (7.3f, 47.8f, 136.1f, 0.2f);

    g.setGradientFill ({ Palette::rgb (24, 30, 36), 0.0f, 48.0f, Palette::mainBackground(), 0.0f, 96.0f, false });
    // The side bar spans x 126.2–143.4. It repeats the dark line plus light line groove at
    // 126.0/126.2 to separate it from the curve window.
    g.fillRect (126.2f, 48.0f, 17.2f, 47.6f);
    g.setColour (Palette::mainBorders());
    g.fillRect (126.0f, 48.0f, 0.2f, 47.6f);
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.7f));
    g.fillRect (126.2f, 48.0f, 0.12f, 47.6f);

    // groove between the scale and the rate knob
    g.setColour (Palette::mainBorders());
    g.fillRect (128.5f, 74.6f, 13.0f, 0.16f);

    // bezel around the curve window
    g.setColour (Palette::mainBorders());
    // The bezel spans 6.7–126.3 by 47.7–86.3 and is centred on the edge of the window excluded in
    // paint. Half of its 0.35 line lands inside the hole and is clipped away.
    g.drawRect (juce::Rectangle<float> { 6.7f, 47.7f, 119.6f, 38.6f }, 0.35f);

    // the bar under the curve window
    g.setColour (Palette::onOffUnpressed3().withAlpha (0.5f));
    g.fillRect (7.3f, 86.4f, 118.7f, 0.12f);
}

void Artwork::paintCurveScreen (juce::Graphics& g, juce::Rectangle<float> area, bool withGrid) const
{
    // The background gradient runs vertically from a slightly brighter top to the plain background
    // colour at the bottom.
    g.setGradientFill ({ Palette::msegBackground().brighter (0.1f), 0.0f, area.getY(), Palette::msegBackground(),
                         0.0f, area.getBottom(), false });
    g.fillRect (area);

    // a soft vignette keeps the eye on the middle of the curve
    juce::ColourGradient vignette { juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                    Palette::mainIndicators().withAlpha (0.6f), area.getX(), area.getY(), true };
    g.setGradientFill (vignette);
    g.fillRect (area);

    if (withGrid)
    {
        g.setColour (Palette::msegGrid());
        // Seven vertical lines mark the eighths and three horizontal lines mark the quarters. Each
        // is 0.12 wide and offset by 0.06 so it is centred on its division.
        for (int i = 1; i < 8; ++i)
            g.fillRect (area.getX() + area.getWidth() * (float) i / 8.0f - 0.06f, area.getY(), 0.12f,
                        area.getHeight());
        for (int i = 1; i < 4; ++i)
            g.fillRect (area.getX(), area.getY() + area.getHeight() * (float) i / 4.0f - 0.06f, area.getWidth(),
                        0.12f);
    }
}

void Artwork::paintFillTexture (juce::Graphics& g, float width, float height) const
{
    // Grey levels only: the curve fill takes 30 % of its alpha where this is
    // black and all of it where it is white. Bright at the top so the fill is
    // strongest just under the curve, with a fine diagonal weave.
    g.setGradientFill ({ juce::Colour::greyLevel (0.95f), 0.0f, 0.0f, juce::Colour::greyLevel (0.3f), 0.0f, height,
                         false });
    g.fillRect (0.0f, 0.0f, width, height);

    g.setColour (juce::Colours::black.withAlpha (0.22f));
    juce::Path hatch;
    // Each hatch line rises at 45° from (x, height) to (x + height, 0). Starting x at -height lets
    // the first lines still cross the bottom-left corner. With height 10 and width 20, x runs from
    // -10 to 18.75 in steps of 1.25, giving 24 lines.
    for (float x = -height; x < width; x += 1.25f)
    {
        hatch.startNewSubPath (x, height);
        hatch.lineTo (x + height, 0.0f);
    }
    g.strokePath (hatch, juce::PathStrokeType (0.3f));
}

void Artwork::paintBrowserBackground (juce::Graphics& g) const
{
    // The browser covers the editor from y = 8 down; the layout gives its
    // elements in editor units, hence the shift.
    constexpr float dy = -8.0f;

    // The browser is always 144 × 88, independent of the requested size.
    g.setGradientFill ({ Palette::rgb (24, 30, 36), 0.0f, 0.0f, Palette::mainBackground(), 0.0f, 88.0f, false });
    g.fillRect (0.0f, 0.0f, 144.0f, 88.0f);
    g.setColour (Palette::mainBorders());
    g.fillRect (0.0f, 0.0f, 144.0f, 0.4f);

    // title rule
    g.setColour (Palette::browserText().withAlpha (0.35f));
    g.fillRect (50.0f, 14.4f + dy, 44.0f, 0.14f);

    // card holding the preset in force and the search row
    panel (g, { 8.0f, 17.6f + dy, 128.0f, 20.6f }, 1.0f, Palette::rgb (27, 34, 40), Palette::mainBackground());
    recess (g, { 10.0f, 31.0f + dy, 45.0f, 5.3f }, 0.9f);

    // magnifier at the right end of the search field
    juce::Path lens;
    const juce::Point<float> c { 52.3f, 33.4f + dy };
    // The lens circle has radius 1. The handle starts at 0.72 along each axis (about 1.02 out
    // diagonally, just past the ring) and runs to 1.55.
    lens.addEllipse (c.x - 1.0f, c.y - 1.0f, 2.0f, 2.0f);
    lens.startNewSubPath (c.x + 0.72f, c.y + 0.72f);
    lens.lineTo (c.x + 1.55f, c.y + 1.55f);
    g.setColour (Palette::textEmpty());
    g.strokePath (lens, roundStroke (0.3f));

    // the table: a sunken well with its header strip
    const juce::Rectangle<float> table { 2.0f, 40.0f + dy, 139.5f, 54.0f };
    recess (g, table.expanded (0.4f), 0.8f);
    g.setColour (Palette::selectorActive());
    // A 3.8-tall header strip has a pale 0.12 rule at 3.7, overlapping the strip's last 0.1.
    g.fillRect (table.getX(), table.getY(), table.getWidth(), 3.8f);
    g.setColour (Palette::browserText().withAlpha (0.4f));
    g.fillRect (table.getX(), table.getY() + 3.7f, table.getWidth(), 0.12f);
}

void Artwork::paintFormantOverlay (juce::Graphics& g) const
{
    // The formant knob's centre in this picture (its layout element lies
    // 3 units right of and 3 units below the overlay).
    const juce::Point<float> centre { 8.5f, 8.65f };

    // The halo fades from alpha 0.22 at the centre, through 0.16 at 62 % of the radius, to 0 at
    // 6.4. The filled ellipse has that same radius, so it ends with no visible edge.
    juce::ColourGradient halo { Palette::knobsModIndicator().withAlpha (0.22f), centre.x, centre.y,
                                Palette::knobsModIndicator().withAlpha (0.0f), centre.x + 6.4f, centre.y, true };
    halo.addColour (0.62, Palette::knobsModIndicator().withAlpha (0.16f));
    g.setGradientFill (halo);
    g.fillEllipse (centre.x - 6.4f, centre.y - 6.4f, 12.8f, 12.8f);

    // the vowel scale that the knob sweeps, left to right; a still picture
    // cannot follow the knob, so no vowel stands out as if it were the one
    // sounding
    const juce::StringArray vowels { "A", "I", "O", "E", "U" };
    g.setFont (font (1.9f, true));
    g.setColour (Palette::knobsIndicator().withAlpha (0.75f));

    for (int i = 0; i < vowels.size(); ++i)
    {
        // Vowel centres fall at x = 1.2, 3.85, 6.5, 9.15 and 11.8, each in a 2.4-wide box. The
        // rule beneath spans 0.8–12.2, covering all five.
        const float x = 1.2f + (float) i * 2.65f;
        g.drawText (vowels[i], juce::Rectangle<float> { x - 1.2f, 0.2f, 2.4f, 2.3f }, juce::Justification::centred,
                    false);
    }

    g.setColour (Palette::knobsModIndicator().withAlpha (0.55f));
    g.fillRect (0.8f, 2.65f, 11.4f, 0.14f);
}

void Artwork::paintLogo (juce::Graphics& g, float width, float height, bool lit) const
{
    // A quill: a feather vane curving up to the right over its shaft, with
    // the nib at the lower left.
    juce::Path vane;
    // The quill is drawn in a 5 × 6 box: the vane spans about x 0.6–4.3 and y 0.5–4.9, and the
    // shaft reaches down to 0.55, 5.6.
    vane.startNewSubPath (1.1f, 4.9f);
    vane.cubicTo (0.6f, 3.0f, 2.2f, 1.0f, 4.3f, 0.5f);
    vane.cubicTo (4.1f, 2.1f, 3.1f, 3.9f, 1.1f, 4.9f);
    vane.closeSubPath();

    juce::Path shaft;
    shaft.startNewSubPath (0.55f, 5.6f);
    shaft.quadraticTo (2.0f, 3.4f, 4.1f, 0.8f);

    juce::Path barbs;
    for (int i = 1; i <= 3; ++i)
    {
        // t = 0.25, 0.5 and 0.75 place barbs at (1.8, 3.725), (2.5, 2.85) and (3.2, 1.975). Each
        // is a short stroke slanting down-right.
        const float t = (float) i / 4.0f;
        const juce::Point<float> p { 1.1f + 2.8f * t, 4.6f - 3.5f * t };
        barbs.startNewSubPath (p);
        barbs.lineTo (p.x + 0.55f, p.y + 0.35f);
    }

    const auto colour = lit ? Palette::mainHighlight() : Palette::knobsIndicator().withAlpha (0.85f);
    // Translating by half the spare room centres the 5 × 6 drawing in any size. Nothing is scaled,
    // so a larger picture only adds margin.
    auto fit = juce::AffineTransform().translated ((width - 5.0f) / 2.0f, (height - 6.0f) / 2.0f);
    vane.applyTransform (fit);
    shaft.applyTransform (fit);
    barbs.applyTransform (fit);

    if (lit)
        glow (g, vane, colour, 0.3f);

    // The vane is filled at 35 % of the colour and outlined at full strength. The barbs are
    // stroked last in the bar background colour, so they read as cuts through the vane.
    g.setColour (colour.withMultipliedAlpha (0.35f));
    g.fillPath (vane);
    g.setColour (colour);
    g.strokePath (vane, roundStroke (0.22f));
    g.strokePath (shaft, roundStroke (0.28f));
    g.setColour (Palette::topBackground());
    g.strokePath (barbs, roundStroke (0.14f));
}

//==============================================================================
void Artwork::paintCapButton (juce::Graphics& g, juce::Rectangle<float> area, Look look, const juce::Path& icon,
                              float iconThickness, bool fillIcon) const
{
    // The cap sits 0.55 inside the area. A shadow shifted 0.2 down and a border 0.15 larger are
    // drawn behind it first.
    const auto cap = area.reduced (0.55f);
    const float corner = 1.0f;

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (cap.translated (0.0f, 0.2f).expanded (0.2f), corner + 0.2f);
    g.setColour (Palette::onOffBorder());
    g.fillRoundedRectangle (cap.expanded (0.15f), corner + 0.15f);

    if (isPressed (look))
    {
        g.setColour (Palette::onOffPressed());
        g.fillRoundedRectangle (cap, corner);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // A dark strip along the inside top edge of a pressed cap reads as an inner shadow. It is
        // inset by the corner radius to stay off the rounded corners.
        g.fillRect (cap.getX() + corner, cap.getY(), cap.getWidth() - 2 * corner, 0.25f);
    }
    else
    {
        auto top = Palette::onOffUnpressed2(), bottom = Palette::onOffUnpressed1();

        if (look == Look::hover)
        {
            top = top.brighter (0.3f);
            bottom = bottom.brighter (0.25f);
        }

        g.setGradientFill ({ top, 0.0f, cap.getY(), bottom, 0.0f, cap.getBottom(), false });
        g.fillRoundedRectangle (cap, corner);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRect (cap.getX() + corner, cap.getY() + 0.1f, cap.getWidth() - 2 * corner, 0.14f);
    }

    // The icon arrives as a const reference, so the pressed offset is applied to a copy.
    auto shifted = icon;
    if (isPressed (look))
        shifted.applyTransform (juce::AffineTransform::translation (0.0f, 0.12f));

    const auto colour = iconColour (look);

    // The glow is drawn before the icon so the icon sits on top of its halo.
    if (isGlowing (look))
        glow (g, shifted, colour, iconThickness);

    g.setColour (colour);

    // The fill comes before the stroke, so filled icons such as the lit star still keep a crisp
    // rounded outline.
    if (fillIcon)
        g.fillPath (shifted);

    g.strokePath (shifted, roundStroke (iconThickness));
}

void Artwork::paintPowerButton (juce::Graphics& g, float size, Look look) const
{
    const juce::Point<float> c { size / 2.0f, size / 2.0f };
    // The body radius is 0.4 of the side, which leaves a 0.1-side margin for the shadow and
    // border. For a size of 10, r = 4 and the icon radius ir = 1.88.
    const float r = size * 0.4f;

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (c.x - r - 0.2f, c.y - r, 2 * r + 0.4f, 2 * r + 0.45f);
    g.setColour (Palette::onOffBorder());
    g.fillEllipse (c.x - r - 0.15f, c.y - r - 0.15f, 2 * r + 0.3f, 2 * r + 0.3f);

    if (isPressed (look))
    {
        g.setColour (Palette::onOffPressed());
        g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
        // A pressed button is shaded from its top rim down to the centre, so it looks sunk.
        juce::ColourGradient shade { juce::Colours::black.withAlpha (0.45f), c.x, c.y - r,
                                     juce::Colours::transparentBlack, c.x, c.y, false };
        g.setGradientFill (shade);
        g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    }
    else
    {
        auto top = Palette::onOffUnpressed2(), bottom = Palette::onOffUnpressed1();

        if (look == Look::hover)
        {
            top = top.brighter (0.3f);
            bottom = bottom.brighter (0.25f);
        }

        g.setGradientFill ({ top, c.x, c.y - r, bottom, c.x, c.y + r, false });
        g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawEllipse (c.x - r + 0.15f, c.y - r + 0.15f, 2 * r - 0.3f, 2 * r - 0.3f, 0.14f);
    }

    // a lit switch also gets a ring in its colour
    const auto colour = iconColour (look);

    // This excludes idle, hover and pressed, so lit, litPressed, warn and warnPressed get the
    // ring. The pressed pair draw it fainter, at 0.25 against 0.4.
    if (look != Look::idle && look != Look::hover && look != Look::pressed)
    {
        g.setColour (colour.withAlpha (isPressed (look) ? 0.25f : 0.4f));
        g.drawEllipse (c.x - r + 0.05f, c.y - r + 0.05f, 2 * r - 0.1f, 2 * r - 0.1f, 0.16f);
    }

    const float ir = r * 0.47f;
    const float dy = isPressed (look) ? 0.12f : 0.0f;
    juce::Path icon;
    // The arc runs from 0.65 rad to 2π - 0.65 rad, clockwise from twelve o'clock. That leaves a
    // 1.3-rad gap at the top, where the stem enters from 1.25 ir above the centre down to 0.2 ir
    // above it.
    icon.addCentredArc (c.x, c.y + dy, ir, ir, 0.0f, 0.65f, 2.0f * pi - 0.65f, true);
    icon.startNewSubPath (c.x, c.y + dy - ir * 1.25f);
    icon.lineTo (c.x, c.y + dy - ir * 0.2f);

    if (isGlowing (look))
        glow (g, icon, colour, 0.36f);

    g.setColour (colour);
    g.strokePath (icon, roundStroke (0.36f));
}

juce::Path Artwork::brushIcon (const juce::String& shape, juce::Rectangle<float> a)
{
    juce::Path p;
    // at maps unit coordinates into a, so (0, 0) is a's top-left and (1, 1) its bottom-right. A y
    // of 0.05 is near the top.
    auto at = [&a] (float x, float y) { return juce::Point<float> { a.getX() + x * a.getWidth(), a.getY() + y * a.getHeight() }; };

    if (shape == "free")
    {
        // a bent line through three editable points
        p.startNewSubPath (at (0.0f, 0.9f));
        // Three cubic segments pass through (0, 0.9), (0.42, 0.15), (0.78, 0.7) and (1, 0.3). Each
        // has horizontal tangents at its ends. Dots of radius 0.13 × height mark the two inner
        // points.
        p.cubicTo (at (0.18f, 0.9f), at (0.22f, 0.15f), at (0.42f, 0.15f));
        p.cubicTo (at (0.62f, 0.15f), at (0.62f, 0.7f), at (0.78f, 0.7f));
        p.cubicTo (at (0.9f, 0.7f), at (0.92f, 0.3f), at (1.0f, 0.3f));
        const float r = a.getHeight() * 0.13f;
        for (auto pt : { at (0.42f, 0.15f), at (0.78f, 0.7f) })
            p.addEllipse (pt.x - r, pt.y - r, 2 * r, 2 * r);
    }
    else if (shape == "triangle")
    {
        // straight strokes that follow the mouse, one per grid column
        const float ys[] = { 0.85f, 0.2f, 0.55f, 0.05f, 0.7f };
        p.startNewSubPath (at (0.0f, ys[0]));
        for (int i = 1; i < 5; ++i)
            p.lineTo (at ((float) i / 4.0f, ys[i]));
    }
    else if (shape == "square")
    {
        const float ys[] = { 0.55f, 0.1f, 0.75f, 0.3f };
        // The line starts at the bottom-left, holds each level across a quarter of the width, and
        // drops back to the bottom at the right, so the steps stand on a baseline.
        p.startNewSubPath (at (0.0f, 1.0f));
        for (int i = 0; i < 4; ++i)
        {
            p.lineTo (at ((float) i / 4.0f, ys[i]));
            p.lineTo (at ((float) (i + 1) / 4.0f, ys[i]));
        }
        p.lineTo (at (1.0f, 1.0f));
    }
    else if (shape == "pulse")
    {
        p.startNewSubPath (at (0.0f, 1.0f));
        for (int i = 0; i < 3; ++i)
        {
            // Three periods of width 1/3, each high for its first half and low for its second. The
            // path starts at the bottom, so each period begins with a vertical rise.
            const float x = (float) i / 3.0f, half = 1.0f / 6.0f;
            p.lineTo (at (x, 0.05f));
            p.lineTo (at (x + half, 0.05f));
            p.lineTo (at (x + half, 1.0f));
            p.lineTo (at (x + 2 * half, 1.0f));
        }
    }
    else if (shape == "saw_tooth")
    {
        p.startNewSubPath (at (0.0f, 1.0f));
        for (int i = 0; i < 3; ++i)
        {
            const float x = (float) i / 3.0f;
            // Each tooth jumps straight up at the start of its third, then slopes down to the
            // bottom at its end.
            p.lineTo (at (x, 0.05f));
            p.lineTo (at (x + 1.0f / 3.0f, 1.0f));
        }
    }
    else if (shape == "ramp")
    {
        p.startNewSubPath (at (0.0f, 1.0f));
        for (int i = 0; i < 3; ++i)
        {
            // The mirror of the saw: each third slopes up to the top at its right end, then drops
            // straight down.
            const float x = (float) (i + 1) / 3.0f;
            p.lineTo (at (x, 0.05f));
            p.lineTo (at (x, 1.0f));
        }
    }
    else // triangular
    {
        p.startNewSubPath (at (0.0f, 1.0f));
        for (int i = 0; i < 3; ++i)
        {
            const float x = (float) i / 3.0f;
            p.lineTo (at (x + 1.0f / 6.0f, 0.05f));
            p.lineTo (at (x + 1.0f / 3.0f, 1.0f));
        }
    }

    return p;
}

void Artwork::paintBrushButton (juce::Graphics& g, float width, float height, const juce::String& shape,
                                Look look) const
{
    // neighbouring brush buttons overlap by one unit, so the plate keeps clear
    // of the edges
    const juce::Rectangle<float> plate { 0.7f, 0.9f, width - 1.4f, height - 1.8f };
    // Only lit counts as on; litPressed and the other Looks draw the unlit plate.
    const bool on = look == Look::lit;

    g.setColour (Palette::mainBorders());
    g.fillRoundedRectangle (plate.expanded (0.18f), 0.9f);
    g.setColour (on ? Palette::selectorActive().brighter (0.15f)
                    : look == Look::hover ? Palette::selectorActive() : Palette::selectorInactive().brighter (0.1f));
    g.fillRoundedRectangle (plate, 0.8f);

    if (on)
    {
        g.setColour (Palette::mainHighlight());
        // The highlight underline is 0.3 tall, sits 0.1 above the plate's bottom, and is inset 2
        // units from each side.
        g.fillRoundedRectangle (plate.getX() + 2.0f, plate.getBottom() - 0.4f, plate.getWidth() - 4.0f, 0.3f, 0.15f);
    }

    // The icon is capped at 9.5 wide and keeps 3 units clear on each side. A 12-wide button gets a
    // 6-wide icon, and a 20-wide button gets 9.5.
    const float iconWidth = juce::jmin (9.5f, width - 6.0f);
    // The 2.9-tall box starts 1.55 above the middle, so the icon is centred 0.1 above it.
    const auto icon = brushIcon (shape, { (width - iconWidth) / 2.0f, height / 2.0f - 1.55f, iconWidth, 2.9f });
    const auto colour = on ? Palette::mainHighlight()
                           : look == Look::hover ? Palette::knobsIndicator() : Palette::textEmpty().brighter (0.35f);

    if (on)
        glow (g, icon, colour, 0.3f);

    g.setColour (colour);
    // Mitered joins keep the square, pulse and ramp corners sharp, while rounded caps soften the
    // loose ends.
    g.strokePath (icon, juce::PathStrokeType (0.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void Artwork::paintCurveTab (juce::Graphics& g, float width, float height, int curve, bool selected) const
{
    // Tabs open to the right, towards the curve window they select. Their
    // layout elements overlap by one unit, so each plate keeps half a unit
    // clear at the top and the bottom.
    const juce::Rectangle<float> plate { 0.5f, 0.55f, width - 0.5f, height - 1.1f };
    const auto accent = Palette::curveLine (curve);

    g.setColour (Palette::mainBorders());
    g.fillRoundedRectangle (plate.expanded (0.2f), 0.9f);
    g.setGradientFill ({ selected ? Palette::selectorActive().brighter (0.2f) : Palette::selectorInactive().brighter (0.1f),
                         plate.getX(), 0.0f,
                         selected ? Palette::selectorActive() : Palette::selectorInactive(), plate.getRight(), 0.0f,
                         false });
    g.fillRoundedRectangle (plate, 0.8f);

    g.setColour (selected ? accent : accent.withAlpha (0.3f));
    // The accent bar is 0.5 wide, inset 0.8 at the top and bottom. It is in full colour when
    // selected and at 30 % otherwise, so every tab still shows its curve's colour.
    g.fillRoundedRectangle (plate.getX() + 0.25f, plate.getY() + 0.8f, 0.5f, plate.getHeight() - 1.6f, 0.25f);

    if (selected)
    {
        // The selected tab gets an accent wash that fades out over its first 4 units from the left
        // edge.
        juce::ColourGradient wash { accent.withAlpha (0.18f), plate.getX(), 0.0f, accent.withAlpha (0.0f),
                                    plate.getX() + 4.0f, 0.0f, false };
        g.setGradientFill (wash);
        g.fillRoundedRectangle (plate, 0.8f);
    }

    // the label sits above the drag handle; a faint rule divides them
    g.setColour (Palette::mainBorders().withAlpha (0.8f));
    // The rule sits centred on half the height and runs from x 1.6 to width - 1.0.
    g.fillRect (1.6f, height * 0.5f - 0.08f, width - 2.6f, 0.16f);
}

void Artwork::paintStereoTab (juce::Graphics& g, float width, float height) const
{
    // The stereo tab always uses the unselected curve tab's plate and gradient. It has its own
    // accent at 80 % and no dividing rule.
    const juce::Rectangle<float> plate { 0.5f, 0.55f, width - 0.5f, height - 1.1f };
    const auto accent = Palette::knobsModIndicator2();

    g.setColour (Palette::mainBorders());
    g.fillRoundedRectangle (plate.expanded (0.2f), 0.9f);
    g.setGradientFill ({ Palette::selectorInactive().brighter (0.1f), plate.getX(), 0.0f, Palette::selectorInactive(),
                         plate.getRight(), 0.0f, false });
    g.fillRoundedRectangle (plate, 0.8f);
    g.setColour (accent.withAlpha (0.8f));
    g.fillRoundedRectangle (plate.getX() + 0.25f, plate.getY() + 0.8f, 0.5f, plate.getHeight() - 1.6f, 0.25f);
}

//==============================================================================
void Artwork::paintKnob (juce::Graphics& g, bool big, float proportion) const
{
    // Centre and radii match the Knob control: its tick ring starts at 1.15 x
    // 0.3 x the component width and the modulation arcs run at 0.32 x its
    // size, so the picture stays inside both.
    const juce::Point<float> c = big ? juce::Point<float> { 5.5f, 5.65f } : juce::Point<float> { 3.98f, 3.705f };
    const float body = big ? 3.15f : 2.25f;
    const float track = big ? 3.72f : 2.74f;
    const float trackWidth = big ? 0.34f : 0.26f;
    // The clamped proportion maps linearly onto the 270° sweep. At 0.5 the angle is 5π/4 + 0.75π =
    // 2π, which is twelve o'clock, so the pointer points straight up.
    const float angle = knobStart + juce::jlimit (0.0f, 1.0f, proportion) * (knobEnd - knobStart);

    // value track and the lit part of it
    juce::Path rail;
    // The full rail is drawn first and the lit part is stroked over it at 0.6 of its width. Butt
    // caps make both end exactly at their angles.
    rail.addCentredArc (c.x, c.y, track, track, 0.0f, knobStart, knobEnd, true);
    g.setColour (Palette::mainIndicators());
    g.strokePath (rail, juce::PathStrokeType (trackWidth, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::butt));

    juce::Path lit;
    lit.addCentredArc (c.x, c.y, track, track, 0.0f, knobStart, angle, true);
    g.setColour (Palette::knobsIndicator().withAlpha (0.85f));
    g.strokePath (lit, juce::PathStrokeType (trackWidth * 0.6f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::butt));

    // drop shadow, rim and body
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The shadow is shifted 0.2 down and is 0.25 taller than the body, so it peeks out only at the
    // bottom.
    g.fillEllipse (c.x - body - 0.1f, c.y - body + 0.2f, 2 * body + 0.2f, 2 * body + 0.25f);
    g.setColour (Palette::knobsOutline());
    g.fillEllipse (c.x - body - 0.12f, c.y - body - 0.12f, 2 * body + 0.24f, 2 * body + 0.24f);
    // The body gradient runs diagonally from the upper-left to below the right, brighter where the
    // light falls.
    g.setGradientFill ({ Palette::knobsBody1().brighter (0.15f), c.x - body, c.y - body, Palette::knobsBody2(),
                         c.x + body * 0.6f, c.y + body, false });
    g.fillEllipse (c.x - body, c.y - body, 2 * body, 2 * body);

    // the cap is a little smaller and lit from above
    const float cap = body * 0.78f;
    g.setGradientFill ({ Palette::knobsBody1(), c.x, c.y - cap, Palette::knobsBody2().brighter (0.05f), c.x,
                         c.y + cap, false });
    g.fillEllipse (c.x - cap, c.y - cap, 2 * cap, 2 * cap);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawEllipse (c.x - cap, c.y - cap, 2 * cap, 2 * cap, 0.1f);

    // pointer from the cap's middle out to the rim
    const juce::Point<float> dir { std::sin (angle), -std::cos (angle) };
    juce::Path pointer;
    // The pointer runs from 0.35 to 0.9 of the body radius, starting clear of the centre and
    // stopping just inside the rim.
    pointer.startNewSubPath (c + dir * (body * 0.35f));
    pointer.lineTo (c + dir * (body * 0.9f));
    g.setColour (Palette::knobsIndicator());
    g.strokePath (pointer, roundStroke (big ? 0.36f : 0.3f));
}

} // namespace brlg

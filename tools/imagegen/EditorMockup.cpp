/*
 * Composes a still picture of the whole editor in layout units from the drawn images, so it can be
 * judged as one design. paintEditor paints the background and the curve window, then places named
 * images through paintImageAt and knobs through paintKnobAt. Each of those two shifts the origin
 * to its rectangle under a saved graphics state and hands the drawing to Artwork. Text, selectors,
 * the curve and the modulation marks are drawn here directly. The caller sets the scale, and every
 * coordinate assumes the 144 by 96 unit grid.
 */
#include "EditorMockup.h"

#include "Palette.h"

namespace brlg
{

// Only a reference is kept, so the Artwork must outlive the mockup.
EditorMockup::EditorMockup (const Artwork& artworkToUse) : artwork (artworkToUse)
{
}

// Draws the tick ring first and the knob picture second, so the picture covers any overlap with
// the ticks.
void EditorMockup::paintKnobAt (juce::Graphics& g, juce::Rectangle<float> element, bool big,
                              float proportion) const
{
    // the control draws its 15 tick marks around the picture (see Knob)
    const float w = element.getWidth() + 2.0f, h = element.getHeight() + 2.0f;
    const float cx = element.getX() - 1.0f + w * (big ? 0.5f : 0.498f);
    const float cy = element.getY() - 1.0f + h * (big ? 0.475f : 0.455f) + 0.3f * (w - h);
    const float r = 0.3f * w;
    juce::Path ticks;

    for (int i = 0; i < 15; ++i)
    {
        // Angles run clockwise from straight up, since x uses sine and y minus cosine. Tick 0 sits
        // at 1.25π (lower left) and tick 14 at 2.75π (lower right), in steps of 1.5π / 14, which
        // leaves a quarter turn open at the bottom.
        const float a = 1.25f * juce::MathConstants<float>::pi
                        + (float) i * 1.5f * juce::MathConstants<float>::pi / 14.0f;
        // Each tick runs radially from 1.15 r to 1.4 r from the centre.
        ticks.startNewSubPath (cx + 1.15f * r * std::sin (a), cy - 1.15f * r * std::cos (a));
        ticks.lineTo (cx + 1.4f * r * std::sin (a), cy - 1.4f * r * std::cos (a));
    }

    g.setColour (Palette::knobsGuides());
    g.strokePath (ticks, juce::PathStrokeType (0.015f * juce::jmin (w, h)));

    // The saved state restores the transform on return, so the translation does not carry over
    // into the next element.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (element.getPosition()));
    artwork.paintKnob (g, big, proportion);
}

// Draws frame 0 of the named image with its top-left at the area's corner and its size in units
// taken from the area.
void EditorMockup::paintImageAt (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area) const
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (area.getPosition()));
    artwork.paint (name, g, area.getWidth(), area.getHeight(), 0);
}

void EditorMockup::paintEditor (juce::Graphics& g) const
{
    using R = juce::Rectangle<float>;
    artwork.paintEditorBackground (g);

    // a curve in the window, as curve 1 of a simple preset would look
    const R screen { 7, 48, 119, 38 };
    artwork.paintCurveScreen (g, screen, true);
    // Points in 0..1 map into this rectangle with y flipped, so 1 is the top: (0.5, 0.35) lands at
    // 7 + 0.5 × 118.25 = 66.1 and 85 - 0.35 × 36.4 = 72.3.
    const R plot { 7.0f, 48.6f, 118.25f, 36.4f };
    const juce::Point<float> points[] = { { 0.0f, 0.1f }, { 0.22f, 0.85f }, { 0.5f, 0.35f }, { 0.74f, 0.7f },
                                          { 1.0f, 0.1f } };
    juce::Path curve;
    for (size_t i = 0; i < std::size (points); ++i)
    {
        const auto& p = points[i];
        const juce::Point<float> at { plot.getX() + p.x * plot.getWidth(), plot.getBottom() - p.y * plot.getHeight() };
        // The first point starts the sub-path and every later one extends it.
        if (i == 0)
            curve.startNewSubPath (at);
        else
            curve.lineTo (at);
    }

    // The fill copies the open curve, then closes it down the right edge and back along the
    // bottom, giving a translucent area under the line.
    auto fill = curve;
    fill.lineTo (plot.getRight(), plot.getBottom());
    fill.lineTo (plot.getX(), plot.getBottom());
    fill.closeSubPath();
    g.setColour (Palette::curveLine (1).withAlpha (0.16f));
    g.fillPath (fill);
    g.setColour (Palette::curveLine (1));
    g.strokePath (curve, juce::PathStrokeType (0.3f));

    // Handles come after the stroke so they sit on top, each 1.4 units across and centred on its
    // point.
    for (auto& p : points)
    {
        const juce::Point<float> at { plot.getX() + p.x * plot.getWidth(), plot.getBottom() - p.y * plot.getHeight() };
        g.setColour (Palette::curveLine (1).brighter (0.3f));
        g.fillEllipse (at.x - 0.7f, at.y - 0.7f, 1.4f, 1.4f);
    }

    // The font height is the box height times heightFactor, so one rectangle sets both the
    // placement and the text size.
    auto label = [this, &g] (const juce::String& text, R area, float heightFactor)
    {
        g.setColour (Palette::labelsText());
        g.setFont (artwork.font (area.getHeight() * heightFactor));
        g.drawText (text, area, juce::Justification::centred, false);
    };

    // A selector is a border box with the value box 0.15 units inside it, centred text, and
    // chevrons 1.2 units in from each end whose arms are 0.22 of the height; for a 4-unit box, s =
    // 0.88.
    auto selector = [this, &g] (const juce::String& text, R area)
    {
        g.setColour (Palette::valueBorder());
        g.fillRoundedRectangle (area, 0.6f);
        g.setColour (Palette::valueBackground());
        g.fillRoundedRectangle (area.reduced (0.15f), 0.5f);
        g.setColour (Palette::valueText());
        g.setFont (artwork.font (area.getHeight() * 0.56f));
        g.drawText (text, area, juce::Justification::centred, false);

        const float s = area.getHeight() * 0.22f, cy = area.getCentreY();
        juce::Path chevrons;
        chevrons.startNewSubPath (area.getX() + 1.2f + s, cy - s);
        chevrons.lineTo (area.getX() + 1.2f, cy);
        chevrons.lineTo (area.getX() + 1.2f + s, cy + s);
        chevrons.startNewSubPath (area.getRight() - 1.2f - s, cy - s);
        chevrons.lineTo (area.getRight() - 1.2f, cy);
        chevrons.lineTo (area.getRight() - 1.2f - s, cy + s);
        g.strokePath (chevrons, juce::PathStrokeType (0.22f));
    };

    // top bar
    paintImageAt (g, "logo_off", { 3, 1, 5, 6 });
    selector ("INIT PATCH", { 11, 2, 50, 4.7f });
    paintImageAt (g, "button_save_off_up", { 64, 1, 8, 7 });
    selector ("SERIAL", { 74, 2.5f, 35, 3.8f });
    g.setColour (Palette::labelsText());
    g.setFont (artwork.font (2.3f, true));
    g.drawText ("QUILL MARROW", R { 111.0f, 2.75f, 25.5f, 3.5f }, juce::Justification::centred, false);
    paintImageAt (g, "button_menu_off_up", { 136, 1, 7, 7 });

    // filter slots
    for (int slot = 0; slot < 2; ++slot)
    {
        // Slot 1 repeats slot 0's layout 63 units to the right. Only the power button's x, the
        // filter name and the knob proportions differ.
        const float x = 63.0f * (float) slot;
        // Power button images are numbered from 1, so slot 0 loads the "_1" image.
        paintImageAt (g, "button_power_on_up_" + juce::String (slot + 1), { x + (slot == 0 ? 2.0f : 1.0f), 11, 7, 7 });
        selector (slot == 0 ? "LOW PASS 24" : "HIGH PASS 24", { x + 11, 12, 35.3f, 4.5f });
        paintKnobAt (g, { x + 3, 23, 11, 12 }, true, slot == 0 ? 0.78f : 0.25f);
        paintKnobAt (g, { x + 19, 23, 11, 12 }, true, slot == 0 ? 0.35f : 0.5f);
        paintKnobAt (g, { x + 35, 23, 11, 12 }, true, slot == 0 ? 0.2f : 0.0f);
        paintKnobAt (g, { x + 51, 11, 8, 9 }, false, 0.62f);
        paintKnobAt (g, { x + 51, 25, 8, 9 }, false, 0.5f);
        label ("FREQ", { x + 3, 35, 11, 3 }, 0.62f);
        label ("RES", { x + 19, 35, 11, 3 }, 0.62f);
        label ("DRIVE", { x + 35, 35, 11, 3 }, 0.62f);
        label ("GAIN", { x + 51, 20, 8, 3 }, 0.62f);
        label ("PAN", { x + 51, 34, 8, 3 }, 0.62f);
    }

    // slot 2's resonance carries a modulation: its live value shows as an arc
    {
        const float pi = juce::MathConstants<float>::pi;
        juce::Path arc;
        // JUCE arc angles run clockwise from 12 o'clock, so 2π to 2.45π starts at the top and
        // sweeps 0.45π clockwise. x = 87.5 is the centre that paintKnobAt gives slot 2's resonance
        // knob (63 + 19 - 1 + 13 × 0.5).
        arc.addCentredArc (87.5f, 28.65f, 4.16f, 4.16f, 0.0f, 2.0f * pi, 2.45f * pi, true);
        g.setColour (Palette::knobsModIndicator());
        g.strokePath (arc, juce::PathStrokeType (0.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    // global section
    paintImageAt (g, "button_power_on_up_3", { 131, 11, 7, 7 });
    paintKnobAt (g, { 131, 25, 8, 9 }, false, 1.0f);
    label ("MIX", { 131, 34, 8, 3 }, 0.62f);

    // modulation section: tabs, brushes, side bar and the bar below the curve
    paintImageAt (g, "button_stereo_off_1", { 0, 41, 7, 7 });
    for (int curveTab = 1; curveTab <= 4; ++curveTab)
    {
        // Tabs step down 12 units but are 13 tall, so neighbours overlap by one unit; tab 1 starts
        // at y 47 and tab 4 at y 83.
        const R tab { 0.0f, 35.0f + 12.0f * (float) curveTab, 7.0f, 13.0f };
        // Only tab 1 uses the on image and the curve-1 colour. Image numbers run one above the tab
        // number, so tab 1 loads the "_2" image.
        paintImageAt (g, juce::String ("button_stereo_14_") + (curveTab == 1 ? "on_" : "off_") + juce::String (curveTab + 1),
                      tab);
        g.setColour (curveTab == 1 ? Palette::curveLine (1) : Palette::rgb (106, 106, 106));
        g.setFont (artwork.font (3.9f));
        g.drawText (juce::String (curveTab), R { 0.9f, tab.getY() + 0.8f, 5.2f, 5.0f }, juce::Justification::centred,
                    false);
        g.setColour (Palette::knobsModIndicator());
        g.drawEllipse (2.5f, tab.getY() + 8.0f, 2.0f, 2.0f, 0.3f);
    }
    // This ring marks the stereo tab in the second modulation colour.
    g.setColour (Palette::knobsModIndicator2());
    g.drawEllipse (2.5f, 43.5f, 2.0f, 2.0f, 0.3f);
    label ("STEREO", { 7, 42.23f, 9, 4 }, 0.59f);

    const struct { const char* shape; R area; } brushes[] = {
        { "free", { 22, 41, 18, 7 } },     { "triangle", { 39, 41, 18, 7 } }, { "square", { 57, 41, 17, 7 } },
        { "pulse", { 74, 41, 18, 7 } },    { "saw_tooth", { 91, 41, 18, 7 } }, { "ramp", { 109, 41, 17, 7 } },
        { "triangular", { 126, 41, 18, 7 } } };
    // Only the free brush is drawn selected; every other shape uses its off image.
    for (auto& b : brushes)
        paintImageAt (g, juce::String ("button_") + b.shape + (juce::String (b.shape) == "free" ? "_wave_on_1" : "_wave_off_1"),
                      b.area);

    paintImageAt (g, "button_random_off_up", { 129, 50, 11, 6 });
    paintKnobAt (g, { 129.25f, 58, 11, 12 }, true, 1.0f);
    label ("SCALE", { 129.25f, 70, 11, 3 }, 0.67f);
    paintKnobAt (g, { 129.25f, 76, 11, 12 }, true, 0.45f);
    selector ("HZ", { 128, 90, 14, 4 });

    label ("RUN MODE", { 8, 85.7f, 23, 3.3f }, 0.625f);
    selector ("SYNC TO TRACK", { 8, 90, 23, 4 });
    label ("POLARITY", { 45, 85.7f, 23, 3.3f }, 0.625f);
    selector ("UNIPOLAR", { 45, 90, 23, 4 });
    label ("SMOOTH", { 73, 90, 10, 4 }, 0.56f);
    selector ("0%", { 83, 90, 10, 4 });
    label ("GRID", { 98, 90, 9, 4 }, 0.56f);
    selector ("8 | 4", { 107, 90, 16, 4 });
}

} // namespace brlg

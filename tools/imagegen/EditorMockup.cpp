#include "TourSlides.h"

#include "Palette.h"

namespace brlg
{

namespace
{
// The slide is laid out in the editor's 144 x 96 unit grid; the miniature of
// the editor sits at the lower right at this scale.
constexpr float unitsPerPixel = 12.0f;
constexpr float miniScale = 0.72f;
const juce::Point<float> miniOrigin { 37.0f, 23.5f };

juce::Rectangle<float> toSlide (juce::Rectangle<float> editorArea)
{
    return editorArea.transformedBy (juce::AffineTransform::scale (miniScale).translated (miniOrigin));
}
} // namespace

TourSlides::TourSlides (const Artwork& artworkToUse) : artwork (artworkToUse)
{
}

TourSlides::Slide TourSlides::describe (int index)
{
    using R = juce::Rectangle<float>;

    switch (index)
    {
        case 0:
            return { "TOP BAR AND PRESETS",
                     "Everything that concerns the whole sound sits along the top of the window.",
                     { R { 0, 0, 144, 9 } },
                     { { "Click the preset name to open the preset browser. The arrows step through the presets.",
                         R { 11, 2, 50, 4.7f } },
                       { "Save the current sound as a preset of your own.", R { 64, 1, 8, 7 } },
                       { "Run the two filters one after the other (SERIAL) or side by side (PARALLEL).",
                         R { 74, 2.5f, 35, 3.8f } },
                       { "The menu holds the zoom, the init preset, the manual and this tour.", R { 136, 1, 7, 7 } } } };

        case 1:
            return { "TWO FILTERS",
                     "Each slot is a complete filter with its own drive, gain and pan.",
                     { R { 0, 9, 126, 32 }, R { 126, 9, 18, 31 } },
                     { { "Choose the type: low, band and high pass, notch, all pass, formant or comb.",
                         R { 11, 12, 35.3f, 4.5f } },
                       { "FREQ, RES and DRIVE shape the filter. The formant type sweeps through the vowels instead.",
                         R { 2, 22, 45, 16 } },
                       { "GAIN and PAN set the level and the place of the slot.", R { 50, 10.5f, 10, 27 } },
                       { "A power switch per slot, and one for the whole effect.", R { 2, 11, 7, 7 } },
                       { "MIX blends the dry and the filtered signal.", R { 130, 24, 10, 13 } } } };

        case 2:
            return { "THE CURVE EDITOR",
                     "Four hand-drawn curves move the controls. Draw them here.",
                     { R { 0, 40.5f, 144, 45.8f } },
                     { { "Add points, drag them, and bend the segments between them.", R { 7, 48, 119, 38 } },
                       { "Brushes paint steps, pulses, ramps and triangles into the columns of the grid.",
                         R { 22, 41, 122, 7 } },
                       { "The tabs 1 to 4 choose the curve you edit.", R { 0, 47, 7, 49 } },
                       { "Right-click the curve for shapes, copy and paste, mirroring and repeats.", R {} } } };

        case 3:
            return { "ASSIGNING MODULATION",
                     "Any curve, and the stereo source, can move any knob with a ring.",
                     { R { 0, 41, 7, 55 }, R { 0, 9, 126, 32 }, R { 126, 49, 18, 47 } },
                     { { "Press the handle on a curve tab or on the stereo tab.", R { 0.5f, 53, 6, 6 } },
                       { "Then press a knob and drag up or down to set how far the source moves it.",
                         R { 2, 22, 13, 14 } },
                       { "Modulated knobs show their live value as a coloured arc.", R { 81, 22, 13, 14 } },
                       { "A knob's right-click menu edits or clears its modulations.", R { 128, 57, 13, 14 } } } };

        case 4:
            return { "CURVE SETTINGS",
                     "How each curve runs is set around the editor.",
                     { R { 7, 85.5f, 119, 10.5f }, R { 126, 49, 18, 47 } },
                     { { "RUN MODE: in time with the track, free running, or started by MIDI notes.",
                         R { 8, 85.7f, 23, 8.3f } },
                       { "POLARITY: the curve moves one way (unipolar) or both ways (bipolar).",
                         R { 45, 85.7f, 23, 8.3f } },
                       { "SMOOTH softens the corners; GRID sets the columns and rows that points snap to.",
                         R { 73, 89.5f, 50, 5 } },
                       { "RATE in hertz or beats, SCALE for the depth, and the dice draw a new random curve "
                         "every cycle.",
                         R { 127, 49, 16, 46 } } } };

        default:
            return { "YOU ARE READY", "Show Tutorial in the main menu brings this tour back at any time.", {}, {} };
    }
}

float TourSlides::paintText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             float textHeight, juce::Colour colour, bool bold, juce::Justification justification) const
{
    juce::AttributedString s;
    s.setJustification (justification);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setLineSpacing (textHeight * 0.25f);
    s.append (text, artwork.font (textHeight, bold), colour);

    juce::TextLayout layout;
    layout.createLayout (s, area.getWidth());
    layout.draw (g, area.withHeight (juce::jmax (area.getHeight(), layout.getHeight())));
    return layout.getHeight();
}

void TourSlides::paintKnobAt (juce::Graphics& g, juce::Rectangle<float> element, bool big,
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
        const float a = 1.25f * juce::MathConstants<float>::pi
                        + (float) i * 1.5f * juce::MathConstants<float>::pi / 14.0f;
        ticks.startNewSubPath (cx + 1.15f * r * std::sin (a), cy - 1.15f * r * std::cos (a));
        ticks.lineTo (cx + 1.4f * r * std::sin (a), cy - 1.4f * r * std::cos (a));
    }

    g.setColour (Palette::knobsGuides());
    g.strokePath (ticks, juce::PathStrokeType (0.015f * juce::jmin (w, h)));

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (element.getPosition()));
    artwork.paintKnob (g, big, proportion);
}

void TourSlides::paintImageAt (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area) const
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (area.getPosition()));
    artwork.paint (name, g, area.getWidth(), area.getHeight(), 0);
}

void TourSlides::paintEditor (juce::Graphics& g) const
{
    using R = juce::Rectangle<float>;
    artwork.paintEditorBackground (g);

    // a curve in the window, as curve 1 of a simple preset would look
    const R screen { 7, 48, 119, 38 };
    artwork.paintCurveScreen (g, screen, true);
    const R plot { 7.0f, 48.6f, 118.25f, 36.4f };
    const juce::Point<float> points[] = { { 0.0f, 0.1f }, { 0.22f, 0.85f }, { 0.5f, 0.35f }, { 0.74f, 0.7f },
                                          { 1.0f, 0.1f } };
    juce::Path curve;
    for (size_t i = 0; i < std::size (points); ++i)
    {
        const auto& p = points[i];
        const juce::Point<float> at { plot.getX() + p.x * plot.getWidth(), plot.getBottom() - p.y * plot.getHeight() };
        if (i == 0)
            curve.startNewSubPath (at);
        else
            curve.lineTo (at);
    }

    auto fill = curve;
    fill.lineTo (plot.getRight(), plot.getBottom());
    fill.lineTo (plot.getX(), plot.getBottom());
    fill.closeSubPath();
    g.setColour (Palette::curveLine (1).withAlpha (0.16f));
    g.fillPath (fill);
    g.setColour (Palette::curveLine (1));
    g.strokePath (curve, juce::PathStrokeType (0.3f));

    for (auto& p : points)
    {
        const juce::Point<float> at { plot.getX() + p.x * plot.getWidth(), plot.getBottom() - p.y * plot.getHeight() };
        g.setColour (Palette::curveLine (1).brighter (0.3f));
        g.fillEllipse (at.x - 0.7f, at.y - 0.7f, 1.4f, 1.4f);
    }

    auto label = [this, &g] (const juce::String& text, R area, float heightFactor)
    {
        g.setColour (Palette::labelsText());
        g.setFont (artwork.font (area.getHeight() * heightFactor));
        g.drawText (text, area, juce::Justification::centred, false);
    };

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
        const float x = 63.0f * (float) slot;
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
        const R tab { 0.0f, 35.0f + 12.0f * (float) curveTab, 7.0f, 13.0f };
        paintImageAt (g, juce::String ("button_stereo_14_") + (curveTab == 1 ? "on_" : "off_") + juce::String (curveTab + 1),
                      tab);
        g.setColour (curveTab == 1 ? Palette::curveLine (1) : Palette::rgb (106, 106, 106));
        g.setFont (artwork.font (3.9f));
        g.drawText (juce::String (curveTab), R { 0.9f, tab.getY() + 0.8f, 5.2f, 5.0f }, juce::Justification::centred,
                    false);
        g.setColour (Palette::knobsModIndicator());
        g.drawEllipse (2.5f, tab.getY() + 8.0f, 2.0f, 2.0f, 0.3f);
    }
    g.setColour (Palette::knobsModIndicator2());
    g.drawEllipse (2.5f, 43.5f, 2.0f, 2.0f, 0.3f);
    label ("STEREO", { 7, 42.23f, 9, 4 }, 0.59f);

    const struct { const char* shape; R area; } brushes[] = {
        { "free", { 22, 41, 18, 7 } },     { "triangle", { 39, 41, 18, 7 } }, { "square", { 57, 41, 17, 7 } },
        { "pulse", { 74, 41, 18, 7 } },    { "saw_tooth", { 91, 41, 18, 7 } }, { "ramp", { 109, 41, 17, 7 } },
        { "triangular", { 126, 41, 18, 7 } } };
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

juce::Image TourSlides::render (int index) const
{
    const auto slide = describe (index);
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (unitsPerPixel));

    g.fillAll (Palette::borderBackground());
    g.setGradientFill ({ Palette::mainBackground(), 0.0f, 9.0f, Palette::borderBackground(), 0.0f, 96.0f, false });
    g.fillRect (0.0f, 9.0f, 144.0f, 87.0f);

    // the strip that the tour's buttons lie on, with the progress dots
    g.setColour (Palette::topBackground());
    g.fillRect (0.0f, 0.0f, 144.0f, 9.0f);
    g.setColour (Palette::mainBorders());
    g.fillRect (0.0f, 8.6f, 144.0f, 0.4f);

    for (int i = 0; i < count; ++i)
    {
        const float x = 72.0f + ((float) i - 2.5f) * 3.0f;
        g.setColour (i == index ? Palette::mainHighlight() : Palette::textEmpty());
        g.fillEllipse (x - 0.6f, 3.9f, 1.2f, 1.2f);
    }

    // miniature editor, dimmed except for the areas this slide is about
    const auto mini = toSlide ({ 0, 0, 144, 96 });
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (miniScale).translated (miniOrigin));
        paintEditor (g);
    }

    juce::Path shade;
    shade.addRectangle (mini);
    for (auto& r : slide.lit)
        shade.addRectangle (toSlide (r));
    shade.setUsingNonZeroWinding (false);
    g.setColour (juce::Colours::black.withAlpha (slide.lit.empty() ? 0.45f : 0.66f));
    g.fillPath (shade);

    g.setColour (Palette::mainBorders());
    g.drawRect (mini.expanded (0.3f), 0.3f);

    for (auto& r : slide.lit)
    {
        g.setColour (Palette::mainHighlight().withAlpha (0.9f));
        g.drawRoundedRectangle (toSlide (r).expanded (0.35f), 0.6f, 0.22f);
    }

    // headline and step number
    g.setColour (Palette::mainText());
    g.setFont (artwork.font (4.4f, true));
    const juce::String step = juce::String (index + 1) + " / " + juce::String (count);

    if (slide.notes.empty())
    {
        // the last slide: a card in the middle of the dimmed editor
        const juce::Rectangle<float> card { 34.0f, 40.0f, 76.0f, 26.0f };
        g.setColour (Palette::topBackground().withAlpha (0.94f));
        g.fillRoundedRectangle (card, 1.4f);
        g.setColour (Palette::mainHighlight().withAlpha (0.8f));
        g.drawRoundedRectangle (card, 1.4f, 0.22f);
        paintText (g, slide.title, card.withTrimmedTop (4.0f), 5.2f, Palette::mainText(), true,
                   juce::Justification::centredTop);
        paintText (g, slide.intro, card.withTrimmedTop (13.0f).reduced (4.0f, 0.0f), 2.2f, Palette::labelsText(),
                   false, juce::Justification::centredTop);
        paintText (g, "Happy filtering!", card.withTrimmedTop (19.5f), 2.2f, Palette::knobsModIndicator(), true,
                   juce::Justification::centredTop);
        paintText (g, step, { 3.0f, 11.0f, 30.0f, 4.0f }, 2.0f, Palette::textEmpty(), true,
                   juce::Justification::topLeft);
        return image;
    }

    paintText (g, step, { 3.0f, 11.4f, 30.0f, 4.0f }, 2.0f, Palette::textEmpty(), true, juce::Justification::topLeft);
    paintText (g, slide.title, { 3.0f, 14.2f, 138.0f, 6.0f }, 4.4f, Palette::mainText(), true,
               juce::Justification::topLeft);

    const juce::Rectangle<float> column { 3.0f, 24.0f, 31.0f, 68.0f };
    float y = column.getY();
    y += paintText (g, slide.intro, column.withY (y), 2.0f, Palette::labelsText().brighter (0.25f), false,
                    juce::Justification::topLeft)
         + 3.0f;

    int number = 1;

    for (auto& note : slide.notes)
    {
        // numbered note, with an arrow from its number to the control
        const juce::Rectangle<float> badge { column.getX(), y - 0.1f, 2.6f, 2.6f };
        g.setColour (Palette::knobsModIndicator());
        g.fillEllipse (badge);
        g.setColour (Palette::topBackground());
        g.setFont (artwork.font (1.9f, true));
        g.drawText (juce::String (number++), badge, juce::Justification::centred, false);

        const auto textArea = column.withY (y).withTrimmedLeft (3.6f);
        const float textHeight = paintText (g, note.text, textArea, 1.8f, Palette::knobsIndicator().brighter (0.35f),
                                            false, juce::Justification::topLeft);

        if (! note.target.isEmpty())
        {
            const auto target = toSlide (note.target);
            const juce::Point<float> from { column.getRight() + 0.6f, y + 1.2f };
            // small controls are pointed at their middle, wide areas a little
            // way in from their left edge
            const juce::Point<float> end { target.getWidth() < 12.0f ? target.getCentreX()
                                                                     : target.getX() + juce::jmin (8.0f, target.getWidth() / 4.0f),
                                           target.getCentreY() };
            const juce::Point<float> bend { (from.x + end.x) * 0.5f, from.y };

            juce::Path line;
            line.startNewSubPath (from);
            line.quadraticTo (bend, end);
            g.setColour (Palette::knobsModIndicator());
            g.strokePath (line, juce::PathStrokeType (0.22f, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));

            // arrow head along the last stretch of the curve
            const auto dir = (end - bend) / juce::jmax (0.001f, end.getDistanceFrom (bend));
            const juce::Point<float> side { -dir.y, dir.x };
            juce::Path head;
            head.startNewSubPath (end);
            head.lineTo (end - dir * 1.3f + side * 0.65f);
            head.lineTo (end - dir * 1.3f - side * 0.65f);
            head.closeSubPath();
            g.fillPath (head);
            g.fillEllipse (from.x - 0.45f, from.y - 0.45f, 0.9f, 0.9f);
        }

        y += juce::jmax (textHeight, 2.6f) + 2.4f;
    }

    return image;
}

} // namespace brlg

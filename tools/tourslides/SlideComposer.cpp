/*
 * Composes one tour slide from the editor screenshots: the slide's shot is drawn full size,
 * everything outside its lit rectangles is dimmed, insets copy and scale parts of a shot onto the
 * slide, and a band at the top carries the slide counter. All slide geometry arrives in units and
 * px turns it into pixels by SlideComposer::unit. Text is first laid out into a one-pixel scratch
 * image only to learn its height, so the backdrop behind the headline and each note box can be
 * sized and filled before the text goes on it. Arrows are drawn last, over every box.
 */
#include "SlideComposer.h"

namespace brlg::tour
{

namespace
{
// units to pixels; lit areas, insets, boxes and arrow targets are all given in units
juce::Rectangle<float> px (juce::Rectangle<float> units)
{
    return units * (float) SlideComposer::unit;
}

juce::Point<float> px (juce::Point<float> units)
{
    return units * (float) SlideComposer::unit;
}

// the point where the line from the box's centre to p leaves the box
juce::Point<float> exitPoint (juce::Rectangle<float> box, juce::Point<float> p)
{
    const auto c = box.getCentre();
    const auto d = p - c;
    if (d.x == 0.0f && d.y == 0.0f)
        return c;
    // the smaller of the two scales reaches the box's edge first: a 100 x 40 box centred on the
    // origin and p = (100, 10) give sx = 0.5 and sy = 2, so the result is (50, 5) on the right
    // edge; a zero component makes its axis never the limit, and the cap of 1 leaves p itself when
    // it lies inside the box
    const float sx = d.x != 0.0f ? (box.getWidth() * 0.5f) / std::abs (d.x) : 1e9f;
    const float sy = d.y != 0.0f ? (box.getHeight() * 0.5f) / std::abs (d.y) : 1e9f;
    return c + d * juce::jmin (sx, sy, 1.0f);
}
} // namespace

juce::Point<float> Inset::map (juce::Point<float> p) const
{
    // a linear map of the source rectangle onto the target: source x from 100 to 200 onto target x
    // from 0 to 400 takes 150 to 200; the source must not have zero width or height
    return { target.getX() + (p.x - source.getX()) * target.getWidth() / source.getWidth(),
             target.getY() + (p.y - source.getY()) * target.getHeight() / source.getHeight() };
}

SlideComposer::SlideComposer (Palette p, juce::Typeface::Ptr r, juce::Typeface::Ptr b)
    : palette (p), regular (std::move (r)), bold (std::move (b))
{
}

// the bold face when bold is asked for and given, else the regular face boldened by the font, else
// a plain default font
juce::Font SlideComposer::font (float heightInPixels, bool isBold) const
{
    if (isBold && bold != nullptr)
        return juce::Font (bold).withHeight (heightInPixels);
    if (regular != nullptr)
        return isBold ? juce::Font (regular).withHeight (heightInPixels).boldened() : juce::Font (regular).withHeight (heightInPixels);
    return juce::Font (heightInPixels, isBold ? juce::Font::bold : juce::Font::plain);
}

float SlideComposer::drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                               float textHeight, juce::Colour colour, bool isBold) const
{
    // wraps by word to the area's width with 0.18 of the text height between lines, draws from the
    // area's top and returns the laid-out height, which the callers use to size their boxes
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setLineSpacing (textHeight * 0.18f);
    s.append (text, font (textHeight, isBold), colour);
    juce::TextLayout layout;
    layout.createLayout (s, area.getWidth());
    layout.draw (g, area.withHeight (layout.getHeight()));
    return layout.getHeight();
}

void SlideComposer::drawArrow (juce::Graphics& g, juce::Rectangle<float> from, juce::Point<float> to) const
{
    // a gentle bend, always to the same side of the straight line
    const auto start = exitPoint (from.expanded (6.0f), to);
    const auto d = to - start;
    const auto length = std::hypot (d.x, d.y);
    // too short an arrow is left out; this also keeps length away from zero in the divisions below
    if (length < 20.0f)
        return;
    // d turned a quarter turn and made unit length; the control point sits 12 % of the length off
    // the midpoint, 60 pixels for a 500-pixel arrow
    const juce::Point<float> normal (-d.y / length, d.x / length);
    const auto control = start + d * 0.5f + normal * (length * 0.12f);

    // the head points along the curve's last stretch
    const auto back = control - to;
    const auto backLength = std::hypot (back.x, back.y);
    const auto along = back / backLength;
    const float head = 26.0f;
    // the head is 26 pixels long and its base about 11.7 pixels to each side of the axis
    const auto headBase = to + along * head;
    const juce::Point<float> side (-along.y * head * 0.45f, along.x * head * 0.45f);

    juce::Path line;
    line.startNewSubPath (start);
    // the line ends inside the head, 0.8 of its length back from the point, so its round cap never
    // pokes past the tip
    line.quadraticTo (control, to + along * (head * 0.8f));
    juce::Path tip;
    tip.addTriangle (to, headBase + side, headBase - side);

    // a dark rim keeps the arrow readable over any part of the editor
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // the rim is twice as wide as the accent line drawn over it
    g.strokePath (line, juce::PathStrokeType (10.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.strokePath (tip, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (palette.accent);
    g.strokePath (line, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillPath (tip);
    // a dot marks where the arrow leaves its box
    g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (start));
}

juce::Image SlideComposer::compose (const std::vector<juce::Image>& shots, const Slide& slide, int number, int count) const
{
    // at throws when the slide names a shot that is not in the list
    const auto& shot = shots.at ((size_t) slide.shot);
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageAt (shot, 0, 0);

    // everything but the lit areas and the insets sinks into the background
    {
        juce::Graphics::ScopedSaveState state (g);
        // lit areas are rounded outward to whole pixels, so the dimming never eats into their
        // edges
        for (const auto& r : slide.lit)
            g.excludeClipRegion (px (r).getSmallestIntegerContainer());
        g.setColour (palette.dim);
        g.fillAll();
    }
    for (const auto& r : slide.lit)
    {
        g.setColour (palette.accent.withAlpha (0.85f));
        g.drawRoundedRectangle (px (r).expanded (2.0f), 6.0f, 3.0f);
    }

    for (const auto& inset : slide.insets)
    {
        const auto target = px (inset.target);
        // drawImage takes whole pixels, so the source grows to the integers around it and the
        // target is rounded
        const auto source = px (inset.source).getSmallestIntegerContainer();
        if (inset.framed)
        {
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            // a shadow offset down and to the right of the framed inset
            g.fillRoundedRectangle (target.translated (8.0f, 10.0f).expanded (4.0f), 8.0f);
        }
        // a negative shot means the slide's own screenshot
        g.drawImage (shots.at ((size_t) (inset.shot < 0 ? slide.shot : inset.shot)), juce::roundToInt (target.getX()), juce::roundToInt (target.getY()),
                     juce::roundToInt (target.getWidth()), juce::roundToInt (target.getHeight()),
                     source.getX(), source.getY(), source.getWidth(), source.getHeight());
        if (inset.framed)
        {
            g.setColour (palette.accent);
            g.drawRoundedRectangle (target.expanded (3.0f), 6.0f, 3.0f);
        }
    }

    // the tour's buttons lie on this band
    const auto band = px (juce::Rectangle<float> (0.0f, 0.0f, 144.0f, bandHeight));
    g.setColour (palette.band);
    g.fillRect (band);
    g.setColour (palette.accent.withAlpha (0.5f));
    g.fillRect (band.withTop (band.getBottom() - 3.0f));
    g.setColour (palette.counter);
    g.setFont (font (40.0f, true));
    // left of the tour's SKIP button, where the logo lies
    g.drawText (juce::String (number) + " / " + juce::String (count),
                px (juce::Rectangle<float> (1.0f, 0.0f, 11.0f, bandHeight)), juce::Justification::centred);

    // headline and introduction on a backdrop of their own
    {
        const float padding = 18.0f;
        const auto titleArea = px (slide.titleBox).reduced (padding);
        // a one-pixel image to lay the text out in just for its height
        juce::Image measure (juce::Image::ARGB, 1, 1, true);
        juce::Graphics scratch (measure);
        const float titleHeight = drawText (scratch, slide.title, titleArea, 64.0f, palette.headline, true);
        const float introHeight = drawText (scratch, slide.intro, titleArea, 34.0f, palette.text, false);
        g.setColour (palette.noteBox);
        // headline, a 10-pixel gap and the introduction, with the padding on every side
        g.fillRoundedRectangle (titleArea.withHeight (titleHeight + 10.0f + introHeight).expanded (padding), 10.0f);
        drawText (g, slide.title, titleArea, 64.0f, palette.headline, true);
        drawText (g, slide.intro, titleArea.withTrimmedTop (titleHeight + 10.0f), 34.0f, palette.text, false);
    }

    // the notes: boxes first, then the arrows over everything
    std::vector<juce::Rectangle<float>> boxes;
    for (const auto& note : slide.notes)
    {
        const auto area = px (note.box);
        const float padding = 18.0f;
        juce::Image measure (juce::Image::ARGB, 1, 1, true);
        juce::Graphics scratch (measure);
        const float textHeight = drawText (scratch, note.text, area.reduced (padding), 33.0f, palette.text, false);
        // the note keeps the given box's top, left and width; its height comes from the text plus
        // padding above and below, so the given height is ignored
        const auto box = area.withHeight (textHeight + 2.0f * padding);
        g.setColour (palette.noteBox);
        g.fillRoundedRectangle (box, 10.0f);
        g.setColour (palette.noteBorder);
        g.drawRoundedRectangle (box, 10.0f, 2.5f);
        drawText (g, note.text, box.reduced (padding), 33.0f, palette.text, false);
        boxes.push_back (box);
    }
    // boxes holds one box per note in order, so boxes[i] belongs to notes[i]
    for (size_t i = 0; i < slide.notes.size(); ++i)
        for (const auto& target : slide.notes[i].targets)
            drawArrow (g, boxes[i], px (target));

    return image;
}

} // namespace brlg::tour

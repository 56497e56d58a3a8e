/*
 * Draws a rotary slider as a ring of tick marks under one frame of a vertically stacked image
 * strip, the frame picked from where the value sits in its range. resized stores the centre and
 * size that the ticks use. loadStripImage or setStripImage supplies the strip and its inset. paint
 * draws the guides first and the strip over them. The bubble's text goes through getTextFromValue,
 * which prefers the function given to setPopupDisplay.
 */
#include "Knob.h"
#include "ui/theme/ColorThemeManager.h"

#include <cmath>

namespace brlg
{

Knob::Knob (const GuiLayout& l, bool isBig)
    : layout (l),
      big (isBig),
      centreRatioX (isBig ? 0.5f : 0.498f),
      centreRatioY (isBig ? 0.475f : 0.455f)
{
    // The look-and-feel is a member, so the destructor must detach it before that member is
    // destroyed.
    setLookAndFeel (&feels);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // 270 degrees, open at the bottom, stopping at both ends
    setRotaryParameters (startAngle, endAngle, true);
}

Knob::~Knob()
{
    // the bubble borrows our look-and-feel while it is shown
    if (auto* bubble = getCurrentPopupDisplay())
        bubble->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void Knob::loadStripImage()
{
    // The strip is scaled for the current zoom, so its frame height must equal the component
    // height minus twice the margin that drawStrip uses.
    strip = layout.getScaledImage (big ? "knob_stripe_big" : "knob_stripe_small");
    stripMarginX = stripMarginY = layout.getZoomStep();
    repaint();
}

void Knob::setStripImage (const juce::Image& newStrip, int margin)
{
    strip = newStrip;
    stripMarginX = stripMarginY = margin;
    repaint();
}

void Knob::setPopupDisplay (juce::Component* parent, int decimals, const std::string& suffix)
{
    valueSuffix = juce::String (suffix);
    // The lambda keeps its own copy of the suffix, so a later change to valueSuffix does not alter
    // this bubble's text.
    setPopupDisplay (parent, [decimals, s = valueSuffix] (double v) { return juce::String (v, decimals) + s; });
}

void Knob::setPopupDisplay (juce::Component* parent, std::function<juce::String (double)> textFromValue)
{
    // shown while dragging, not on hover; the delay only matters for hover
    setPopupDisplayEnabled (true, false, parent, 2000);
    bubbleText = std::move (textFromValue);
}

juce::String Knob::getTextFromValue (double value)
{
    if (bubbleText)
        return bubbleText (value);
    return juce::Slider::getTextFromValue (value);
}

void Knob::setNumGuides (int count)
{
    numGuides = count;
    repaint();
}

void Knob::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    repaint();
}

void Knob::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    guideColour = theme.getColour ("Knobs", "Guides");
    setColour (juce::TooltipWindow::textColourId, theme.getColour ("ValueDisplay", "Text"));
    feels.updateColours();
}

void Knob::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Example: a 60 x 50 big knob gives size 50, centreX 30 and centreY 50 * 0.475 + 0.3 * 10 =
    // 26.75.
    size = juce::jmin (w, h);
    centreX = (float) w * centreRatioX;
    // a knob wider than high keeps its centre lower
    centreY = (float) h * centreRatioY + radiusRatio * (float) (w - h);
    juce::Slider::resized();
}

void Knob::getGuideAngles (int count, std::vector<float>& major, std::vector<float>& minor)
{
    major.clear();
    minor.clear();
    const auto span = endAngle - startAngle;

    if (count == 1)
        major.push_back (juce::MathConstants<float>::twoPi);
    if (count >= 2)
        for (int i = 0; i < count; ++i)
            major.push_back (startAngle + (float) i * span / (float) (count - 1));

    // three minor marks between neighbouring majors: quarters of each gap
    if (count >= 2 && count <= 8)
    {
        // Example: count 3 splits the 1.5 pi span into 8 quarter steps. Steps 1, 2, 3, 5, 6 and 7
        // become minors, and step 4 is skipped because the middle major sits there.
        const int quarters = 4 * count - 4;
        for (int i = 1; i < quarters; ++i)
            if (i % 4 != 0)
                minor.push_back (startAngle + (float) i * span / (float) quarters);
    }
}

void Knob::drawGuides (juce::Graphics& g)
{
    std::vector<float> major, minor;
    getGuideAngles (numGuides, major, minor);

    g.setColour (dimmed ? guideColour.withAlpha ((juce::uint8) 0x8C) : guideColour);

    // radius from the width, not the size
    const auto r = radiusRatio * (float) getWidth();
    const auto thickness = 0.015f * (float) size;
    const auto inner = 1.15f * r;

    auto mark = [&] (float angle, float outer, float t)
    {
        // Angle 0 points up and grows clockwise, so in screen coordinates x adds the sine and y
        // subtracts the cosine.
        const auto s = std::sin (angle), c = std::cos (angle);
        g.drawLine (centreX + inner * s, centreY - inner * c, centreX + outer * s, centreY - outer * c, t);
    };

    for (auto a : major)
        mark (a, 1.4f * r, thickness);
    // minor marks reach 60 % of the way out
    for (auto a : minor)
        mark (a, inner + 0.6f * 0.25f * r, 0.6f * thickness);
}

int Knob::getFrameIndex()
{
    const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()));
    // The cap keeps the top of the range on the last frame: p = 1 gives 240, limited to 239, and p
    // = 0.5 gives frame 120.
    return juce::jmin ((int) (p * numFrames), numFrames - 1);
}

void Knob::drawStrip (juce::Graphics& g)
{
    if (! strip.isValid())
        return;

    // Frames are stacked vertically and each is as tall as the area inside the margins, so frame n
    // starts at y = n * h in the strip.
    const auto w = getWidth() - 2 * stripMarginX;
    const auto h = getHeight() - 2 * stripMarginY;
    const juce::Rectangle<int> destination (stripMarginX, stripMarginY, w, h);
    if (w <= 0 || h <= 0 || ! g.clipRegionIntersects (destination))
        return;

    // images are drawn with the context's opacity: the picture stays solid
    // whatever translucent colour the layers below left set
    g.setOpacity (1.0f);
    g.drawImageAt (strip.getClippedImage ({ 0, getFrameIndex() * h, w, h }), stripMarginX, stripMarginY);
}

void Knob::paint (juce::Graphics& g)
{
    drawGuides (g);
    drawStrip (g);
}

} // namespace brlg

#include "SearchEditorLAF.h"
#include "ui/theme/ColorThemeManager.h"

#include <cmath>

namespace brlg
{

void SearchEditorLAF::updateColours()
{
    glyph = ColorThemeManager::getInstance().getColour ("Main", "Text");
}

namespace
{
// The glyph's parts in a box of the given size: the circle's bounds and the
// handle, both stroked 0.07 x height wide.
struct Magnifier
{
    juce::Rectangle<float> circle;
    juce::Line<float> handle;
    float thickness;
};

Magnifier getMagnifier (int width, int height)
{
    const auto w = (float) width, h = (float) height;
    const auto s = juce::jmin (w, h);
    // the square at the right end, inset by 0.3 of the height
    const auto inset = 0.3f * h;
    const juce::Rectangle<float> area (w - s + inset, inset, juce::jmax (0.0f, s - 2.0f * inset),
                                       juce::jmax (0.0f, h - 2.0f * inset));

    const auto circleH = 0.65f * area.getHeight();
    const juce::Rectangle<float> circle (area.getX(), area.getY(), juce::jmin (area.getWidth(), circleH), circleH);

    // the handle leaves the rim at 45 degrees towards the bottom right corner
    const auto r = circle.getWidth() * 0.5f;
    const auto d = r * std::cos (juce::MathConstants<float>::pi / 4.0f);
    const juce::Line<float> handle (circle.getCentreX() + d, circle.getCentreY() + d, area.getRight(), area.getBottom());

    return { circle, handle, 0.07f * h };
}
} // namespace

void SearchEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    const auto m = getMagnifier (width, height);
    g.setColour (glyph);
    g.drawEllipse (m.circle, m.thickness);
    g.drawLine (m.handle, m.thickness);
}

void SearchEditorLAF::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

} // namespace brlg

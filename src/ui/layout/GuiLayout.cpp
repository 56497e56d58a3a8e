#include "GuiLayout.h"
#include "storage/MainConfig.h"
#include "storage/Resources.h"

namespace brlg
{

int validZoomStep (int step)
{
    return MainConfig::usableGuiSize (step);
}

GuiLayout::GuiLayout (const std::atomic<int>& step) : zoomStep (step)
{
    int size = 0;
    if (const auto* data = getNamedResource ("GuiData_json", size))
        table = nlohmann::json::parse (data, data + size, nullptr, false);

    // a table that does not parse leaves every lookup empty
    if (! table.is_object())
        table = nlohmann::json::object();
}

GuiLayout::Element GuiLayout::find (const std::string& name) const
{
    Element e;
    const auto it = table.find (name);
    if (it == table.end() || ! it->is_object())
        return e;

    const auto number = [&] (const char* key, double& out)
    {
        const auto v = it->find (key);
        if (v == it->end() || ! v->is_number())
            return false;
        out = v->get<double>();
        return std::isfinite (out);
    };
    e.valid = number ("X", e.x) && number ("Y", e.y) && number ("SizeX", e.w) && number ("SizeY", e.h);
    return e;
}

bool GuiLayout::hasElement (const std::string& name) const
{
    return find (name).valid;
}

namespace
{
    juce::Rectangle<int> expanded (int x, int y, int w, int h, bool expand, int s)
    {
        if (expand)
        {
            x -= s;
            y -= s;
            w = juce::jmax (0, w + 2 * s);
            h = juce::jmax (0, h + 2 * s);
        }
        return { x, y, w, h };
    }
}

juce::Rectangle<int> GuiLayout::getBounds (const std::string& name, bool expand, int s) const
{
    const auto e = find (name);
    jassert (e.valid); // every element the editor asks for is in the table
    if (! e.valid)
        return {};
    // the fraction is dropped before scaling, as the artwork was cut that way
    return expanded ((int) e.x * s, (int) e.y * s, (int) e.w * s, (int) e.h * s, expand, s);
}

juce::Rectangle<int> GuiLayout::getRoundedBounds (const std::string& name, bool expand, int s) const
{
    const auto e = find (name);
    jassert (e.valid);
    if (! e.valid)
        return {};
    return expanded (juce::roundToInt ((float) e.x * (float) s), juce::roundToInt ((float) e.y * (float) s),
                     (int) e.w * s, (int) e.h * s, expand, s);
}

juce::Rectangle<float> GuiLayout::getBoundsFloat (const std::string& name, int s) const
{
    const auto e = find (name);
    jassert (e.valid);
    if (! e.valid)
        return {};
    const auto f = (float) s;
    return { (float) e.x * f, (float) e.y * f, (float) e.w * f, (float) e.h * f };
}

namespace
{
// the picture drawn for that step, if the plug-in carries one
juce::Image embeddedImage (const std::string& name, int step)
{
    const auto resource = name + std::to_string (step * 25) + "_png";
    int size = 0;
    const auto* data = getNamedResource (resource.c_str(), size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

juce::Image GuiLayout::getScaledImage (const std::string& name, int s)
{
    if (auto image = embeddedImage (name, s); image.isValid())
        return image;
    if (s < 4 || s >= 12)
        return {};

    // The pictures are drawn for the menu's five steps; a step between them
    // (a zoom stored by hand) takes the next larger step's picture scaled
    // down. Every picture's size is in proportion to its step, and at 100 %
    // a multiple of 4 pixels, so the result has exactly the size this step's
    // own picture would have, and strips keep their frames where the knob
    // looks for them. Kept in the image cache, as the embedded ones are.
    const auto hash = juce::String (name + "@" + std::to_string (s)).hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode (hash); cached.isValid())
        return cached;
    for (int larger = s + 1; larger <= 12; ++larger)
    {
        const auto source = embeddedImage (name, larger);
        if (! source.isValid())
            continue;
        const int w = source.getWidth() * s / larger, h = source.getHeight() * s / larger;
        if (w <= 0 || h <= 0 || source.getWidth() * s % larger != 0 || source.getHeight() * s % larger != 0)
            return {};
        auto scaled = source.rescaled (w, h, juce::Graphics::highResamplingQuality);
        juce::ImageCache::addImageToCache (scaled, hash);
        return scaled;
    }
    return {};
}

juce::Rectangle<int> GuiLayout::getBounds (const std::string& name, bool expand) const
{
    return getBounds (name, expand, getZoomStep());
}

juce::Rectangle<int> GuiLayout::getRoundedBounds (const std::string& name, bool expand) const
{
    return getRoundedBounds (name, expand, getZoomStep());
}

juce::Rectangle<float> GuiLayout::getBoundsFloat (const std::string& name) const
{
    return getBoundsFloat (name, getZoomStep());
}

juce::Image GuiLayout::getScaledImage (const std::string& name) const
{
    return getScaledImage (name, getZoomStep());
}

} // namespace brlg

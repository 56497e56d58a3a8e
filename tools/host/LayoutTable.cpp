/*
 * Parses a JSON object of named rectangles into a map once, then answers each lookup by scaling
 * the stored unit rectangle by the zoom step. The constructor keeps only entries whose X, Y, SizeX
 * and SizeY are all numbers. bounds, boundsFloat and centre search that same map and give an empty
 * value for an unknown name.
 */
#include "LayoutTable.h"
#include <nlohmann/json.hpp>

namespace brlg::host
{

LayoutTable::LayoutTable (const juce::File& file)
{
    const auto text = file.loadFileAsString().toStdString();
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object, so the table stays empty.
    const auto table = nlohmann::json::parse (text, nullptr, false);
    if (! table.is_object())
        return;

    for (auto it = table.begin(); it != table.end(); ++it)
    {
        const auto& e = it.value();
        const auto number = [&e] (const char* key, double& out)
        {
            const auto v = e.find (key);
            if (v == e.end() || ! v->is_number())
                return false;
            out = v->get<double>();
            return true;
        };
        Element element;
        // If any of the four keys is missing or not a number, the entry is skipped silently.
        if (e.is_object() && number ("X", element.x) && number ("Y", element.y) && number ("SizeX", element.w)
            && number ("SizeY", element.h))
            elements[juce::String (it.key())] = element;
    }
}

const LayoutTable& LayoutTable::standard()
{
    static const LayoutTable table { juce::File (QM_LAYOUT_TABLE_PATH) };
    return table;
}

bool LayoutTable::has (const juce::String& name) const
{
    return elements.count (name) > 0;
}

juce::Rectangle<int> LayoutTable::bounds (const juce::String& name, int s, bool expand) const
{
    const auto it = elements.find (name);
    if (it == elements.end())
        return {};
    const auto& e = it->second;
    // The cast binds to the coordinate before the multiply, so at step 8 an x of 12.5 becomes 12 *
    // 8 = 96, not 100.
    juce::Rectangle<int> r ((int) e.x * s, (int) e.y * s, (int) e.w * s, (int) e.h * s);
    // Expanding by s grows each side by s, so width and height each grow by 2s.
    return expand ? r.expanded (s) : r;
}

juce::Rectangle<float> LayoutTable::boundsFloat (const juce::String& name, int s) const
{
    const auto it = elements.find (name);
    if (it == elements.end())
        return {};
    const auto& e = it->second;
    const auto f = (float) s;
    return { (float) e.x * f, (float) e.y * f, (float) e.w * f, (float) e.h * f };
}

juce::Point<int> LayoutTable::centre (const juce::String& name, int zoomStep) const
{
    return bounds (name, zoomStep).getCentre();
}

} // namespace brlg::host

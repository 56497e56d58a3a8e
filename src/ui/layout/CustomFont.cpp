#include "CustomFont.h"
#include "storage/Resources.h"

namespace brlg
{

namespace
{
juce::Typeface::Ptr loadEmbeddedTypeface (const char* resourceName)
{
    int size = 0;
    const auto* data = getNamedResource (resourceName, size);
    return data != nullptr && size > 0 ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size)
                                       : juce::Typeface::Ptr();
}

juce::Font fontOf (const juce::Typeface::Ptr& typeface)
{
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}
} // namespace

juce::Font getCustomFont()
{
    static const juce::Typeface::Ptr typeface = loadEmbeddedTypeface ("roboto_regular_ttf");
    return fontOf (typeface);
}

juce::Font getNumberFont()
{
    static const juce::Typeface::Ptr typeface = loadEmbeddedTypeface ("cat_arena_ttf");
    return fontOf (typeface);
}

} // namespace brlg

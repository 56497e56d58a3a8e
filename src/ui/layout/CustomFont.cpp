#include "CustomFont.h"
#include "storage/Resources.h"

namespace brlg
{

juce::Font getCustomFont()
{
    static const juce::Typeface::Ptr typeface = []
    {
        int size = 0;
        const auto* data = getNamedResource ("roboto_regular_ttf", size);
        return data != nullptr && size > 0 ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size)
                                           : juce::Typeface::Ptr();
    }();

    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}

} // namespace brlg

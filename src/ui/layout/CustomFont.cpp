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

// The two embedded faces, made on first use and released when the framework
// shuts down (with the last plug-in instance in the host): a face kept in a
// static would outlive the framework's font engine into the static
// destructors at unload, together with every glyph it cached.
class EmbeddedTypefaces : public juce::DeletedAtShutdown
{
public:
    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr text = loadEmbeddedTypeface ("roboto_regular_ttf");
    const juce::Typeface::Ptr number = loadEmbeddedTypeface ("cat_arena_ttf");

    JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

juce::Font getCustomFont()
{
    return fontOf (EmbeddedTypefaces::getInstance()->text);
}

juce::Font getNumberFont()
{
    return fontOf (EmbeddedTypefaces::getInstance()->number);
}

} // namespace brlg

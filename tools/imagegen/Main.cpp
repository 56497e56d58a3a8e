#include "Artwork.h"
#include "ImageGenerator.h"

#include <iostream>

// quillmarrow_imagegen <image list> <output folder> <contact sheet> [regular font] [bold font]
//
// Draws the editor's bitmaps at every zoom step. Run by the build before the
// resources are embedded; the fonts only letter the few images that carry text.
int main (int argc, char* argv[])
{
    if (argc < 4)
    {
        std::cerr << "usage: quillmarrow_imagegen <image list> <output folder> <contact sheet> [regular font] "
                     "[bold font]\n";
        return 2;
    }

    auto loadFace = [] (const char* path) -> juce::Typeface::Ptr
    {
        juce::MemoryBlock data;

        if (path == nullptr || ! juce::File (path).loadFileAsData (data) || data.isEmpty())
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    };

    juce::ScopedJuceInitialiser_GUI juce;
    const brlg::Artwork artwork (loadFace (argc > 4 ? argv[4] : nullptr), loadFace (argc > 5 ? argv[5] : nullptr));
    brlg::ImageGenerator generator (artwork, juce::File (argv[2]));

    auto error = generator.loadList (juce::File (argv[1]));

    if (error.isEmpty())
        error = generator.run (juce::File (argv[3]));

    if (error.isNotEmpty())
    {
        std::cerr << "quillmarrow_imagegen: " << error << "\n";
        return 1;
    }

    return 0;
}

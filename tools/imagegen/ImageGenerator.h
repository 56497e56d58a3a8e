#pragma once

#include "Artwork.h"

namespace brlg
{

// Reads the list of images, draws each one at the five zoom steps and writes
// them as PNG files, together with a contact sheet that shows the whole set
// at 100 % on one page.
class ImageGenerator
{
public:
    struct Entry
    {
        juce::String name;
        int width = 0;  // layout units
        int height = 0; // layout units, one frame
        int frames = 1;
    };

    ImageGenerator (const Artwork& artwork, juce::File outputFolder);

    // Parses the image list ("name width height frames" per line, '#' starts a
    // comment). Returns an error text, or an empty string on success.
    juce::String loadList (const juce::File& listFile);

    // Draws and writes everything; returns an error text or an empty string.
    juce::String run (const juce::File& contactSheet);

    // pixels per layout unit at 100 %, 150 %, 200 %, 250 % and 300 %
    static constexpr int zoomSteps[] = { 4, 6, 8, 10, 12 };

    juce::Image render (const Entry& entry, int step) const;
    static juce::String fileName (const Entry& entry, int step);

private:
    // editor: the whole editor composed from the images
    juce::Image renderContactSheet (const std::vector<juce::Image>& atHundred, const juce::Image& editor) const;
    bool usesText (const juce::String& name) const;

    const Artwork& artwork;
    juce::File folder;
    std::vector<Entry> entries;
};

} // namespace brlg

#pragma once

#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "ui/layout/GuiLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <cstdlib>
#include <functional>

// Helpers for drawing controls without a window: a zoom step that both the
// settings and a layout table report, snapshots, pixel queries and preview
// files. Mouse events: support/SyntheticMouse.h.
namespace uitest
{

// For as long as it lives: settings in a temporary folder, the zoom setting
// (which menus, bubbles and text displays read) and a layout table at the
// same step. Restores the previous zoom setting when it goes.
class Zoom
{
public:
    explicit Zoom (int initialStep)
        : previous (brlg::MainConfig::getInstance().getStoredGuiSize())
    {
        set (initialStep);
    }

    ~Zoom() { brlg::MainConfig::getInstance().setGuiSize (previous); }

    void set (int s)
    {
        brlg::MainConfig::getInstance().setGuiSize (s);
        step = s;
    }

    const brlg::GuiLayout& getLayout() const { return layout; }

private:
    TempAppDataFolder folder;
    int previous;
    std::atomic<int> step { 8 };
    brlg::GuiLayout layout { step };

    JUCE_DECLARE_NON_COPYABLE (Zoom)
};

// The component painted into a transparent image at scale 1.
inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Whatever the function draws, into a transparent image of the given size.
inline juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Smallest rectangle holding every pixel for which the test holds.
inline juce::Rectangle<int> boundsWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (data.getPixelColour (x, y)))
            {
                x0 = juce::jmin (x0, x); y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x); y1 = juce::jmax (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// A test for boundsWhere: nearly opaque pixels within tolerance of colour c in
// every channel, the core of a stroke or glyph rather than its anti-aliased
// rim or a glow round it.
inline std::function<bool (juce::Colour)> opaqueNear (juce::Colour c, int tolerance = 10)
{
    return [c, tolerance] (juce::Colour p)
    {
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        return p.getAlpha() > 200 && near (p.getRed(), c.getRed()) && near (p.getGreen(), c.getGreen())
            && near (p.getBlue(), c.getBlue());
    };
}

// Bounds of every pixel that is not fully transparent.
inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    return boundsWhere (image, [] (juce::Colour c) { return c.getAlpha() != 0; });
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;
    return true;
}

// Pixels of the image that are exactly this opaque colour.
inline int countColour (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += data.getPixelColour (x, y) == colour ? 1 : 0;
    return n;
}

inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

// Saves an image as a PNG in the folder "previews" beside the test program,
// for a person to look at.
inline void savePreview (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory().getChildFile ("previews");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace uitest

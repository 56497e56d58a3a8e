/*
 * Turns a text list of images into PNG files at every zoom step, plus a contact sheet. loadList
 * must run first, because it fills entries. run then splits the work into one job per entry and
 * zoom step, draws each job with render on a pool of threads, writes it, and keeps the 100 %
 * images. It finally lays those images out, together with an editor mockup, through
 * renderContactSheet. Errors come back as text, and an empty string means success.
 */
#include "ImageGenerator.h"

#include "Palette.h"
#include "EditorMockup.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace brlg
{

ImageGenerator::ImageGenerator (const Artwork& artworkToUse, juce::File outputFolder)
    : artwork (artworkToUse), folder (std::move (outputFolder))
{
}

// Lines are appended one at a time, so on an error the lines before it stay in entries, and a
// second call adds to what the first one loaded.
juce::String ImageGenerator::loadList (const juce::File& listFile)
{
    juce::StringArray lines;
    listFile.readLines (lines);

    for (auto line : lines)
    {
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();

        if (line.isEmpty())
            continue;

        auto tokens = juce::StringArray::fromTokens (line, " \t", "");
        tokens.removeEmptyStrings();

        // getIntValue gives 0 for text that is not a number, so non-numeric sizes and frame counts
        // also fail the > 0 test.
        if (tokens.size() != 4 || tokens[1].getIntValue() <= 0 || tokens[2].getIntValue() <= 0
            || tokens[3].getIntValue() <= 0)
            return "malformed line in " + listFile.getFileName() + ": " + line;

        if (! artwork.canPaint (tokens[0]))
            return "no drawing for image " + tokens[0];

        entries.push_back ({ tokens[0], tokens[1].getIntValue(), tokens[2].getIntValue(), tokens[3].getIntValue() });
    }

    return entries.empty() ? "no images listed in " + listFile.getFullPathName() : juce::String();
}

juce::String ImageGenerator::fileName (const Entry& entry, int step)
{
    // The suffix is the zoom percentage: step 4 gives "name100.png" and step 12 gives
    // "name300.png".
    return entry.name + juce::String (step * 25) + ".png";
}

bool ImageGenerator::usesText (const juce::String& name) const
{
    // Only these two names take the text lock in run.
    return name == "Face_background_1" || name == "formant_overlay";
}

juce::Image ImageGenerator::render (const Entry& entry, int step) const
{
    // Frames are stacked top to bottom. An entry of 11 by 12 units with 240 frames at step 4 gives
    // 44 by 48 pixel frames in a 44 by 11520 image.
    const int w = entry.width * step, h = entry.height * step;
    juce::Image image (artwork.isOpaque (entry.name) ? juce::Image::RGB : juce::Image::ARGB, w, h * entry.frames,
                       true);
    juce::Graphics g (image);

    for (int frame = 0; frame < entry.frames; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        // Each frame is clipped to its own band, and the translation is applied after the scale,
        // so the offset stays in pixels; frame 3 at step 4 starts at y 144.
        g.reduceClipRegion (0, frame * h, w, h);
        g.addTransform (juce::AffineTransform::scale ((float) step).translated (0.0f, (float) (frame * h)));
        artwork.paint (entry.name, g, (float) entry.width, (float) entry.height, frame);
    }

    return image;
}

juce::String ImageGenerator::run (const juce::File& contactSheet)
{
    if (! folder.createDirectory())
        return "cannot create " + folder.getFullPathName();

    // Jobs are numbered entry × 5 + zoom index, so job 7 is entry 1 at step 8.
    const int numJobs = (int) entries.size() * (int) std::size (zoomSteps);

    std::vector<juce::Image> atHundred (entries.size());
    std::vector<juce::String> errors ((size_t) numJobs);
    std::atomic<int> nextJob { 0 };

    // JUCE's typefaces load glyphs lazily without a lock of their own, so the
    // few images with text are drawn one at a time.
    std::mutex textLock;

    auto write = [this] (const juce::Image& image, const juce::String& name) -> juce::String
    {
        auto file = folder.getChildFile (name);
        // FileOutputStream appends to an existing file, so the old file is deleted first.
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return "cannot write " + file.getFullPathName();

        return {};
    };

    auto worker = [&]
    {
        // Each thread keeps claiming the next number from the shared counter until it passes
        // numJobs. A thread that finishes early therefore picks up more work, and no job is taken
        // twice.
        for (int job = nextJob++; job < numJobs; job = nextJob++)
        {
            juce::Image image;
            const auto& entry = entries[(size_t) job / std::size (zoomSteps)];
            const int step = zoomSteps[(size_t) job % std::size (zoomSteps)];

            if (usesText (entry.name))
            {
                std::lock_guard<std::mutex> hold (textLock);
                image = render (entry, step);
            }
            else
            {
                image = render (entry, step);
            }

            // Only the first-zoom-step job writes a given atHundred slot, and each job writes only
            // its own errors slot, so no two threads touch the same element.
            if (step == zoomSteps[0])
                atHundred[(size_t) job / std::size (zoomSteps)] = image;

            errors[(size_t) job] = write (image, fileName (entry, step));
        }
    };

    std::vector<std::thread> threads;
    // hardware_concurrency may report 0; the clamp then still starts one thread.
    const auto numThreads = juce::jlimit (1u, 16u, std::thread::hardware_concurrency());

    for (unsigned i = 0; i < numThreads; ++i)
        threads.emplace_back (worker);

    for (auto& t : threads)
        t.join();

    // The first failure in job order is returned, and the contact sheet is then not written.
    for (auto& e : errors)
        if (e.isNotEmpty())
            return e;

    // the whole editor put together from the images, at 200 %, for a person
    // judging how the set works as one design
    juce::Image editor (juce::Image::RGB, 144 * 8, 96 * 8, true);
    {
        juce::Graphics g (editor);
        // Scale 8 is the 200 % zoom step, giving a 1152 by 768 pixel mockup.
        g.addTransform (juce::AffineTransform::scale (8.0f));
        EditorMockup (artwork).paintEditor (g);
    }

    // Deleted first for the same append reason as in write.
    contactSheet.deleteFile();
    juce::FileOutputStream out (contactSheet);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (renderContactSheet (atHundred, editor), out))
        return "cannot write " + contactSheet.getFullPathName();

    return {};
}

juce::Image ImageGenerator::renderContactSheet (const std::vector<juce::Image>& atHundred, const juce::Image& editor) const
{
    // Every image at 100 %, flowed into rows with its name underneath; the
    // knob strips are folded into a grid of frames.
    constexpr int sheetWidth = 1900, gap = 14, caption = 14;
    struct Item
    {
        juce::Image image;
        juce::String name;
    };
    std::vector<Item> items;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto image = atHundred[i];
        const auto& e = entries[i];

        // A 240-frame strip folds into 24 columns and (240 + 23) / 24 = 10 rows; frame f goes to
        // column f % 24 and row f / 24.
        if (e.frames > 1)
        {
            constexpr int columns = 24;
            const int fw = e.width * zoomSteps[0], fh = e.height * zoomSteps[0];
            const int rows = (e.frames + columns - 1) / columns;
            juce::Image grid (juce::Image::ARGB, fw * columns, fh * rows, true);
            juce::Graphics g (grid);

            for (int f = 0; f < e.frames; ++f)
                g.drawImage (image, (f % columns) * fw, (f / columns) * fh, fw, fh, 0, f * fh, fw, fh);

            image = grid;
        }

        items.push_back ({ image, e.name });
    }

    items.push_back ({ editor, "editor composed from the images (200 %)" });

    // flow layout
    std::vector<juce::Point<int>> positions;
    int x = gap, y = gap, rowHeight = 0;

    for (auto& item : items)
    {
        // Items narrower than 90 pixels still reserve 90, so their caption has room.
        const int w = juce::jmax (item.image.getWidth(), 90);

        // An item wraps only when its row already holds something, so an item wider than the sheet
        // starts a row of its own instead of looping.
        if (x + w + gap > sheetWidth && x > gap)
        {
            x = gap;
            y += rowHeight + caption + gap;
            rowHeight = 0;
        }

        positions.push_back ({ x, y });
        x += w + gap;
        rowHeight = juce::jmax (rowHeight, item.image.getHeight());
    }

    // The height covers the last row plus its caption and gap.
    juce::Image sheet (juce::Image::RGB, sheetWidth, y + rowHeight + caption + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3a3f44));
    g.setFont (artwork.font (11.0f));

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto p = positions[i];
        const auto& image = items[i].image;

        // a checkerboard shows where images are transparent
        g.setColour (juce::Colour (0xff4a5058));
        g.fillRect (p.x, p.y, image.getWidth(), image.getHeight());
        g.setColour (juce::Colour (0xff555c64));
        // Checker cells are 8 pixels, and odd rows start 8 pixels in. The jmin calls trim the last
        // cells to the image edge.
        for (int cy = 0; cy < image.getHeight(); cy += 8)
            for (int cx = ((cy / 8) % 2) * 8; cx < image.getWidth(); cx += 16)
                g.fillRect (p.x + cx, p.y + cy, juce::jmin (8, image.getWidth() - cx), juce::jmin (8, image.getHeight() - cy));

        g.drawImageAt (image, p.x, p.y);
        g.setColour (juce::Colours::white.withAlpha (0.75f));
        g.drawText (items[i].name, p.x, p.y + image.getHeight() + 1, juce::jmax (image.getWidth(), 90) + gap - 2,
                    caption - 2, juce::Justification::topLeft, true);
    }

    return sheet;
}

} // namespace brlg

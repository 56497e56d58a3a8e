/*
 * Checks the embedded colour theme, the embedded layout table and the custom font through their
 * public calls. The theme tests share the process-wide ColorThemeManager instance, and FakeDialogs
 * records each question the manager asks so a test can count and answer it. The layout tests build
 * a GuiLayout over an atomic zoom step and change that step between calls.
 */
#include "support/FakeDialogs.h"
#include "storage/Resources.h"
#include "ui/layout/CustomFont.h"
#include "ui/layout/GuiLayout.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>

using namespace brlg;

namespace
{
// Parses exactly the size bytes the lookup reports; a missing resource fails the test with its
// name and yields a null json, so the caller's size checks fail instead of crashing.
nlohmann::json embeddedJson (const char* name)
{
    int size = 0;
    const auto* data = getNamedResource (name, size);
    EXPECT_NE (data, nullptr) << name;
    return data != nullptr ? nlohmann::json::parse (data, data + size) : nlohmann::json();
}
}

TEST (ColorTheme, EveryEmbeddedEntryComesBackOpaqueAndExact)
{
    FakeDialogs dialogs;
    auto& theme = ColorThemeManager::getInstance();
    const auto doc = embeddedJson ("default_theme_json");
    ASSERT_EQ (doc.size(), 18u);
    size_t entries = 0;
    for (auto& [section, colours] : doc.items())
        for (auto& [key, rgb] : colours.items())
        {
            ++entries;
            const auto c = theme.getColour (section, key);
            EXPECT_EQ (c, juce::Colour ((juce::uint8) rgb[0].get<int>(), (juce::uint8) rgb[1].get<int>(), (juce::uint8) rgb[2].get<int>()))
                << section << "/" << key;
            // Only three channels are read from each entry, so every colour must come back fully
            // opaque.
            EXPECT_EQ (c.getAlpha(), 255);
        }
    EXPECT_EQ (entries, 72u);
    EXPECT_EQ (theme.getColour ("Main", "Text").getARGB(), 0xFFE58E0Cu);
    EXPECT_EQ (theme.getColour ("Browser", "Text"), juce::Colour (14, 206, 238));
    EXPECT_EQ (dialogs.count(), 0u);
}

TEST (ColorTheme, LookupIsExactAndCaseSensitive)
{
    auto& theme = ColorThemeManager::getInstance();
    EXPECT_TRUE (theme.hasColour ("Main", "Text"));
    EXPECT_TRUE (theme.hasColour ("Main", "Background Light"));
    EXPECT_FALSE (theme.hasColour ("main", "Text"));
    EXPECT_FALSE (theme.hasColour ("Main", "text"));
    EXPECT_FALSE (theme.hasColour ("Knobs", "Text")); // a key of another section
    EXPECT_FALSE (theme.hasColour ("Nope", "Text"));
}

TEST (ColorTheme, ColourFromJsonKeepsTheLowEightBits)
{
    // 257 and 514 keep their low eight bits, 1 and 2, instead of clamping to 255.
    EXPECT_EQ (ColorThemeManager::colourFromJson ({ 256 + 1, 512 + 2, 3 }), juce::Colour (1, 2, 3));
    EXPECT_EQ (ColorThemeManager::colourFromJson ({ 10, 20, 30 }).getAlpha(), 255);
    // a malformed entry is contained
    EXPECT_EQ (ColorThemeManager::colourFromJson ("red").getARGB(), ColorThemeManager::missingColour);
}

TEST (ColorTheme, MissingEntryAsksAndOkCreatesItCancelAsksAgain)
{
    FakeDialogs dialogs;
    // The instance is process-wide, so the entries OK creates below stay in place for any later
    // test in the same run.
    auto& theme = ColorThemeManager::getInstance();
    auto q = [&] { return dialogs.snapshot(); };

    // Cancel: the call answers pink at once, the next call asks again
    EXPECT_EQ (theme.getColour ("Main", "Nope").getARGB(), 0xFFFF69B4u);
    ASSERT_EQ (q().size(), 1u);
    EXPECT_EQ (q()[0].title, "Accessing Unknown Color!");
    EXPECT_EQ (q()[0].text, "Do you want to create color Main, Nope");
    EXPECT_EQ (q()[0].yes, "OK");
    EXPECT_EQ (q()[0].no, "Cancel");
    // while the question is open a repeated miss does not stack boxes
    theme.getColour ("Main", "Nope");
    EXPECT_EQ (q().size(), 1u);
    // Answering false is Cancel on the first question: nothing is created, so the next miss asks a
    // second time.
    dialogs.answer (0, false);
    EXPECT_FALSE (theme.hasColour ("Main", "Nope"));
    EXPECT_EQ (theme.getColour ("Main", "Nope").getARGB(), 0xFFFF69B4u);
    ASSERT_EQ (q().size(), 2u);

    // OK: the entry exists from now on, deep pink, without a question
    dialogs.answer (1, true);
    EXPECT_TRUE (theme.hasColour ("Main", "Nope"));
    EXPECT_EQ (theme.getColour ("Main", "Nope"), juce::Colour (255, 20, 147));
    EXPECT_EQ (q().size(), 2u);

    // a missing section is created together with its key
    theme.getColour ("Brand New", "Key 1");
    ASSERT_EQ (q().size(), 3u);
    EXPECT_EQ (q()[2].text, "Do you want to create color Brand New, Key 1");
    dialogs.answer (2, true);
    EXPECT_EQ (theme.getColour ("Brand New", "Key 1"), juce::Colour (255, 20, 147));
}

TEST (GuiLayoutTable, EmbeddedTableIsByteExact)
{
    int size = 0;
    const auto* data = getNamedResource ("GuiData_json", size);
    ASSERT_NE (data, nullptr);
    // 11035 bytes with CRLF line endings and four-space indents, no trailing newline and no blank
    // lines: the exact bytes are pinned, not only the parsed content.
    EXPECT_EQ (size, 11035);
    const std::string text (data, (size_t) size);
    EXPECT_EQ (text.substr (0, 7), "{\r\n    ");
    EXPECT_NE (text.back(), '\n');
    EXPECT_EQ (text.find ("\n\n"), std::string::npos);
    const auto doc = nlohmann::json::parse (text);
    EXPECT_EQ (doc.size(), 104u);
    int empty = 0;
    for (auto& [name, e] : doc.items())
        empty += e.empty() ? 1 : 0;
    // 8 of the 104 elements are empty objects, which the layout treats as absent (see
    // MsegBackground below).
    EXPECT_EQ (empty, 8);
}

TEST (GuiLayoutTable, BoundsTruncateBeforeScalingAndRoundHalfToEven)
{
    std::atomic<int> step { 8 };
    GuiLayout layout (step);

    // At step 8 the height is 4.7 units: the float form scales it to 37.6, while the int form
    // truncates to 4 units first and gives 32.
    EXPECT_EQ (layout.getBounds ("PatchSelector").getHeight(), 32);
    EXPECT_FLOAT_EQ (layout.getBoundsFloat ("PatchSelector").getHeight(), 37.6f);
    EXPECT_EQ (layout.getBounds ("Grid"), juce::Rectangle<int> (856, 720, 128, 32));
    // Expanding grows the rectangle by one step, 8 pixels, on each side: 856 - 8 = 848 and 128 +
    // 16 = 144.
    EXPECT_EQ (layout.getBounds ("Grid", true), juce::Rectangle<int> (848, 712, 144, 48));
    // expanding adds a step on every side, even to an element of zero width
    EXPECT_EQ (layout.getBounds ("PresetListHeader", true).getWidth(), 16);

    struct Case { int step, rounded, truncated; };
    // The rows fit an x of 129.25 units: getBounds truncates to 129 and gives 129 × step, while
    // getRoundedBounds scales first and rounds half to even, so 775.5 becomes 776 and 1292.5
    // becomes 1292.
    for (auto c : { Case { 4, 517, 516 }, Case { 6, 776, 774 }, Case { 8, 1034, 1032 }, Case { 10, 1292, 1290 }, Case { 12, 1551, 1548 } })
    {
        step = c.step;
        EXPECT_EQ (layout.getRoundedBounds ("MsegScale").getX(), c.rounded) << c.step;
        EXPECT_EQ (layout.getBounds ("MsegScale").getX(), c.truncated) << c.step;
    }

    step = 4;
    EXPECT_EQ (layout.getBounds ("Face_background_1"), juce::Rectangle<int> (0, 0, 576, 384));
    step = 12;
    EXPECT_EQ (layout.getBounds ("Face_background_1"), juce::Rectangle<int> (0, 0, 1728, 1152));
}

TEST (GuiLayoutTable, UnknownNamesGiveEmptyRectanglesAndNeverInsert)
{
    std::atomic<int> step { 8 };
    GuiLayout layout (step);
   #if ! JUCE_DEBUG
    EXPECT_TRUE (layout.getBounds ("NoSuchElement").isEmpty());
    EXPECT_TRUE (layout.getBoundsFloat ("MsegBackground").isEmpty()); // an empty object
   #endif
    EXPECT_FALSE (layout.hasElement ("NoSuchElement"));
    EXPECT_FALSE (layout.hasElement ("MsegBackground"));
    // Asked again after the failed lookups above, the name is still absent, so a miss never
    // inserts an entry.
    EXPECT_FALSE (layout.hasElement ("NoSuchElement"));
    EXPECT_TRUE (layout.hasElement ("Grid"));
}

TEST (GuiLayoutTable, ZoomStepsOutsideTheRangeAreBroughtIntoIt)
{
    for (int s : { 4, 5, 6, 8, 10, 12 })
        EXPECT_EQ (validZoomStep (s), s);
    // Values below 4 fall back to 8 rather than to the lowest step, while values above 12 clamp to
    // 12.
    for (int s : { 0, -4, 3 })
        EXPECT_EQ (validZoomStep (s), 8);
    for (int s : { 13, 16, 100 })
        EXPECT_EQ (validZoomStep (s), 12);
}

TEST (GuiLayoutTable, ScaledImagesAreFoundByZoomPercentage)
{
    // images are embedded per percentage; step 10 asks for the 250 % file
    int size = 0;
    const bool haveImages = getNamedResource ("knob_stripe_small250_png", size) != nullptr;
    if (! haveImages)
        GTEST_SKIP() << "image set not embedded in this build";
    const auto image = GuiLayout::getScaledImage ("knob_stripe_small", 10);
    ASSERT_TRUE (image.isValid());
    // The picture is 8 pixels wide per step, so the 250 % picture for step 10 is 80 wide.
    EXPECT_EQ (image.getWidth(), 8 * 10);
    EXPECT_FALSE (GuiLayout::getScaledImage ("knob_stripe_small", 3).isValid()); // 75 % does not exist

    // a step between the five the pictures are drawn for (a zoom stored by
    // hand) gets the next larger step's picture at exactly its own size, once
    const auto at8 = GuiLayout::getScaledImage ("knob_stripe_small", 8);
    for (int step : { 5, 7, 9, 11 })
    {
        const auto between = GuiLayout::getScaledImage ("knob_stripe_small", step);
        ASSERT_TRUE (between.isValid()) << step;
        EXPECT_EQ (between.getWidth(), 8 * step) << step;
        EXPECT_EQ (between.getHeight() * 8, at8.getHeight() * step) << step;
        // juce::Image equality compares the shared pixel data, so an equal image from a second
        // request shows it came from the cache rather than being scaled again.
        EXPECT_TRUE (between == GuiLayout::getScaledImage ("knob_stripe_small", step)) << "from the cache";
    }
}

TEST (CustomFontTest, UsesTheEmbeddedFaceOncePerProcess)
{
    int size = 0;
    if (getNamedResource ("roboto_regular_ttf", size) == nullptr)
        GTEST_SKIP() << "font not embedded in this build";
    const auto a = getCustomFont();
    const auto b = getCustomFont();
    EXPECT_EQ (a.getTypefacePtr(), b.getTypefacePtr());
    EXPECT_FLOAT_EQ (a.getHeight(), 14.0f);
    EXPECT_TRUE (a.getTypefaceName().containsIgnoreCase ("Roboto")) << a.getTypefaceName();
}

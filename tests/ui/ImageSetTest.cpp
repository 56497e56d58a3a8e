/*
 * Checks the embedded PNG resources against the layout's sizes and looks. A size table lists each
 * image in layout units. `scaledName` turns a base name and zoom step into a resource name, and
 * `decodeResource` looks that name up and decodes it. Any lookup that is missing, empty or not a
 * PNG gives an invalid image, so each test can assert on `isValid` before it measures.
 * `samePixels` does exact rectangle comparisons, which the knob-strip and button-state tests rely
 * on to prove that images differ. The other tests sample chosen pixels to check pointer angles and
 * the editor background's transparent curve window.
 */
#include "storage/Resources.h"

#include <cmath>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{

// Each image's size in layout units (one frame), as the element that draws it
// is laid out, and the number of frames stacked in it.
struct ImageSize
{
    const char* name;
    int width;
    int height;
    // Frames are stacked vertically, so a strip's pixel height is height × step × frames, and
    // frame k starts at row k × height × step.
    int frames;
};

// The first test asserts the table's length, so adding or removing an entry means updating that
// count too.
const ImageSize imageSizes[] = {
    { "Face_background_1", 144, 96, 1 },
    { "GlTexture", 119, 38, 1 },
    { "MsegBackground", 119, 38, 1 },
    { "TopBarTest", 144, 9, 1 },
    { "button_close_hover", 7, 7, 1 },
    { "button_close_off_1", 7, 7, 1 },
    { "button_close_on_1", 7, 7, 1 },
    { "button_favorite_hover", 7, 7, 1 },
    { "button_favorite_off_down", 7, 7, 1 },
    { "button_favorite_off_up", 7, 7, 1 },
    { "button_favorite_on_down", 7, 7, 1 },
    { "button_favorite_on_up", 7, 7, 1 },
    { "button_free_wave_hover_1", 18, 7, 1 },
    { "button_free_wave_off_1", 18, 7, 1 },
    { "button_free_wave_on_1", 18, 7, 1 },
    { "button_menu_off_up", 7, 7, 1 },
    { "button_menu_on_down", 7, 7, 1 },
    { "button_menu_on_up", 7, 7, 1 },
    { "button_power_hover_1", 7, 7, 1 },
    { "button_power_hover_2", 7, 7, 1 },
    { "button_power_hover_3", 7, 7, 1 },
    { "button_power_off_down_1", 7, 7, 1 },
    { "button_power_off_down_2", 7, 7, 1 },
    { "button_power_off_up_1", 7, 7, 1 },
    { "button_power_off_up_2", 7, 7, 1 },
    { "button_power_on_down_1", 7, 7, 1 },
    { "button_power_on_down_2", 7, 7, 1 },
    { "button_power_on_down_3", 7, 7, 1 },
    { "button_power_on_up_1", 7, 7, 1 },
    { "button_power_on_up_2", 7, 7, 1 },
    { "button_power_on_up_3", 7, 7, 1 },
    { "button_power_red_down_3", 7, 7, 1 },
    { "button_power_red_up_3", 7, 7, 1 },
    { "button_pulse_wave_hover_1", 18, 7, 1 },
    { "button_pulse_wave_off_1", 18, 7, 1 },
    { "button_pulse_wave_on_1", 18, 7, 1 },
    { "button_ramp_wave_hover_1", 17, 7, 1 },
    { "button_ramp_wave_off_1", 17, 7, 1 },
    { "button_ramp_wave_on_1", 17, 7, 1 },
    { "button_random_off_down", 11, 6, 1 },
    { "button_random_off_up", 11, 6, 1 },
    { "button_random_on_down", 11, 6, 1 },
    { "button_random_on_up", 11, 6, 1 },
    { "button_save_off_up", 8, 7, 1 },
    { "button_save_on_down", 8, 7, 1 },
    { "button_save_on_up", 8, 7, 1 },
    { "button_saw_tooth_wave_hover_1", 18, 7, 1 },
    { "button_saw_tooth_wave_off_1", 18, 7, 1 },
    { "button_saw_tooth_wave_on_1", 18, 7, 1 },
    { "button_square_wave_hover_1", 17, 7, 1 },
    { "button_square_wave_off_1", 17, 7, 1 },
    { "button_square_wave_on_1", 17, 7, 1 },
    { "button_stereo_14_off_2", 7, 13, 1 },
    { "button_stereo_14_off_3", 7, 13, 1 },
    { "button_stereo_14_off_4", 7, 13, 1 },
    { "button_stereo_14_off_5", 7, 13, 1 },
    { "button_stereo_14_on_2", 7, 13, 1 },
    { "button_stereo_14_on_3", 7, 13, 1 },
    { "button_stereo_14_on_4", 7, 13, 1 },
    { "button_stereo_14_on_5", 7, 13, 1 },
    { "button_stereo_off_1", 7, 7, 1 },
    { "button_triangle_wave_hover_1", 18, 7, 1 },
    { "button_triangle_wave_off_1", 18, 7, 1 },
    { "button_triangle_wave_on_1", 18, 7, 1 },
    { "button_triangular_wave_hover_1", 18, 7, 1 },
    { "button_triangular_wave_off_1", 18, 7, 1 },
    { "button_triangular_wave_on_1", 18, 7, 1 },
    { "formant_overlay", 13, 14, 1 },
    { "knob_stripe_big", 11, 12, 240 },
    { "knob_stripe_small", 8, 9, 240 },
    { "logo_off", 5, 6, 1 },
    { "logo_on", 5, 6, 1 },
    { "presets_list_background_1", 144, 88, 1 },
    { "screen_back_1_1", 119, 38, 1 },
};

// zoom step in pixels per layout unit; resources carry 25 x the step
const int zoomSteps[] = { 4, 6, 8, 10, 12 };

// The step is multiplied by 25 before it goes into the name: "logo_on" at step 4 becomes
// "logo_on100_png", and at step 12 it becomes "logo_on300_png".
std::string scaledName (const std::string& base, int step)
{
    return base + std::to_string (step * 25) + "_png";
}

// Returns a default, invalid image instead of throwing, so that the callers' `isValid` asserts
// report which name failed.
juce::Image decodeResource (const std::string& name)
{
    int size = 0;
    const char* data = brlg::getNamedResource (name.c_str(), size);

    // A null pointer or a non-positive size is treated as a missing resource.
    if (data == nullptr || size <= 0)
        return {};

    // The stream is told not to keep an internal copy, so it reads the resource bytes in place.
    juce::MemoryInputStream in (data, (size_t) size, false);
    juce::PNGImageFormat png;

    if (! png.canUnderstand (in))
        return {};

    // `canUnderstand` reads the header from the stream, so the stream is rewound to the start
    // before the full decode.
    in.setPosition (0);
    return png.decodeImage (in);
}

// Exact ARGB equality, alpha included, over two rectangles that may lie in different images or in
// the same one. Rectangles of different sizes are reported as different, and the scan stops at the
// first mismatching pixel.
bool samePixels (const juce::Image& a, juce::Rectangle<int> ra, const juce::Image& b, juce::Rectangle<int> rb)
{
    if (ra.getWidth() != rb.getWidth() || ra.getHeight() != rb.getHeight())
        return false;

    for (int y = 0; y < ra.getHeight(); ++y)
        for (int x = 0; x < ra.getWidth(); ++x)
            if (a.getPixelAt (ra.getX() + x, ra.getY() + y) != b.getPixelAt (rb.getX() + x, rb.getY() + y))
                return false;

    return true;
}

} // namespace

TEST (ImageSet, EveryScaledImageIsAPngOfItsLayoutSizeAtEachZoom)
{
    // Guards against entries being dropped from or added to the table without this test being
    // revisited.
    ASSERT_EQ (std::size (imageSizes), 74u);

    for (const auto& entry : imageSizes)
    {
        for (int step : zoomSteps)
        {
            const auto name = scaledName (entry.name, step);
            SCOPED_TRACE (name);
            const auto image = decodeResource (name);

            ASSERT_TRUE (image.isValid()) << name << " is missing or not a PNG";
            // Worked example: `knob_stripe_big` at step 4 must be 44 pixels wide and 12 × 4 × 240
            // = 11520 pixels tall.
            EXPECT_EQ (image.getWidth(), entry.width * step);
            EXPECT_EQ (image.getHeight(), entry.height * step * entry.frames);
        }
    }
}

// At step 12, 144 × 96 units (the background's size) gives 1728 × 1152 pixels, which is what each
// slide must measure.
TEST (ImageSet, TourSlidesAreTheEditorSizeAtTheLargestZoom)
{
    for (int n = 1; n <= 6; ++n)
    {
        const auto name = "slide" + std::to_string (n) + "_png";
        SCOPED_TRACE (name);
        const auto image = decodeResource (name);

        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 1728);
        EXPECT_EQ (image.getHeight(), 1152);
    }

    // Exactly six slides exist; a seventh name must not resolve to an image.
    EXPECT_FALSE (decodeResource ("slide7_png").isValid());
}

TEST (ImageSet, KnobStripsHoldTwoHundredFortyDistinctFrames)
{
    struct Strip
    {
        const char* name;
        int width, height;
    };

    for (const auto& strip : { Strip { "knob_stripe_big", 11, 12 }, Strip { "knob_stripe_small", 8, 9 } })
    {
        for (int step : { 4, 12 })
        {
            const auto name = scaledName (strip.name, step);
            SCOPED_TRACE (name);
            const auto image = decodeResource (name);
            ASSERT_TRUE (image.isValid());

            const int w = strip.width * step, h = strip.height * step;
            // Each frame is h pixels tall, so frame k occupies rows k × h to (k + 1) × h.
            ASSERT_EQ (image.getHeight(), 240 * h);

            // every step of the value moves the pointer: no two neighbours alike,
            // and the two ends of the range differ
            for (int frame = 1; frame < 240; ++frame)
                EXPECT_FALSE (samePixels (image, { 0, (frame - 1) * h, w, h }, image, { 0, frame * h, w, h }))
                    << "frames " << frame - 1 << " and " << frame << " are identical";

            // Neighbouring frames could all differ even if the strip came back to its start, so
            // the two ends are compared directly.
            EXPECT_FALSE (samePixels (image, { 0, 0, w, h }, image, { 0, 239 * h, w, h }));
        }
    }
}

TEST (ImageSet, KnobPointerTurnsThroughTheRotaryRangeOverTheStrip)
{
    // The Knob control centres its frame at 0.5 / 0.475 (big) or 0.498 /
    // 0.455 (small) of its bounds, which are the element grown by one unit on
    // every side, and turns from 5π/4 to 11π/4 (clockwise from twelve
    // o'clock): 225° at frame 0, straight up halfway, 135° at frame 239.
    struct Strip
    {
        const char* name;
        int width, height;
        float centreX, centreY; // units within one frame
        float innerRadius, outerRadius; // units: where the pointer, and only it, is bright
    };

    const int step = 12;
    // Centres are derived from the control's bounds, which are one unit larger on every side than
    // the frame. For the big knob those bounds are 13 × 14 units, which puts the centre at 6.5 − 1
    // = 5.5 and 6.65 − 1 = 5.65 units within the frame.
    const Strip strips[] = {
        { "knob_stripe_big", 11, 12, 13.0f * 0.5f - 1.0f, 14.0f * 0.475f - 1.0f, 1.2f, 2.8f },
        { "knob_stripe_small", 8, 9, 10.0f * 0.498f - 1.0f, 11.0f * 0.455f - 0.3f - 1.0f, 0.9f, 2.0f },
    };

    for (const auto& strip : strips)
    {
        const auto image = decodeResource (scaledName (strip.name, step));
        ASSERT_TRUE (image.isValid()) << strip.name;
        const int w = strip.width * step, h = strip.height * step;

        for (int frame : { 0, 60, 120, 180, 239 })
        {
            SCOPED_TRACE (std::string (strip.name) + " frame " + std::to_string (frame));
            // Frame 0 gives 225°, frame 120 gives about 360.6° (straight up), and frame 239 gives
            // 495°, which is 135° after wrapping.
            const double expected = 225.0 + 270.0 * frame / 239.0;
            double sumX = 0.0, sumY = 0.0;
            int count = 0;

            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    // Each pixel is sampled at its centre and converted to layout units, so the
                    // radii do not depend on the zoom step.
                    const float dx = ((float) x + 0.5f) / (float) step - strip.centreX;
                    const float dy = ((float) y + 0.5f) / (float) step - strip.centreY;
                    const float r = std::hypot (dx, dy);
                    const auto c = image.getPixelAt (x, frame * h + y);

                    // Only bright pixels inside the ring between the two radii are counted. Each
                    // one adds a unit vector, so pixels far from the centre weigh no more than
                    // near ones, and the sum points along the pointer.
                    if (r > strip.innerRadius && r < strip.outerRadius && c.getBrightness() > 0.5f)
                    {
                        sumX += dx / r;
                        sumY += dy / r;
                        ++count;
                    }
                }
            }

            ASSERT_GT (count, 10) << "no pointer found";
            // Screen y grows downward, so up is −y. `atan2(x, −y)` measures clockwise from twelve
            // o'clock: a pointer to the right gives 90°.
            const double angle = std::atan2 (sumX, -sumY) * 180.0 / juce::MathConstants<double>::pi;
            // `remainder` wraps the difference into [−180, 180], so an expected 360.6° against a
            // measured 0.4° counts as a small miss rather than a 360° one.
            const double difference = std::remainder (angle - expected, 360.0);
            EXPECT_LT (std::abs (difference), 5.0) << "pointer at " << angle << " degrees";
        }
    }
}

TEST (ImageSet, EditorBackgroundIsTransparentOnlyOverTheCurveWindow)
{
    // The OpenGL layer draws the curve into "MsegEditorBackground" (7, 48,
    // 119, 38 units) and shows only where the background lets it through.
    for (int step : zoomSteps)
    {
        SCOPED_TRACE (step);
        const auto image = decodeResource (scaledName ("Face_background_1", step));
        ASSERT_TRUE (image.isValid());

        // The window is converted to pixels: at step 4 it is x 28, y 192, 476 × 152.
        const juce::Rectangle<int> window { 7 * step, 48 * step, 119 * step, 38 * step };

        // A rectangle's bottom-right is exclusive, so subtracting one pixel gives the last pixel
        // inside the window.
        for (auto p : { window.getTopLeft(), window.getBottomRight() - juce::Point<int> { 1, 1 },
                        window.getCentre() })
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << "inside at " << p.toString();

        // These points must be fully opaque: one pixel outside each window corner, both image
        // corners, and a point above the window at row 20 units.
        for (auto p : { window.getTopLeft() - juce::Point<int> { 1, 1 }, window.getBottomRight(),
                        juce::Point<int> { 0, 0 }, juce::Point<int> { image.getWidth() - 1, image.getHeight() - 1 },
                        juce::Point<int> { window.getCentreX(), 20 * step } })
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 255) << "outside at " << p.toString();
    }
}

TEST (ImageSet, EveryButtonStateLooksDifferentFromItsIdleState)
{
    // pairs that a user must be able to tell apart: state against idle
    const std::pair<const char*, const char*> pairs[] = {
        { "button_power_on_up_1", "button_power_off_up_1" },
        { "button_power_on_up_3", "button_power_red_up_3" },
        { "button_power_hover_2", "button_power_off_up_2" },
        { "button_power_off_down_1", "button_power_off_up_1" },
        { "button_favorite_on_up", "button_favorite_off_up" },
        { "button_favorite_hover", "button_favorite_off_up" },
        { "button_close_on_1", "button_close_off_1" },
        { "button_close_hover", "button_close_off_1" },
        { "button_menu_on_down", "button_menu_off_up" },
        { "button_menu_on_up", "button_menu_off_up" },
        { "button_save_on_down", "button_save_off_up" },
        { "button_save_on_up", "button_save_off_up" },
        { "button_random_on_up", "button_random_off_up" },
        { "button_random_off_down", "button_random_off_up" },
        { "button_square_wave_on_1", "button_square_wave_off_1" },
        { "button_square_wave_hover_1", "button_square_wave_off_1" },
        { "button_square_wave_off_1", "button_ramp_wave_off_1" },
        { "button_pulse_wave_off_1", "button_saw_tooth_wave_off_1" },
        { "button_triangle_wave_off_1", "button_triangular_wave_off_1" },
        { "button_stereo_14_on_2", "button_stereo_14_off_2" },
        { "button_stereo_14_on_2", "button_stereo_14_on_3" },
        { "logo_on", "logo_off" },
    };

    for (const auto& [state, idle] : pairs)
    {
        SCOPED_TRACE (std::string (state) + " / " + idle);
        // Compared at step 8 (the "200" resources) only: one zoom is enough to tell the states
        // apart.
        const auto a = decodeResource (scaledName (state, 8));
        const auto b = decodeResource (scaledName (idle, 8));
        ASSERT_TRUE (a.isValid() && b.isValid());
        EXPECT_FALSE (samePixels (a, a.getBounds(), b, b.getBounds()));
    }
}

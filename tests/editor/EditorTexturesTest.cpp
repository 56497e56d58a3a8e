#include "editor/EditorTextures.h"
#include "support/GLTestSurface.h"
#include <gtest/gtest.h>

using namespace brlg;
using namespace juce::gl;

namespace
{
// The curve pattern is cut to the curve editor's rectangle (edges rounded to
// the nearest pixel), relative to the background area, at every zoom step,
// and lies inside the "GlTexture" image of that step.
TEST (EditorTextures, CutOutFollowsTheCurveEditorAtEveryZoom)
{
    std::atomic<int> step { 8 };
    GuiLayout layout (step);
    struct Case
    {
        int step;
        juce::Rectangle<int> cutOut; // "MsegEditor" (7, 48.6, 118.25, 36.4) less (7, 48)
    };
    for (const auto& c : { Case { 4, { 0, 2, 473, 146 } }, Case { 6, { 0, 4, 710, 218 } },
                           Case { 8, { 0, 5, 946, 291 } }, Case { 10, { 0, 6, 1182, 364 } } /* 1252.5 to the even 1252 */,
                           Case { 12, { 0, 7, 1419, 437 } } })
    {
        const auto p = EditorTextures::placementFor (layout, c.step);
        EXPECT_EQ (p.cutOut, c.cutOut) << c.step;
        EXPECT_EQ (p.backgroundArea, juce::Rectangle<int> (7, 48, 119, 38) * c.step);
        EXPECT_EQ (p.editorSize, juce::Point<int> (144, 96) * c.step);
        const auto image = GuiLayout::getScaledImage ("GlTexture", c.step);
        ASSERT_TRUE (image.isValid()) << c.step;
        EXPECT_TRUE (image.getBounds().contains (p.cutOut)) << c.step;
    }
}

// Builds the textures on a real context and copies the background into a
// picture the size of the editor at 100 %.
class EditorTexturesGL : public ::testing::Test
{
protected:
    static constexpr int step = 4;
    GLTestSurface surface;
    std::atomic<int> zoom { step };
    GuiLayout layout { zoom };

    struct Result
    {
        bool background = false, curve = false;
        juce::Rectangle<int> curveSize, backgroundSize;
        juce::Image frame;
        GLenum error = GL_NO_ERROR;
    };

    Result build (std::function<void (EditorTextures&)> rebuild)
    {
        Result result;
        EXPECT_TRUE (surface.run ([&] (juce::OpenGLContext& context)
        {
            juce::OpenGLHelpers::resetErrorState();
            EditorTextures textures;
            result.frame = GLTestSurface::drawOffscreen (context, 144 * step, 96 * step, [&]
            {
                rebuild (textures);
                textures.copyBackground (context);
                textures.bindCurveTexture();
                textures.unbindCurveTexture();
            });

            result.background = textures.hasBackground();
            result.curve = textures.hasCurveTexture();
            result.curveSize = textures.getCurveTextureSize();
            result.backgroundSize = textures.getBackgroundSize();

            textures.release();
            result.error = glGetError();
        }));
        return result;
    }
};

// The background lands on "MsegEditorBackground" the right way up; nothing
// else of the frame is touched. The pattern is the curve editor's size.
TEST_F (EditorTexturesGL, BackgroundIsCopiedOntoTheCurveWindow)
{
    const auto r = build ([&] (EditorTextures& t) { t.rebuild (layout, step); });
    EXPECT_EQ (r.error, (GLenum) GL_NO_ERROR);
    ASSERT_TRUE (r.background);
    ASSERT_TRUE (r.curve);
    EXPECT_EQ (r.curveSize, juce::Rectangle<int> (0, 0, 473, 146));
    EXPECT_EQ (r.backgroundSize, juce::Rectangle<int> (0, 0, 119 * step, 38 * step));

    const auto source = GuiLayout::getScaledImage ("screen_back_1_1", step);
    const auto area = EditorTextures::placementFor (layout, step).backgroundArea;
    int differing = 0;
    for (const auto& p : { juce::Point<int> (3, 3), { 40, 10 }, { 200, 75 }, { 470, 140 }, { 100, 148 } })
    {
        const auto expected = source.getPixelAt (p.x, p.y);
        const auto got = r.frame.getPixelAt (area.getX() + p.x, area.getY() + p.y);
        if (std::abs (expected.getRed() - got.getRed()) > 2 || std::abs (expected.getGreen() - got.getGreen()) > 2
            || std::abs (expected.getBlue() - got.getBlue()) > 2)
            ++differing;
    }
    EXPECT_EQ (differing, 0);
    EXPECT_EQ (r.frame.getPixelAt (area.getX() - 2, area.getCentreY()), juce::Colours::black);
    EXPECT_EQ (r.frame.getPixelAt (area.getCentreX(), area.getY() - 2), juce::Colours::black);
    EXPECT_EQ (r.frame.getPixelAt (area.getCentreX(), area.getBottom() + 1), juce::Colours::black);
}

// No texture is made from a missing image or from a cut-out that misses the
// image; a smaller image gives the part of the cut-out it covers.
TEST_F (EditorTexturesGL, MissingOrSmallImagesNeverMakeATexture)
{
    const auto placement = EditorTextures::placementFor (layout, step);
    struct Case
    {
        juce::Image background, curve;
        bool hasBackground, hasCurve;
        juce::Rectangle<int> curveSize;
    };
    const juce::Image small (juce::Image::ARGB, 100, 50, true);
    const juce::Image sliver (juce::Image::ARGB, 100, 2, true); // above the cut-out's top edge
    const auto real = GuiLayout::getScaledImage ("screen_back_1_1", step);
    for (const auto& c : { Case { {}, {}, false, false, {} },
                           Case { real, sliver, true, false, {} },
                           Case { {}, small, false, true, { 0, 0, 100, 48 } } })
    {
        // built twice, so a second build over existing textures is covered too
        const auto r = build ([&] (EditorTextures& t)
        {
            t.rebuild (layout, step);
            t.rebuild (c.background, c.curve, placement);
        });
        EXPECT_EQ (r.error, (GLenum) GL_NO_ERROR);
        EXPECT_EQ (r.background, c.hasBackground);
        EXPECT_EQ (r.curve, c.hasCurve);
        EXPECT_EQ (r.curveSize, c.curveSize);
        if (! c.hasBackground)
        {
            EXPECT_EQ (r.frame.getPixelAt (placement.backgroundArea.getCentreX(), placement.backgroundArea.getCentreY()),
                       juce::Colours::black);
        }
    }
}
} // namespace

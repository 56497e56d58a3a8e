#include "curveeditor/MSEGGLEditor.h"
#include "engine/MSEGCurveModel.h"
#include "engine/MSEGEngine.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/GLTestSurface.h"
#include "support/MakeCurve.h"
#include "support/SyntheticMouse.h"
#include "ui/theme/ColorThemeManager.h"
#include <gtest/gtest.h>

using namespace brlg;
using namespace juce::gl;

namespace
{
juce::Colour theme (const char* section, const juce::String& key)
{
    return ColorThemeManager::getInstance().getColour (section, key.toStdString());
}

int difference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

// Curve 1 of a real processor drawn by its curve editor, which sits at
// (50, 40) in a 700 x 400 host, 600 x 300 pixels large, as it sits in the
// plug-in's editor. Frames are drawn on the render thread of a real context
// (llvmpipe under Xvfb) into a picture of the host's size and read back.
class MSEGGLEditorTest : public ::testing::Test
{
protected:
    static constexpr int hostW = 700, hostH = 400;
    const juce::Rectangle<int> area { 50, 40, 600, 300 };

    MSEGGLEditorTest()
    {
        host.setSize (hostW, hostH);
        host.addAndMakeVisible (editor);
        editor.setBounds (area);
        editor.setRuntimeDisplay (&processor.curveEngines[0]);
    }

    ~MSEGGLEditorTest() override
    {
        surface.run ([this] (juce::OpenGLContext&) { editor.openGLContextClosing(); });
    }

    struct Picture
    {
        std::vector<juce::uint8> rgba;
        GLenum error = GL_NO_ERROR;

        // pixel in host coordinates, origin top left
        juce::Colour pixel (int x, int y) const
        {
            const auto* p = &rgba[(size_t) ((hostH - 1 - y) * hostW + x) * 4];
            return juce::Colour (p[0], p[1], p[2], p[3]);
        }
    };

    // host pixel of a curve position (x, y in 0..1), through the editor's inlay
    juce::Point<int> at (float x, float y) const
    {
        return { area.getX() + (int) (area.getWidth() * (0.01f + 0.98f * x)),
                 area.getY() + (int) (area.getHeight() * (0.02441f + 0.95118f * (1.0f - y))) };
    }

    // One frame with the job run first on the render thread (the editor's
    // lifecycle calls), into a black picture of the host.
    Picture frame (std::function<void()> before = {}, bool draw = true)
    {
        Picture picture;
        const bool ran = surface.run ([&] (juce::OpenGLContext& context)
        {
            juce::OpenGLHelpers::resetErrorState();
            if (before)
                before();
            juce::OpenGLFrameBuffer target;
            ASSERT_TRUE (target.initialise (context, hostW, hostH));
            target.makeCurrentRenderingTarget();
            glViewport (0, 0, hostW, hostH);
            juce::OpenGLHelpers::clear (juce::Colours::black);
            // the editor's renderer keeps its curve pattern on texture unit 0:
            // here a plain one, so the fill keeps its whole alpha
            juce::Image pattern (juce::Image::ARGB, 4, 4, false);
            pattern.clear (pattern.getBounds(), juce::Colours::red);
            juce::OpenGLTexture texture;
            texture.loadImage (pattern);
            glActiveTexture (GL_TEXTURE0);
            texture.bind();
            if (draw)
                editor.renderOpenGL();
            texture.unbind();
            picture.rgba.resize ((size_t) hostW * hostH * 4);
            glPixelStorei (GL_PACK_ALIGNMENT, 1);
            glReadPixels (0, 0, hostW, hostH, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
            picture.error = glGetError();
            target.releaseAsRenderingTarget();
            texture.release();
        });
        EXPECT_TRUE (ran) << "the render thread never ran the frame";
        if (! ran)
            picture.rgba.assign ((size_t) hostW * hostH * 4, 0);
        return picture;
    }

    Picture frameWith (LineRenderer mode)
    {
        return frame ([this, mode] { editor.setLineRenderer (mode); });
    }

    // the brightest pixel of the column through curve x, and its row
    static std::pair<int, juce::Colour> brightestIn (const Picture& p, int column)
    {
        int best = -1;
        juce::Colour colour;
        for (int y = 0; y < hostH; ++y)
        {
            const auto c = p.pixel (column, y);
            if (best < 0 || c.getBrightness() > colour.getBrightness())
            {
                best = y;
                colour = c;
            }
        }
        return { best, colour };
    }

    // Runs the curve's runtime for one block, as the audio thread does while
    // the curve modulates something (active) or not.
    void runCurve (bool active)
    {
        auto& engine = processor.curveEngines[0];
        engine.prepare (48000.0f, 512);
        engine.setActive (active);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        engine.process (block, nullptr);
    }

    // how many pixels around p lie within tolerance of colour
    static int near (const Picture& picture, juce::Point<int> p, juce::Colour colour, int radius = 2)
    {
        int count = 0;
        for (int y = p.y - radius; y <= p.y + radius; ++y)
            for (int x = p.x - radius; x <= p.x + radius; ++x)
                count += difference (picture.pixel (x, y), colour) < 40 ? 1 : 0;
        return count;
    }

    GLTestSurface surface;
    QuillmarrowAudioProcessor processor;
    juce::Component host;
    MSEGGLEditor editor { processor, host, processor.parameters, processor.curveModels[0], surface.getContext(), "1" };
};

// The rising curve of a new processor, drawn in both line modes: a line in
// curve 1's colour through the curve's points, a fill below it, and nothing
// outside the editor's own rectangle of the host.
TEST_F (MSEGGLEditorTest, DrawsTheCurveInItsOwnRectangle)
{
    const auto lineColour = theme ("MSEG", "Lines1");

    for (const auto mode : { LineRenderer::Lines, LineRenderer::FakeAA })
    {
        SCOPED_TRACE ((int) mode);
        const auto picture = frameWith (mode);
        EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);

        for (const float x : { 0.25f, 0.5f, 0.8f })
        {
            const auto expected = at (x, x);
            const auto [row, colour] = brightestIn (picture, expected.x);
            EXPECT_NEAR (row, expected.y, 2) << "curve x " << x;
            EXPECT_LT (difference (colour, lineColour), 40) << "curve x " << x << ": " << colour.toDisplayString (false);
        }

        // the host around the editor stays untouched
        for (const auto outside : { juce::Point<int> { 25, 200 }, { 675, 200 }, { 350, 20 }, { 350, 370 } })
            EXPECT_EQ (picture.pixel (outside.x, outside.y), juce::Colours::black) << outside.toString();
    }
}

// The fill, in the curve's hue, hangs from the middle line in the bipolar
// view and reaches down to the bottom in the unipolar one.
TEST_F (MSEGGLEditorTest, FillHangsFromTheMiddleOrTheBottom)
{
    // Lines1 at 10 to 20 % over black
    const auto filled = [] (juce::Colour c) { return c.getRed() > 15 && c.getRed() > c.getBlue() + 8; };

    auto picture = frameWith (LineRenderer::Lines);
    EXPECT_TRUE (editor.isBipolar());
    for (const auto p : { at (0.8f, 0.65f), at (0.2f, 0.35f) })
        EXPECT_TRUE (filled (picture.pixel (p.x, p.y))) << p.toString() << " " << picture.pixel (p.x, p.y).toDisplayString (false);
    for (const auto p : { at (0.2f, 0.1f), at (0.8f, 0.9f), at (0.8f, 0.4f) })
        EXPECT_FALSE (filled (picture.pixel (p.x, p.y))) << p.toString();

    editor.setBipolar (false);
    picture = frame();
    for (const auto p : { at (0.8f, 0.65f), at (0.2f, 0.1f), at (0.8f, 0.1f) })
        EXPECT_TRUE (filled (picture.pixel (p.x, p.y))) << p.toString() << " " << picture.pixel (p.x, p.y).toDisplayString (false);
    for (const auto p : { at (0.2f, 0.35f), at (0.8f, 0.9f) })
        EXPECT_FALSE (filled (picture.pixel (p.x, p.y))) << p.toString();
}

// The context's objects live from setLineRenderer to openGLContextClosing:
// after closing nothing is drawn (and nothing is left to draw with), and a
// new context draws again.
TEST_F (MSEGGLEditorTest, ClosingReleasesEverythingAndANewContextDrawsAgain)
{
    const auto middle = at (0.5f, 0.5f);
    const auto lineColour = theme ("MSEG", "Lines1");

    EXPECT_FALSE (editor.hasMeshes());
    auto picture = frame(); // no renderer chosen yet: nothing at all
    EXPECT_EQ (brightestIn (picture, middle.x).second, juce::Colours::black);

    picture = frameWith (LineRenderer::Lines);
    EXPECT_LT (difference (brightestIn (picture, middle.x).second, lineColour), 40);

    bool meshesAfterClosing = true;
    picture = frame ([&] { editor.openGLContextClosing(); meshesAfterClosing = editor.hasMeshes(); });
    EXPECT_FALSE (meshesAfterClosing);
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (brightestIn (picture, middle.x).second, juce::Colours::black);

    picture = frameWith (LineRenderer::FakeAA);
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_LT (difference (brightestIn (picture, middle.x).second, lineColour), 40);
}

// The curve is copied only when it changed: an edit without markDirty
// stays unseen, the next markDirty shows it. A random redraw by the runtime
// raises its own flag, which is enough.
TEST_F (MSEGGLEditorTest, RebuildsWhenMarkedDirtyOrRedrawnByTheRuntime)
{
    frameWith (LineRenderer::Lines);
    auto& curve = processor.curveModels[0];
    const auto falling = makeCurve ({ { 0, 1 }, { 1, 0 } }, { 0 });

    curve.setCurveData (falling);
    auto picture = frame();
    EXPECT_NEAR (brightestIn (picture, at (0.2f, 0).x).first, at (0.2f, 0.2f).y, 2) << "still the old copy";

    editor.markDirty();
    picture = frame();
    EXPECT_NEAR (brightestIn (picture, at (0.2f, 0).x).first, at (0.2f, 0.8f).y, 2);

    // the runtime's redraw flag: a random redraw with the curve's settings
    processor.parameters.getParameter (ids::curve (1, "_rand"))->setValueNotifyingHost (1.0f);
    curve.setCurveData (makeCurve ({ { 0, 0 }, { 1, 1 } }, { 0 }));
    auto& engine = processor.curveEngines[0];
    engine.prepare (48000.0f, 512);
    engine.setActive (true);
    // free running at 50 Hz: a cycle ends within two blocks and redraws the curve
    auto misc = processor.parameters.state.getChildWithName (ids::misc);
    misc.setProperty (juce::Identifier (ids::curve (1, "_run")), RunMode::freeRunning, nullptr);
    misc.setProperty (juce::Identifier (ids::curve (1, "_timemode")), TimeMode::hertz, nullptr);
    processor.parameters.getParameter (ids::curve (1, "_rate"))->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    for (int i = 0; i < 20 && ! engine.hasCurveChanged(); ++i)
        engine.process (block, nullptr);
    ASSERT_TRUE (engine.hasCurveChanged());

    picture = frame();
    EXPECT_FALSE (engine.hasCurveChanged()) << "the frame takes the flag";
    const float x = 0.3f;
    float curvature = 0, t = 0;
    const float value = editor.evaluate (x, curvature, t);
    EXPECT_NEAR (brightestIn (picture, at (x, 0).x).first, at (x, value).y, 3);
}

// The grid follows the curve's grid parameters at the next frame, also
// without markDirty (automation changes them), and gives the base editor
// its snapping: a 1 x 1 grid draws no lines and snaps in neither direction.
TEST_F (MSEGGLEditorTest, GridFollowsItsParametersAndSetsSnapping)
{
    frameWith (LineRenderer::Lines);
    EXPECT_EQ (editor.getGridX(), 8);
    EXPECT_EQ (editor.getGridY(), 4);
    EXPECT_FLOAT_EQ (editor.snapX (0.49f), 0.5f);

    auto* gridX = processor.parameters.getParameter (ids::curve (1, "_grid_x"));
    auto* gridY = processor.parameters.getParameter (ids::curve (1, "_grid_y"));
    gridX->setValueNotifyingHost (gridX->convertTo0to1 (1.0f));
    gridY->setValueNotifyingHost (gridY->convertTo0to1 (1.0f));
    const auto picture = frame();
    EXPECT_EQ (editor.getGridX(), 1);
    EXPECT_EQ (editor.getGridY(), 1);
    EXPECT_FLOAT_EQ (editor.snapX (0.49f), 0.49f);
    EXPECT_FLOAT_EQ (editor.snapY (0.49f), 0.49f);

    // where the middle grid line was, above the curve, only black remains
    const auto gridLine = at (0.5f, 0.9f);
    EXPECT_EQ (picture.pixel (gridLine.x, gridLine.y), juce::Colours::black);
}

// Playheads and their dots show only while the runtime runs; the dot sits
// on the curve at the runtime's phase, the right one (in its own colour)
// only when its phase differs from the left one.
TEST_F (MSEGGLEditorTest, PlayheadDotsFollowTheRunningCurve)
{
    const auto left = theme ("Knobs", "Mod Indicator");
    const auto right = theme ("Knobs", "Mod Indicator2");
    auto& engine = processor.curveEngines[0];
    auto& curve = processor.curveModels[0];

    frameWith (LineRenderer::Lines);
    curve.setPhase (1, 0.3f);
    runCurve (true);
    ASSERT_TRUE (engine.isRunning());
    const float pL = engine.getPhaseDisplay (0), pR = engine.getPhaseDisplay (1);
    ASSERT_GT (std::abs (pL - pR), 0.1f);

    auto picture = frame();
    EXPECT_GE (near (picture, at (pL, pL), left), 5) << "left dot at " << pL;
    EXPECT_GE (near (picture, at (pR, pR), right), 5) << "right dot at " << pR;

    runCurve (false);
    ASSERT_FALSE (engine.isRunning());
    picture = frame();
    EXPECT_EQ (near (picture, at (pL, pL), left), 0);
    EXPECT_EQ (near (picture, at (pR, pR), right), 0);

    // equal phases: only the left one
    curve.setPhase (1, curve.getPhase (0));
    runCurve (true);
    picture = frame();
    const float p = engine.getPhaseDisplay (0);
    EXPECT_GE (near (picture, at (p, p), left), 5);
    EXPECT_EQ (near (picture, at (p, p), right, 4), 0);
}

// A curve editor that never met a context, and one destroyed without its
// context closing first, hold no meshes to delete: destruction never calls
// into OpenGL without its context.
TEST (MSEGGLEditorLifecycle, DestroyedWithoutAContextCallsNoOpenGL)
{
    QuillmarrowAudioProcessor processor;
    juce::Component host;
    juce::OpenGLContext context;
    auto editor = std::make_unique<MSEGGLEditor> (processor, host, processor.parameters, processor.curveModels[0],
                                                  context, "1");
    editor->setBounds (0, 0, 300, 100);
    editor->renderOpenGL(); // no meshes yet: nothing drawn, nothing made
    EXPECT_FALSE (editor->hasMeshes());
    editor.reset();
}

// The flags hang from the top of the curve area one pixel right of their
// phase lines, the right one lower; equal phases show both in the left
// indicator's colour, a phase of its own shows the right one highlighted,
// and a hovered flag is highlighted.
TEST (MSEGGLEditorMarkers, FlagsSitAtThePhasesAndTakeTheirColours)
{
    QuillmarrowAudioProcessor processor;
    juce::Component host;
    juce::OpenGLContext context;
    MSEGGLEditor editor (processor, host, processor.parameters, processor.curveModels[0], context, "1");
    auto& curve = processor.curveModels[0];
    const auto leftColour = theme ("Knobs", "Mod Indicator");
    const auto highlight = theme ("MSEG", "Highlight");

    curve.setPhase (0, 0.25f);
    curve.setPhase (1, 0.25f);
    editor.setBounds (0, 0, 500, 200);
    // 0.98 x 500 x 0.25 + 5 + 1 = 128.5; 0.02441 x 200 = 4.88; 0.028 x 500 = 14; 0.08 x 200 = 16
    EXPECT_EQ (editor.getLeftMarker().getBounds(), juce::Rectangle<int> (128, 4, 14, 16));
    EXPECT_EQ (editor.getRightMarker().getBounds(), juce::Rectangle<int> (128, 22, 14, 16));
    EXPECT_EQ (editor.getLeftMarker().getMarkerColour(), leftColour);
    EXPECT_EQ (editor.getRightMarker().getMarkerColour(), leftColour);
    bool clicks = true, childClicks = true;
    editor.getLeftMarker().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    curve.setPhase (1, 0.75f);
    editor.layoutPhaseMarkers();
    EXPECT_EQ (editor.getRightMarker().getX(), (int) (0.98f * 500 * 0.75f + 5 + 1));
    EXPECT_EQ (editor.getLeftMarker().getMarkerColour(), leftColour);
    EXPECT_EQ (editor.getRightMarker().getMarkerColour(), highlight);

    // hovering the left flag (its box lies in the top 8 % right of its phase)
    const auto flag = editor.toPixels ({ 0.26f, 0.97f });
    synthetic::move (editor, flag);
    ASSERT_EQ (editor.getHoveredMarker(), 0);
    EXPECT_EQ (editor.getLeftMarker().getMarkerColour(), highlight);
}

// The flag: strokes along its top and bottom edges meeting in a point on the
// right, open on the left, with its letter inside.
TEST (MSEGGLEditorMarkers, FlagPaintsItsOutlineAndLetter)
{
    MSEGPhaseMarker marker ("L");
    marker.setBounds (0, 0, 40, 36);
    marker.setColour (juce::Colours::white);
    const auto image = marker.createComponentSnapshot (marker.getLocalBounds(), true, 1.0f);

    EXPECT_GT (image.getPixelAt (5, 0).getAlpha(), 200) << "top stroke";
    EXPECT_GT (image.getPixelAt (5, 35).getAlpha(), 200) << "bottom stroke";
    EXPECT_GT (image.getPixelAt (38, 18).getAlpha(), 100) << "the point";
    EXPECT_EQ (image.getPixelAt (0, 18).getAlpha(), 0) << "open on the left";
    int letter = 0;
    for (int y = 6; y < 30; ++y)
        for (int x = 2; x < 28; ++x)
            letter += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (letter, 20) << "the letter";
}
} // namespace

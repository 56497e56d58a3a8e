/*
 * Test support that pairs a real processor with an editor bound to its first curve model.
 * CountingCurveEditor counts the three drawing hooks instead of drawing, and lets a test replace
 * the shape presets. CurveEditorTest turns curve coordinates into pixels through the editor and
 * sends it synthetic mouse events. Curve state is set with setCurve and read back as a Snapshot.
 * expectPoints compares point lists within a tolerance.
 */
#pragma once

#include "curveeditor/MSEGBaseEditor.h"
#include "engine/MSEGCurveModel.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/FakeDialogs.h"
#include "support/MakeCurve.h"
#include "support/SyntheticMouse.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

// The base editor with the three drawing hooks counted instead of drawn, and
// the shape presets open to a stand-in.
class CountingCurveEditor : public brlg::MSEGBaseEditor
{
public:
    using MSEGBaseEditor::MSEGBaseEditor;

    // Each hook only bumps its counter, so a test can check how often an edit asked for a redraw,
    // a layout or a recolouring.
    void markDirty() override { ++dirty; }
    void layoutPhaseMarkers() override { ++layouts; }
    void colourPhaseMarkers() override { ++colourings; }

    // when set, stands in for the embedded shape presets
    std::function<const char* (const char* name, int& size)> shapes;

    int dirty = 0, layouts = 0, colourings = 0;

    std::vector<juce::Colour> colours() const
    {
        return { lineColour, lineHighlightColour, pointColour, gridColour, highlightColour,
                 leftIndicatorColour, rightIndicatorColour };
    }

protected:
    const char* getShapeResource (const char* name, int& size) const override
    {
        // An empty shapes function falls back to the base editor's own presets.
        return shapes ? shapes (name, size) : MSEGBaseEditor::getShapeResource (name, size);
    }
};

// Curve 1 of a real processor in a 500 x 200 editor, with the message boxes
// and menus answered by a stand-in. Positions are given in curve coordinates.
class CurveEditorTest : public ::testing::Test
{
protected:
    // The size is set once every member exists, and at() maps positions through this 500 x 200
    // area.
    CurveEditorTest() { editor.setSize (500, 200); }

    brlg::MSEGCurveModel& curve() { return processor.curveModels[0]; }

    void setCurve (std::vector<brlg::MSEGPoint> points, std::vector<float> curves, float left = 0.0f, float right = 0.0f)
    {
        auto c = makeCurve (std::move (points), std::move (curves));
        c.phaseLeft = left;
        c.phaseRight = right;
        // The phases default to 0, and the whole curve is replaced at once through the model.
        curve().setCurveData (c);
    }

    struct Snapshot
    {
        std::vector<brlg::MSEGPoint> points;
        std::vector<float> curves;
        float phases[2] {};
    };

    static Snapshot read (const brlg::MSEGCurveModel& model)
    {
        Snapshot s;
        // copyForDisplay fills the points, the curvatures and both phases, so a test never touches
        // the model's lock itself.
        model.copyForDisplay (s.points, s.curves, s.phases);
        return s;
    }

    Snapshot read() { return read (curve()); }

    juce::Point<float> at (float x, float y) { return editor.toPixels ({ x, y }); }
    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods = {}, bool dragged = false)
    {
        return synthetic::mouseEvent (editor, p, p, mods, dragged);
    }

    void move (float x, float y) { editor.mouseMove (event (at (x, y))); }
    void press (float x, float y, juce::ModifierKeys mods = synthetic::leftButton) { editor.mouseDown (event (at (x, y), mods)); }
    void dragTo (float x, float y) { editor.mouseDrag (event (at (x, y), synthetic::leftButton, true)); }
    void release (float x, float y) { editor.mouseUp (event (at (x, y))); }
    // A right click is a press with only the right button held.
    void rightClick (float x, float y) { press (x, y, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)); }
    void doubleClick (float x, float y) { editor.mouseDoubleClick (event (at (x, y), synthetic::leftButton)); }

    FakeDialogs dialogs;
    brlg::QuillmarrowAudioProcessor processor;
    juce::Component host;
    // The editor is declared last because it takes the processor, the host and the parameters.
    // Members are built in declaration order, so moving it up would hand it members not yet built.
    CountingCurveEditor editor { processor, host, processor.parameters, "1", processor.curveModels[0] };
};

// Expects the curve's points, each within 1e-5.
inline void expectPoints (const std::vector<brlg::MSEGPoint>& actual, const std::vector<brlg::MSEGPoint>& expected)
{
    // ASSERT ends the check on a size mismatch, so the loop never indexes past the end of actual.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

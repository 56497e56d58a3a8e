/*
 * Tests for the curve editor's base class: how pixels map into the inset curve area, which theme
 * colours a numbered curve uses, grid and marker snapping, which of points, segment handles and
 * phase markers wins the hover, and how presses, drags, right clicks and double clicks change the
 * curve. Each test drives the shared fixture editor with synthetic mouse events, mostly through
 * helpers that take curve coordinates, and reads the result back from the curve model with read()
 * or curve(). Hover must be set by a move before a press or click, because presses act on whatever
 * is hovered at that moment. The last tests replace the curve data in the middle of a gesture, or
 * take away the editor's size, and check that nothing stale or NaN reaches the curve.
 */
#include "CurveEditorFixture.h"
#include "ui/theme/ColorThemeManager.h"

namespace BrushMode = brlg::BrushMode;
using brlg::MSEGBaseEditor;
using Cursor = juce::MouseCursor;

namespace
{

TEST_F (CurveEditorTest, PixelsMapIntoTheInsetCurveArea)
{
    // 500 x 200: the curve area spans x 5..495 and y 4.882..195.118
    EXPECT_FLOAT_EQ (editor.curveAreaWidth(), 490.0f);
    // The height keeps 1 - 2 * 0.02441 of 200 pixels, so the band is 200 * 0.95118 = 190.236 high.
    EXPECT_NEAR (editor.curveAreaHeight(), 190.236f, 1e-3f);

    // Pixel y grows downwards while curve y grows upwards, so the centre pixel is the one point
    // where both axes read 0.5.
    const auto middle = editor.toCurve ({ 250.0f, 100.0f });
    EXPECT_NEAR (middle.x, 0.5f, 1e-6f);
    EXPECT_NEAR (middle.y, 0.5f, 1e-6f);

    // The bottom edge of the area lies at 195.118, so pixel row 195 is 0.118 / 190.236 ≈ 0.00062
    // above curve y 0.
    const auto corner = editor.toCurve ({ 5.0f, 195.0f });
    EXPECT_NEAR (corner.x, 0.0f, 1e-6f);
    EXPECT_NEAR (corner.y, 0.00062f, 1e-5f);

    // A round trip through both mappings must give back the pixel, so the two stay exact inverses.
    const auto back = editor.toPixels (editor.toCurve ({ 123.0f, 45.0f }));
    EXPECT_NEAR (back.x, 123.0f, 1e-3f);
    EXPECT_NEAR (back.y, 45.0f, 1e-3f);
}

TEST_F (CurveEditorTest, ColoursComeFromTheThemeForTheCurvesNumber)
{
    CountingCurveEditor third { processor, host, processor.parameters, "3", processor.curveModels[2] };
    third.updateColours();

    auto& theme = brlg::ColorThemeManager::getInstance();
    // The order here is the order in which colours() reports them: the three per-curve MSEG
    // colours take the curve's number as a suffix, and the rest are shared by every curve.
    const std::vector<juce::Colour> expected {
        theme.getColour ("MSEG", "Lines3"), theme.getColour ("MSEG", "LinesHighlight3"), theme.getColour ("MSEG", "Points3"),
        theme.getColour ("MSEG", "Grid"), theme.getColour ("MSEG", "Highlight"),
        theme.getColour ("Knobs", "Mod Indicator"), theme.getColour ("Knobs", "Mod Indicator2"),
    };
    EXPECT_EQ (third.colours(), expected);
    EXPECT_NE (expected[0], theme.getColour ("MSEG", "Lines1")) << "each curve has its own line colour";
    EXPECT_EQ (dialogs.count(), 0u) << "every colour is in the theme";
    // One updateColours call marks the editor for redraw exactly once.
    EXPECT_EQ (third.dirty, 1);
}

TEST_F (CurveEditorTest, SnappingCatchesNearbyGridLinesAndStaysInsideTheCurve)
{
    struct Case { int width, height, columns, rows; char axis; float in, out; const char* why; };
    // A value within the reach of a grid line jumps onto it, and a grid of one column or row turns
    // snapping off. The result always ends inside 0..1, so a line beyond the edge, such as 1.125
    // with 8 columns or 25/24 with 24 rows, is never taken. The reach depends on the editor's
    // shape: on 400 x 200, y snaps 0.033 away but not 0.036.
    const Case cases[] = {
        { 500, 200, 8, 4, 'x', 0.26f, 0.25f, "0.01 from a column line" },
        { 500, 200, 8, 4, 'x', 0.30f, 0.30f, "0.05 from the nearest line" },
        { 500, 200, 1, 4, 'x', 1.2f, 1.0f, "one column: no snapping, clamped" },
        { 500, 200, 8, 4, 'x', 1.12f, 1.0f, "the line at 1.125 lies outside the curve" },
        { 500, 200, 8, 4, 'x', -0.3f, 0.0f, "left of the curve" },
        { 400, 200, 8, 4, 'y', 0.283f, 0.25f, "twice as wide as high: the reach is 0.034" },
        { 400, 200, 8, 4, 'y', 0.286f, 0.286f, "just beyond that reach" },
        { 500, 200, 8, 1, 'y', 0.26f, 0.26f, "one row: no snapping" },
        { 500, 200, 8, 24, 'y', 1.0257f, 1.0f, "the row at 25/24 lies above the curve" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        editor.setSize (c.width, c.height);
        editor.setGrid (c.columns, c.rows);
        EXPECT_NEAR (c.axis == 'x' ? editor.snapX (c.in) : editor.snapY (c.in), c.out, 1e-6f);
    }

    // With a 1 x 1 grid, only the other marker (here at 0.5) can catch a phase: 0.51 lies close
    // enough to it, and 0.53 does not. Anything past 1 is clamped to 1.
    editor.setGrid (1, 1);
    EXPECT_FLOAT_EQ (editor.snapPhase (0.51f, 0.5f), 0.5f) << "caught by the other marker";
    EXPECT_FLOAT_EQ (editor.snapPhase (0.53f, 0.5f), 0.53f);
    EXPECT_FLOAT_EQ (editor.snapPhase (1.4f, 0.5f), 1.0f);
}

// On 1000 x 400 pixels the x mapping is exact for the binary fractions used
// below, so equal distances really are equal.
class CurveEditorHoverTest : public CurveEditorTest
{
protected:
    // The curve area spans 980 pixels from x = 10, so multiples of 1/32 land on exact pixel
    // positions.
    CurveEditorHoverTest() { editor.setSize (1000, 400); }

    // the curve y of the mouse at this pixel row
    float mouseY() { return editor.toCurve ({ 0.0f, 200.0f }).y; }
    void moveTo (float x) { editor.mouseMove (event ({ 10.0f + x * 980.0f, 200.0f })); }

    // Every value is an index, or -1 for nothing hovered of that kind.
    void expectHover (int point, int handle, int marker)
    {
        EXPECT_EQ (editor.getHoveredPoint(), point);
        EXPECT_EQ (editor.getHoveredHandle(), handle);
        EXPECT_EQ (editor.getHoveredMarker(), marker);
    }
};

TEST_F (CurveEditorHoverTest, TiesGoToTheEarlierCandidate)
{
    const float y = mouseY();

    // points 1 and 3 lie 0.0625 either side of the mouse; the handles between
    // them hang half way down
    setCurve ({ { 0, 0 }, { 0.4375f, y }, { 0.5f, 0 }, { 0.5625f, y }, { 1, 0 } }, { 0, 0, 0, 0 });
    // The mouse sits 0.0625 from both points, and point 1 wins because it comes first. A hovered
    // point shows the grab cursor.
    moveTo (0.5f);
    expectHover (1, -1, -1);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::DraggingHandCursor);

    // point 1 and the handle of segment 0 both 0.03125 away: the point wins
    setCurve ({ { 0, y }, { 0.125f, y }, { 1, y } }, { 0, 0 });
    // The handle of segment 0 sits at that segment's middle, x 0.0625, so 0.09375 lies 0.03125
    // from it and from point 1 at 0.125.
    moveTo (0.09375f);
    expectHover (1, -1, -1);
    moveTo (0.0625f);
    expectHover (-1, 0, -1);

    // nothing within 0.2
    setCurve ({ { 0, 0 }, { 1, 0 } }, { 0 });
    // The only handle sits on the flat line at y 0, 0.5 below the mouse, so nothing is hovered and
    // the cursor returns to normal.
    moveTo (0.5f);
    expectHover (-1, -1, -1);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::NormalCursor);
}

TEST_F (CurveEditorHoverTest, AHandleSitsOnTheBentSegment)
{
    // a curvature of 1 keeps the handle low: at 0.4% of the rise
    setCurve ({ { 0, 0 }, { 1, 1 } }, { 1.0f });
    // The mouse is put exactly on the handle: the segment's middle x, at handleHeight of the rise.
    editor.mouseMove (event (editor.toPixels ({ 0.5f, MSEGBaseEditor::handleHeight (1.0f) })));
    expectHover (-1, 0, -1);
    EXPECT_NEAR (MSEGBaseEditor::handleHeight (1.0f), 0.0040701376f, 1e-7f);
    // A curvature near zero keeps the handle at half the rise, which is the middle of a straight
    // segment.
    EXPECT_FLOAT_EQ (MSEGBaseEditor::handleHeight (0.0005f), 0.5f);
}

TEST_F (CurveEditorHoverTest, AMarkerWinsOnlyOverPointsFartherThanItsBox)
{
    // the left marker's box spans 0.5..0.528 and the top 0.08 of the curve
    struct Case { float pointBelow; int point, marker; };
    // The mouse at y 0.96 is inside the left marker's box. A point 0.04 below it still wins, while
    // a point 0.06 below loses to the marker.
    for (const auto& c : { Case { 0.04f, 1, -1 }, Case { 0.06f, -1, 0 } })
    {
        SCOPED_TRACE (c.pointBelow);
        setCurve ({ { 0, 0 }, { 0.51f, 0.96f - c.pointBelow }, { 1, 0 } }, { 0, 0 }, 0.5f, 0.5f);
        editor.mouseMove (event (editor.toPixels ({ 0.51f, 0.96f })));
        expectHover (c.point, -1, c.marker);
    }

    // the right marker hangs below the left one
    setCurve ({ { 0, 0 }, { 1, 0 } }, { 0 }, 0.2f, 0.7f);
    editor.mouseMove (event (editor.toPixels ({ 0.71f, 0.86f })));
    expectHover (-1, -1, 1);
    editor.mouseMove (event (editor.toPixels ({ 0.71f, 0.96f })));
    expectHover (-1, -1, -1);
}

TEST_F (CurveEditorTest, HoverChangesAloneRedrawAndRecolour)
{
    setCurve ({ { 0, 0 }, { 0.5f, 0.5f }, { 1, 0 } }, { 0, 0 });
    move (0.5f, 0.5f);
    const int dirty = editor.dirty, colourings = editor.colourings;
    // A move of 0.001 that keeps the same point hovered counts neither a redraw nor a recolouring.
    move (0.501f, 0.5f);
    EXPECT_EQ (editor.dirty, dirty);
    EXPECT_EQ (editor.colourings, colourings);
    // Moving onto point 0 changes the hover, and that costs exactly one redraw and one
    // recolouring.
    move (0.0f, 0.0f);
    EXPECT_EQ (editor.getHoveredPoint(), 0);
    EXPECT_EQ (editor.dirty, dirty + 1);
    EXPECT_EQ (editor.colourings, colourings + 1);
}

TEST_F (CurveEditorTest, BrushModesHoverMarkersAndColumnsOnly)
{
    setCurve ({ { 0, 0 }, { 0.5f, 0.9f }, { 1, 0 } }, { 0, 0 }, 0.3f, 0.3f);
    move (0.5f, 0.9f);
    ASSERT_EQ (editor.getHoveredPoint(), 1);

    // A brush replaces the cursor with a crosshair at once and stores its mode in the curve model.
    editor.setBrushMode (BrushMode::square);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::CrosshairCursor);
    EXPECT_EQ (curve().getBrushMode(), BrushMode::square);

    // In brush mode only markers and grid columns can be hovered. With the fixture's 8 columns, x
    // 0.31 falls in column 2 (0.25..0.375), and marker 0 at 0.3 is in reach.
    move (0.31f, 0.96f);
    EXPECT_EQ (editor.getHoveredMarker(), 0);
    EXPECT_EQ (editor.getHoveredPoint(), -1) << "the point is no longer hovered";
    EXPECT_EQ (editor.getHoveredCell(), 2);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::DraggingHandCursor);

    move (0.9f, 0.5f);
    EXPECT_EQ (editor.getHoveredMarker(), -1);
    EXPECT_EQ (editor.getHoveredCell(), 7);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::CrosshairCursor);

    // A column outside the area is clamped to the last one instead of being dropped.
    move (1.3f, 0.5f);
    EXPECT_EQ (editor.getHoveredCell(), 7) << "right of the curve: the last column";

    editor.mouseExit (event ({ -10.0f, -10.0f }));
    EXPECT_EQ (editor.getHoveredCell(), -1);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::CrosshairCursor) << "a brush keeps its crosshair";

    editor.setBrushMode (BrushMode::free);
    move (0.5f, 0.9f);
    editor.mouseExit (event ({ -10.0f, -10.0f }));
    EXPECT_EQ (editor.getHoveredPoint(), -1);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::NormalCursor);
}

TEST_F (CurveEditorTest, DraggedPointsStopAtTheirLimits)
{
    setCurve ({ { 0, 0 }, { 0.3f, 0.5f }, { 0.6f, 0.2f }, { 1, 1 } }, { 0, 0, 0 });
    // A 1 x 1 grid turns snapping off, so the dragged positions reach the curve unrounded.
    editor.setGrid (1, 1);

    // the last point only moves up and down
    move (1, 1);
    press (1, 1);
    dragTo (0.2f, 0.7f);
    release (0.2f, 0.7f);
    EXPECT_NEAR (read().points[3].x, 1.0f, 1e-6f);
    EXPECT_NEAR (read().points[3].y, 0.7f, 1e-4f);

    // a middle point stops at its neighbour's x, and the mouse moving on
    // while dragging does not lose it
    move (0.3f, 0.5f);
    press (0.3f, 0.5f);
    EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::pointDrag);
    // The drag passes through x 0.9 beyond the next point and y 1.4 above the top. The point stays
    // held, and the release at 0.8 still leaves x clamped to the neighbour at 0.6.
    dragTo (0.9f, 1.4f);
    dragTo (0.8f, 0.4f);
    release (0.8f, 0.4f);
    EXPECT_NEAR (read().points[1].x, 0.6f, 1e-6f);
    EXPECT_NEAR (read().points[1].y, 0.4f, 1e-4f);
    EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::noDrag);

    // the first point: x stays 0, y is clamped
    move (0, 0);
    press (0, 0);
    // Both the x movement and the drop below 0 are refused for the first point.
    dragTo (0.5f, -0.5f);
    EXPECT_EQ (read().points[0].x, 0.0f);
    EXPECT_EQ (read().points[0].y, 0.0f);
}

TEST_F (CurveEditorTest, CurvatureDragsMakeSegmentsSag)
{
    // one curve-area height down on a rising segment adds 1 (clamped);
    // half a height down on a falling one takes 0.5 away
    struct Case { float y0, y1, start, down, expected; };
    for (const auto& c : { Case { 0, 1, 0.5f, 1.0f, 1.0f }, Case { 1, 0, 0, 0.5f, -0.5f }, Case { 0, 1, 0, -0.25f, -0.25f } })
    {
        setCurve ({ { 0, c.y0 }, { 1, c.y1 } }, { c.start });
        // The mouse is put on the segment's handle, which sits at the middle x and handleHeight of
        // the rise for the starting curvature.
        const auto handle = editor.toPixels ({ 0.5f, c.y0 + (c.y1 - c.y0) * MSEGBaseEditor::handleHeight (c.start) });
        editor.mouseMove (event (handle));
        ASSERT_EQ (editor.getHoveredHandle(), 0);
        editor.mouseDown (event (handle, synthetic::leftButton));
        // The drag is measured in curve-area heights, so c.down = 1 is one full curve height. Its
        // sign on the curvature depends on whether the segment rises or falls: a rise with an
        // upward quarter gives -0.25.
        editor.mouseDrag (event (handle.translated (0, c.down * editor.curveAreaHeight()), synthetic::leftButton, true));
        editor.mouseUp (event (handle));
        EXPECT_NEAR (read().curves[0], c.expected, 1e-5f) << c.start << " moved " << c.down;
    }
}

TEST_F (CurveEditorTest, MarkersSnapToEachOther)
{
    setCurve ({ { 0, 0 }, { 1, 0 } }, { 0 }, 0.25f, 0.6f);
    editor.setGrid (1, 1);
    move (0.61f, 0.86f);
    ASSERT_EQ (editor.getHoveredMarker(), 1);
    const int layouts = editor.layouts;

    // The grab is 0.01 to the right of the marker at 0.6, so dragging the mouse to 0.45 puts the
    // phase at 0.44.
    press (0.61f, 0.86f);
    EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::markerDrag);
    dragTo (0.45f, 0.5f);
    // read() reports phases scaled to -1..1 as 2p - 1.
    EXPECT_NEAR (read().phases[1], 2.0f * 0.44f - 1.0f, 1e-4f) << "keeps the grab offset";
    // 0.27 minus the 0.01 offset is 0.26, within reach of the other marker at 0.25, so the phase
    // snaps there. Snapping a marker also lays the editor out again.
    dragTo (0.27f, 0.5f);
    release (0.27f, 0.5f);
    EXPECT_FLOAT_EQ (curve().getPhase (1), 0.25f);
    EXPECT_FLOAT_EQ (curve().getPhase (0), 0.25f);
    EXPECT_GT (editor.layouts, layouts);

    // brush modes still grab markers
    editor.setBrushMode (BrushMode::ramp);
    // Marker 0 is grabbed at 0.26, 0.01 right of its phase, so the drag to 0.8 ends at 0.79 and
    // the brush paints nothing.
    const auto before = read().points;
    move (0.26f, 0.96f);
    press (0.26f, 0.96f);
    dragTo (0.8f, 0.5f);
    release (0.8f, 0.5f);
    EXPECT_NEAR (curve().getPhase (0), 0.79f, 1e-4f);
    expectPoints (read().points, before);
}

TEST_F (CurveEditorTest, RightClicksDeleteStraightenOrOpenTheMenu)
{
    setCurve ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } }, { 0.7f, 0.3f });

    // The first point cannot be deleted, so a right click on it falls through to the menu.
    move (0, 0);
    rightClick (0, 0);
    EXPECT_EQ (dialogs.menusShown().size(), 1u) << "the first point opens the menu";
    EXPECT_EQ (read().points.size(), 3u);

    move (0.5f, 1);
    rightClick (0.5f, 1);
    expectPoints (read().points, { { 0, 0 }, { 1, 0 } });
    EXPECT_EQ (read().curves, std::vector<float> { 0.7f }) << "the joined segment keeps the left one's curvature";
    EXPECT_EQ (editor.getHoveredPoint(), -1);
    EXPECT_TRUE (editor.getMouseCursor() == Cursor::NormalCursor);
    EXPECT_EQ (dialogs.menusShown().size(), 1u) << "no menu after a delete";

    // the handle of the flat segment left
    move (0.5f, 0);
    ASSERT_EQ (editor.getHoveredHandle(), 0);
    // A right click on a handle straightens its segment to curvature 0, without a menu.
    rightClick (0.5f, 0);
    EXPECT_EQ (read().curves[0], 0.0f);
    EXPECT_EQ (dialogs.menusShown().size(), 1u);

    // a point hovered in point editing and then a brush chosen: the click is
    // not aimed at the point any more
    setCurve ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } }, { 0, 0 });
    move (0.5f, 1);
    // The point stays hovered from the move, but the brush change means the right click opens the
    // menu and deletes nothing.
    editor.setBrushMode (BrushMode::square);
    rightClick (0.5f, 1);
    EXPECT_EQ (read().points.size(), 3u);
    EXPECT_EQ (dialogs.menusShown().size(), 2u);
}

TEST_F (CurveEditorTest, DoubleClicksInsertSnappedPointsInsideTheirSegment)
{
    struct Case { int columns, rows; juce::Point<float> mouse; int index; float x, y; const char* why; };

    // on the rising line (0, 0), (0.245, 0.2), (1, 1)
    const Case cases[] = {
        { 8, 1, { 0.505f, 0.7f }, 2, 0.5f, 0.7f, "within 0.017 of a column line" },
        { 8, 1, { 0.56f, 0.7f }, 2, 0.56f, 0.7f, "between two lines" },
        { 8, 1, { 0.24f, 0.1f }, 1, 0.245f, 0.1f, "the line at 0.25 lies beyond the next point" },
        { 1, 1, { 1.008f, 0.5f }, 2, 1.0f, 0.5f, "right of the curve area: just before the last point" },
        { 1, 24, { 0.5f, 1.0257f }, 2, 0.5f, 1.0f, "above the top row" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        setCurve ({ { 0, 0 }, { 0.245f, 0.2f }, { 1, 1 } }, { 0.4f, 0.6f });
        editor.setGrid (c.columns, c.rows);
        doubleClick (c.mouse.x, c.mouse.y);

        const auto s = read();
        ASSERT_EQ (s.points.size(), 4u);
        EXPECT_NEAR (s.points[(size_t) c.index].x, c.x, 1e-5f);
        EXPECT_NEAR (s.points[(size_t) c.index].y, c.y, 1e-4f);
        EXPECT_EQ (editor.getHoveredPoint(), c.index);
        EXPECT_TRUE (editor.getMouseCursor() == Cursor::DraggingHandCursor);
        for (size_t i = 1; i < s.points.size(); ++i)
            EXPECT_LE (s.points[i - 1].x, s.points[i].x) << i;

        // the split segment's left part keeps its curvature
        EXPECT_FLOAT_EQ (s.curves[(size_t) c.index - 1], c.index == 1 ? 0.4f : 0.6f);
        EXPECT_EQ (s.curves[(size_t) c.index], 0.0f);
    }

    // the new point is hovered, so a press drags it at once
    setCurve ({ { 0, 0 }, { 1, 1 } }, { 0 });
    editor.setGrid (1, 1);
    doubleClick (0.4f, 0.4f);
    press (0.4f, 0.4f);
    dragTo (0.6f, 0.3f);
    EXPECT_NEAR (read().points[1].x, 0.6f, 1e-5f);

    // brushes do not insert
    editor.setBrushMode (BrushMode::pulse);
    const auto before = read().points.size();
    doubleClick (0.2f, 0.4f);
    EXPECT_EQ (read().points.size(), before);
}

// The curve runtime may replace every point between two mouse events; an
// edit through an index taken before that must not land on the new curve.
TEST_F (CurveEditorTest, EditsThroughStaleIndicesAreSkipped)
{
    const auto fourPoints = makeCurve ({ { 0, 0 }, { 0.3f, 0.5f }, { 0.6f, 0.2f }, { 1, 1 } }, { 0, 0, 0 });
    const auto threePoints = makeCurve ({ { 0, 0.1f }, { 0.5f, 0.9f }, { 1, 0.1f } }, { 0, 0 });
    const auto movedNeighbours = makeCurve ({ { 0, 0 }, { 0.1f, 0.5f }, { 0.2f, 0.2f }, { 1, 1 } }, { 0, 0, 0 });

    // One replacement changes the number of points, and the other keeps four points but moves the
    // neighbours. Either way the dragged index no longer stands for the grabbed point.
    for (const auto* replacement : { &threePoints, &movedNeighbours })
    {
        curve().setCurveData (fourPoints);
        move (0.6f, 0.2f);
        press (0.6f, 0.2f);
        ASSERT_EQ (editor.getDragMode(), MSEGBaseEditor::pointDrag);

        curve().setCurveData (*replacement);
        dragTo (0.5f, 0.5f);
        EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::noDrag) << "the drag ends";
        EXPECT_EQ (editor.getHoveredPoint(), -1);
        expectPoints (read().points, replacement->points);
        release (0.5f, 0.5f);
    }

    // a curvature drag ends the same way
    curve().setCurveData (fourPoints);
    move (0.15f, 0.25f);
    // The handle of segment 0 on the four point curve sits halfway between (0, 0) and (0.3, 0.5).
    ASSERT_EQ (editor.getHoveredHandle(), 0);
    press (0.15f, 0.25f);
    curve().setCurveData (threePoints);
    dragTo (0.15f, 0.0f);
    EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::noDrag);
    EXPECT_EQ (read().curves, threePoints.curves);
    release (0.15f, 0.0f);

    // a delete through an index beyond the middle points does nothing
    curve().setCurveData (fourPoints);
    move (0.6f, 0.2f);
    // After the swap to three points, index 2 is the last point, which cannot be deleted.
    ASSERT_EQ (editor.getHoveredPoint(), 2);
    curve().setCurveData (threePoints);
    editor.deleteHoveredPoint();
    expectPoints (read().points, threePoints.points);
}

// Before the first layout the editor has no area: the mouse maps to no
// curve position, and nothing may reach the curve as a NaN.
TEST_F (CurveEditorTest, AnEditorWithoutAreaLeavesTheCurveAlone)
{
    setCurve ({ { 0, 0 }, { 0.5f, 0.5f }, { 1, 1 } }, { 0, 0 });
    const auto before = read().points;
    editor.setSize (0, 0);

    // Both free editing and a brush get the full sequence of mouse events on the sizeless editor.
    for (const int brush : { BrushMode::free, BrushMode::square })
    {
        editor.setBrushMode (brush);
        editor.mouseMove (event ({ 3, 3 }));
        editor.mouseDoubleClick (event ({ 3, 3 }, synthetic::leftButton));
        editor.mouseDown (event ({ 3, 3 }, synthetic::leftButton));
        editor.mouseDrag (event ({ 4, 4 }, synthetic::leftButton, true));
        editor.mouseUp (event ({ 4, 4 }));
    }
    expectPoints (read().points, before);
}

} // namespace

/*
 * Tests the curve editor's brush strokes, its evaluate report and its curve menu. It checks that a
 * stroke replaces a grid column and joins the old curve on both sides, and that the menu's items
 * come in a fixed order. It also covers copy and paste through the process-wide clipboard, the
 * shape presets and sines, mirror and repeat, random brush layouts, adding a point from a right
 * click, a menu answered after its editor was destroyed, and damaged preset or clipboard data. The
 * tests drive the editor through the fixture's press, dragTo, release, rightClick, setCurve and
 * read helpers, and through a dialogs object that records shown menus and picks their items.
 */
#include "CurveEditorFixture.h"
#include "curveeditor/CurveClipboard.h"
#include "support/MenuText.h"
#include <nlohmann/json.hpp>
#include <cstring>
#include <memory>

namespace BrushMode = brlg::BrushMode;
using brlg::CurveClipboard;
using brlg::MSEGBaseEditor;
using brlg::MSEGCurve;
using brlg::MSEGPoint;
using Ids = brlg::MSEGBaseEditor::MenuIds;

namespace
{

// One press of a brush in the middle of a column, on an 8-column grid
// without row snapping.
class CurveBrushTest : public CurveEditorTest
{
protected:
    // The columns are 0.125 wide, so column 2 spans 0.25 to 0.375.
    CurveBrushTest() { editor.setGrid (8, 1); }

    void paint (int brush, int column, float y)
    {
        editor.setBrushMode (brush);
        // This is the centre of the column in normalised x: column 2 of 8 gives 2.5 / 8 = 0.3125.
        const float x = ((float) column + 0.5f) / (float) editor.getGridX();
        press (x, y);
        EXPECT_EQ (editor.getDragMode(), MSEGBaseEditor::noDrag) << "a stroke is no drag";
        release (x, y);
    }
};

TEST_F (CurveBrushTest, EachBrushReplacesItsColumnAndJoinsBothSides)
{
    const std::vector<MSEGPoint> rising { { 0, 0 }, { 1, 1 } }, flat { { 0, 0 }, { 1, 0 } };

    struct Case { const char* name; int brush; std::vector<MSEGPoint> curve; int column; float y; std::vector<MSEGPoint> expected; };
    // In the first case the rising line is worth 0.25 and 0.375 at column 2's edges; the column
    // becomes flat at 0.75, with vertical edges joining the old line on both sides.
    const Case cases[] = {
        { "square in column 2", BrushMode::square, rising, 2, 0.75f,
          { { 0, 0 }, { 0.25f, 0.25f }, { 0.25f, 0.75f }, { 0.375f, 0.75f }, { 0.375f, 0.375f }, { 1, 1 } } },
        { "square in column 0: replaces the first point", BrushMode::square, rising, 0, 0.75f,
          { { 0, 0.75f }, { 0.125f, 0.75f }, { 0.125f, 0.125f }, { 1, 1 } } },
        { "square in column 7: replaces the last point", BrushMode::square, rising, 7, 0.75f,
          { { 0, 0 }, { 0.875f, 0.875f }, { 0.875f, 0.75f }, { 1, 0.75f } } },
        { "pulse: one of the two points at the right edge goes", BrushMode::pulse, flat, 0, 0.5f,
          { { 0, 0.5f }, { 0.0625f, 0.5f }, { 0.0625f, 0 }, { 0.125f, 0 }, { 1, 0 } } },
        { "saw tooth", BrushMode::sawTooth, flat, 2, 0.5f,
          { { 0, 0 }, { 0.25f, 0 }, { 0.25f, 0.5f }, { 0.375f, 0 }, { 1, 0 } } },
        { "ramp", BrushMode::ramp, flat, 2, 0.5f,
          { { 0, 0 }, { 0.25f, 0 }, { 0.375f, 0.5f }, { 0.375f, 0 }, { 1, 0 } } },
        { "triangular", BrushMode::triangular, flat, 2, 0.5f,
          { { 0, 0 }, { 0.25f, 0 }, { 0.3125f, 0.5f }, { 0.375f, 0 }, { 1, 0 } } },
        { "an unknown code paints a square", 99, flat, 2, 0.5f,
          { { 0, 0 }, { 0.25f, 0 }, { 0.25f, 0.5f }, { 0.375f, 0.5f }, { 0.375f, 0 }, { 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurve (c.curve, { 0 });
        paint (c.brush, c.column, c.y);

        const auto s = read();
        expectPoints (s.points, c.expected);
        // There must be at least one curvature per segment, and after a stroke every segment must
        // be straight.
        ASSERT_GE (s.curves.size(), s.points.size() - 1);
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            EXPECT_EQ (s.curves[i], 0.0f) << "segment " << i;
    }
}

TEST_F (CurveBrushTest, JoinsKeepTheBendOfTheSegmentsTheyCut)
{
    // a rising line bent by 0.5, squared in column 2: the segment into the
    // column keeps a quarter of the bend (it covers the first quarter of the
    // old segment), the one out of it the rest
    setCurve ({ { 0, 0 }, { 1, 1 } }, { 0.5f });
    paint (BrushMode::square, 2, 0.75f);

    const auto s = read();
    ASSERT_EQ (s.points.size(), 6u);
    // The join points lie on the bent old curve, at a quarter and at three eighths of the way
    // along it.
    EXPECT_NEAR (s.points[1].y, MSEGCurve::shape (0.25f, 0.5f), 1e-6f);
    EXPECT_NEAR (s.points[4].y, MSEGCurve::shape (0.375f, 0.5f), 1e-5f);
    // Each cut segment keeps the bend in proportion to its share: 0.5 x 0.25 = 0.125 going into
    // the column, 0.5 x 0.625 = 0.3125 coming out of it.
    EXPECT_NEAR (s.curves[0], 0.5f * 0.25f, 1e-6f);
    EXPECT_NEAR (s.curves[4], 0.5f * (1.0f - 0.375f), 1e-5f);
    EXPECT_EQ (s.curves[1], 0.0f);
    EXPECT_EQ (s.curves[2], 0.0f);

    // behind a vertical edge at the column's right edge the value after it counts
    setCurve ({ { 0, 0 }, { 0.375f, 0 }, { 0.375f, 1 }, { 1, 1 } }, { 0, 0, 0 });
    paint (BrushMode::square, 2, 0.5f);
    // The old vertical edge at 0.375 supplies the right join: its upper point (0.375, 1) stays,
    // its lower one goes, and no new join point is added.
    expectPoints (read().points, { { 0, 0 }, { 0.25f, 0 }, { 0.25f, 0.5f }, { 0.375f, 0.5f }, { 0.375f, 1 }, { 1, 1 } });
}

TEST_F (CurveBrushTest, ASingleColumnGridReplacesTheWholeCurve)
{
    // With one column the stroke covers 0 to 1, so nothing of the old curve is left.
    editor.setGrid (1, 1);
    setCurve ({ { 0, 0 }, { 0.3f, 1 }, { 0.6f, 0.2f }, { 1, 1 } }, { 0.2f, 0.3f, 0.4f });
    paint (BrushMode::sawTooth, 0, 0.6f);
    // The saw tooth starts at the pressed y and falls to 0 at the column's end.
    expectPoints (read().points, { { 0, 0.6f }, { 1, 0 } });
}

TEST_F (CurveBrushTest, TheFirstPointStaysAtZeroWhenItsTwinSurvives)
{
    // Of two nearly equal points the duplicate removal keeps the later one;
    // the curve must still start at x = 0.
    setCurve ({ { 0, 0.5f }, { 0.0005f, 0.5005f }, { 1, 0.5f } }, { 0, 0 });
    // Column 4 spans 0.5 to 0.625, far from the twin points at the start of the curve.
    paint (BrushMode::square, 4, 0.9f);
    const auto s = read();
    EXPECT_EQ (s.points.front().x, 0.0f);
    EXPECT_EQ (s.points.back().x, 1.0f);
}

TEST_F (CurveBrushTest, ATriangleStrokeDrawsOneLineAcrossColumns)
{
    setCurve ({ { 0, 0 }, { 1, 0 } }, { 0 });
    editor.setBrushMode (BrushMode::triangle);

    // press in column 3 at 0.2, then one drag event in column 4 at 0.8
    press (0.4375f, 0.2f);
    dragTo (0.55f, 0.8f);
    // Column 3 holds the pressed value; column 4 rises from it to the dragged value at its right
    // edge.
    expectPoints (read().points, { { 0, 0 }, { 0.375f, 0 }, { 0.375f, 0.2f }, { 0.5f, 0.2f },
                                   { 0.625f, 0.8f }, { 0.625f, 0 }, { 1, 0 } });
    // The hovered cell follows the drag into column 4.
    EXPECT_EQ (editor.getHoveredCell(), 4);

    // back left into column 3 at 0.5: from the mouse to where column 4 starts
    dragTo (0.45f, 0.5f);
    release (0.45f, 0.5f);
    // Only column 3's start takes the new value; column 4 is kept.
    expectPoints (read().points, { { 0, 0 }, { 0.375f, 0 }, { 0.375f, 0.5f }, { 0.5f, 0.2f },
                                   { 0.625f, 0.8f }, { 0.625f, 0 }, { 1, 0 } });

    // a new press starts a new line
    press (0.8f, 0.3f);
    release (0.8f, 0.3f);
    float curvature, t;
    // 0.76 lies in column 6 (0.75 to 0.875), which the new press painted at 0.3; 0.5625 is midway
    // along column 4's rise from 0.2 to 0.8.
    EXPECT_NEAR (editor.evaluate (0.76f, curvature, t), 0.3f, 1e-5f);
    EXPECT_NEAR (editor.evaluate (0.5625f, curvature, t), 0.5f, 1e-5f) << "earlier columns stay";
}

TEST_F (CurveBrushTest, EvaluateReportsTheSegmentItReads)
{
    setCurve ({ { 0, 0 }, { 0.5f, 1 }, { 0.5f, 0.2f }, { 1, 0 } }, { 0.6f, 0, 0.0005f });
    struct Case { float x, value, curvature, t; };
    const Case cases[] = {
        { 0.25f, MSEGCurve::shape (0.5f, 0.6f), 0.6f, 0.5f },
        { 0.5f, 1.0f, 0.6f, 1.0f },                 // the shared end belongs to the first segment
        { 0.75f, 0.1f, 0.0f, 0.5f },                // below 0.001 counts as straight
        { -3.0f, 0.0f, 0.6f, 0.0f },                // clamped to 0..1
        { 7.0f, 0.0f, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        // Starting at -9 shows whether evaluate wrote both outputs.
        float curvature = -9, t = -9;
        EXPECT_NEAR (editor.evaluate (c.x, curvature, t), c.value, 1e-6f) << c.x;
        EXPECT_NEAR (curvature, c.curvature, 1e-6f) << c.x;
        EXPECT_NEAR (t, c.t, 1e-6f) << c.x;
    }

    // a vertical edge: its first point, straight, at t 0
    setCurve ({ { 0, 0.3f }, { 0, 0.9f }, { 1, 0.9f } }, { 0.8f, 0 });
    float curvature = -9, t = -9;
    // At x = 0 evaluate returns the lower point of the vertical edge, 0.3, not 0.9.
    EXPECT_FLOAT_EQ (editor.evaluate (0.0f, curvature, t), 0.3f);
    EXPECT_EQ (curvature, 0.0f);
    EXPECT_EQ (t, 0.0f);
}

//==============================================================================
TEST_F (CurveEditorTest, TheCurveMenuListsItsItemsInOrder)
{
    // The paste item is marked off while the process-wide clipboard is empty, so the expected text
    // depends on what earlier tests in the same process copied.
    const std::string paste = CurveClipboard::getInstance().isEmpty ? "3100 Paste Curve (off)" : "3100 Paste Curve";
    const std::string rest = "Basic Curves [100 Triangle | 210 Sine 8 | 220 Sine 16 | 300 Square | 400 Saw Up | 500 Saw Down]"
                             " | --- | 3000 Copy Curve | " + paste + " | --- | 4000 Mirror X | 4100 Mirror Y"
                             " | Repeat [4502 2x | 4503 3x | 4504 4x | 4505 5x | 4506 6x | 4507 7x | 4508 8x]"
                             " | --- | 5000 Brush Random";

    EXPECT_EQ (describeMenu (editor.buildCurveMenu()), "50 Add Point (Double Click) | --- | " + rest);
    editor.setBrushMode (BrushMode::pulse);
    // With a brush set, the add-point item and the separator after it are left out.
    EXPECT_EQ (describeMenu (editor.buildCurveMenu()), rest) << "no point to add with a brush";
}

TEST_F (CurveEditorTest, CopyInOneEditorPastesIntoAnyOther)
{
    // every test program runs this in a fresh process under ctest
    if (CurveClipboard::getInstance().isEmpty)
    {
        EXPECT_NE (describeMenu (editor.buildCurveMenu()).find ("3100 Paste Curve (off)"), std::string::npos)
            << "nothing copied yet in this process";
    }

    // A second editor on another curve model of the same processor.
    auto& secondModel = processor.curveModels[1];
    CountingCurveEditor second { processor, host, processor.parameters, "2", secondModel };
    second.setSize (300, 100);
    secondModel.setBrushMode (BrushMode::ramp);

    // The last two arguments are the phases that are checked on the second model after the paste.
    setCurve ({ { 0, 0.1f }, { 0.4f, 0.9f }, { 1, 0.3f } }, { 0.25f, -0.5f }, 0.2f, 0.65f);
    const auto copied = read();
    // Copying must not change the copied curve.
    editor.handleCurveMenuResult (Ids::copyCurve);
    EXPECT_FALSE (CurveClipboard::getInstance().isEmpty);
    expectPoints (read().points, copied.points);
    EXPECT_EQ (describeMenu (second.buildCurveMenu()).find ("(off)"), std::string::npos) << "paste is on everywhere";

    // a later change in the first editor does not reach the clipboard
    editor.handleCurveMenuResult (Ids::mirrorY);
    second.handleCurveMenuResult (Ids::pasteCurve);

    const auto pasted = read (secondModel);
    expectPoints (pasted.points, copied.points);
    EXPECT_EQ (pasted.curves, copied.curves);
    EXPECT_FLOAT_EQ (secondModel.getPhase (0), 0.2f);
    EXPECT_FLOAT_EQ (secondModel.getPhase (1), 0.65f);
    EXPECT_EQ (secondModel.getBrushMode(), BrushMode::ramp) << "the brush is the curve's own";
    // The second editor is expected to lay out exactly once, for the paste.
    EXPECT_EQ (second.layouts, 1) << "the markers move to the pasted phases";
}

TEST_F (CurveEditorTest, ShapesAndSinesReplaceTheCurveAndItsPhases)
{
    struct Case { int id; std::vector<MSEGPoint> points; };
    const Case shapes[] = {
        { Ids::triangle, { { 0, 0 }, { 0.5f, 1 }, { 1, 0 } } },
        { Ids::square, { { 0, 1 }, { 0.5f, 1 }, { 0.5f, 0 }, { 1, 0 } } },
        { Ids::sawUp, { { 0, 0 }, { 1, 1 } } },
        { Ids::sawDown, { { 0, 1 }, { 1, 0 } } },
        { Ids::sine8, MSEGCurve::makeSine (1).points },
        { Ids::sine16, MSEGCurve::makeSine (2).points },
    };

    // A brush is set first so the test can check that each preset keeps it.
    curve().setBrushMode (BrushMode::pulse);

    for (const auto& c : shapes)
    {
        SCOPED_TRACE (c.id);
        // Bent segments and non-zero phases, so every preset has to reset them.
        setCurve ({ { 0, 0.5f }, { 0.7f, 0.1f }, { 1, 0.5f } }, { 0.9f, 0.9f }, 0.3f, 0.8f);
        const int layouts = editor.layouts;
        editor.handleCurveMenuResult (c.id);

        const auto s = read();
        expectPoints (s.points, c.points);
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            EXPECT_EQ (s.curves[i], c.id == Ids::sine8 || c.id == Ids::sine16 ? MSEGCurve::makeSine (c.id == Ids::sine8 ? 1 : 2).curves[i] : 0.0f);
        EXPECT_EQ (s.phases[0], -1.0f) << "left phase 0";
        EXPECT_EQ (s.phases[1], -1.0f) << "right phase 0";
        EXPECT_EQ (editor.layouts, layouts + 1);
        EXPECT_EQ (curve().getBrushMode(), BrushMode::pulse);
    }
}

TEST_F (CurveEditorTest, TransformsWorkOnTheCurrentCurve)
{
    // repeat n: n triangles side by side, each keeping its peak, its ends
    // doubled where one copy meets the next
    const float half = 0.5f, third = 1.0f / 3.0f;
    const std::vector<std::pair<int, std::vector<MSEGPoint>>> repeats {
        { 2, { { 0, 0 }, { half / 2, 1 }, { half, 0 }, { half, 0 }, { half * 1.5f, 1 }, { 1, 0 } } },
        { 3, { { 0, 0 }, { third / 2, 1 }, { third, 0 }, { third, 0 }, { third * 1.5f, 1 }, { 2 * third, 0 },
               { 2 * third, 0 }, { third * 2.5f, 1 }, { 1, 0 } } },
    };
    for (const auto& [times, points] : repeats)
    {
        SCOPED_TRACE (times);
        // The curve is reset to the triangle before each repeat, so repeats never stack.
        editor.handleCurveMenuResult (Ids::triangle);
        // The repeat ids are repeatBase plus the count, 4502 to 4508 in the menu.
        editor.handleCurveMenuResult (Ids::repeatBase + times);
        expectPoints (read().points, points);
    }

    setCurve ({ { 0, 0 }, { 0.3f, 1 }, { 1, 1 } }, { 0.5f, -0.2f });
    editor.handleCurveMenuResult (Ids::mirrorX);
    // Mirror X maps x to 1 - x and reverses the order, so (0.3, 1) becomes (0.7, 1); the
    // curvatures reverse order and change sign, so {0.5, -0.2} becomes {0.2, -0.5}.
    expectPoints (read().points, { { 0, 1 }, { 0.7f, 1 }, { 1, 0 } });
    EXPECT_EQ (read().curves, (std::vector<float> { 0.2f, -0.5f }));

    editor.handleCurveMenuResult (Ids::mirrorY);
    // Mirror Y maps each y to 1 - y.
    expectPoints (read().points, { { 0, 0 }, { 0.7f, 0 }, { 1, 1 } });

    // dismissing the menu, or an id it does not hold, changes nothing
    const int dirty = editor.dirty;
    // 0 stands for a dismissed menu; 4501 and 4509 lie just outside the repeat ids; 77 matches no
    // item.
    for (const int id : { 0, 4501, 4509, 77 })
        editor.handleCurveMenuResult (id);
    expectPoints (read().points, { { 0, 0 }, { 0.7f, 0 }, { 1, 1 } });
    EXPECT_EQ (editor.dirty, dirty);
}

TEST_F (CurveEditorTest, BrushRandomLaysOutTheCurrentBrushOnTheGrid)
{
    // 4 columns of 0.25, and 2 row steps, so the rows are at 0, 0.5 and 1.
    editor.setGrid (4, 2);

    editor.setBrushMode (BrushMode::pulse);
    editor.handleCurveMenuResult (Ids::brushRandom);
    auto s = read();
    // Four points for each column's pulse, across four columns.
    ASSERT_EQ (s.points.size(), 16u) << "a random pulse per column";
    for (size_t cell = 0; cell < 4; ++cell)
    {
        // In each column the pulse holds one level over its first two points, then drops to 0.
        const auto* p = &s.points[cell * 4];
        EXPECT_FLOAT_EQ (p[0].x, 0.25f * (float) cell);
        EXPECT_EQ (p[0].y, p[1].y);
        EXPECT_EQ (p[2].y, 0.0f);
        EXPECT_TRUE (p[0].y == 0.0f || p[0].y == 0.5f || p[0].y == 1.0f) << "one of the grid's rows";
    }

    editor.setBrushMode (BrushMode::free);
    editor.handleCurveMenuResult (Ids::brushRandom);
    s = read();
    // The free brush puts one point on each column line, from 0 to 1 in quarters.
    ASSERT_EQ (s.points.size(), 5u) << "a point on every column line";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (s.points[i].x, 0.25f * (float) i);
}

TEST_F (CurveEditorTest, AddPointFromTheMenuInsertsWhereTheRightClickWas)
{
    setCurve ({ { 0, 0 }, { 1, 0 } }, { 0 });
    editor.setGrid (1, 1);
    // On a 1 x 1 grid the inserted point is expected exactly where the click was.
    rightClick (0.4f, 0.6f);
    ASSERT_EQ (dialogs.menusShown().size(), 1u);
    // Picks the add-point item in the first recorded menu.
    dialogs.chooseInMenu (0, Ids::addPoint);
    expectPoints (read().points, { { 0, 0 }, { 0.4f, 0.6f }, { 1, 0 } });
    // The new point becomes the hovered point.
    EXPECT_EQ (editor.getHoveredPoint(), 1);

    // the menu's target is the editor, and it opens at the mouse
    const auto options = dialogs.menusShown()[0].options;
    EXPECT_EQ (options.getTargetComponent(), &editor);
    // The target area starts at the click's screen position, rounded to whole pixels.
    EXPECT_EQ (options.getTargetScreenArea().getPosition(), editor.localPointToGlobal (at (0.4f, 0.6f)).roundToInt());
}

TEST_F (CurveEditorTest, AMenuAnsweredAfterTheEditorClosedDoesNothing)
{
    // This separate editor opens a menu with a right click at its centre and is destroyed before
    // the menu is answered.
    auto other = std::make_unique<CountingCurveEditor> (processor, host, processor.parameters, "1", processor.curveModels[0]);
    other->setSize (500, 200);
    other->mouseDown (synthetic::mouseEvent (*other, { 250, 100 }, { 250, 100 },
                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    ASSERT_EQ (dialogs.menusShown().size(), 1u);
    other.reset();

    const auto before = read();
    // Had the editor still been alive, choosing square would have replaced the curve.
    dialogs.chooseInMenu (0, Ids::square);
    expectPoints (read().points, before.points);
}

TEST_F (CurveEditorTest, DamagedShapesOrClipboardLeaveTheCurveAsItWas)
{
    setCurve ({ { 0, 0.2f }, { 0.6f, 0.7f }, { 1, 0.4f } }, { 0.3f, -0.3f }, 0.1f, 0.4f);
    const auto before = read();

    auto expectUnchanged = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        const auto now = read();
        expectPoints (now.points, before.points);
        EXPECT_EQ (now.curves, before.curves);
        EXPECT_EQ (now.phases[0], before.phases[0]);
        EXPECT_EQ (now.phases[1], before.phases[1]);
    };

    // stand-ins for the shape presets: missing, not JSON, not a valid curve
    const char* text = nullptr;
    // The preset lookup is replaced by one that returns the current text and its length, 0 for
    // null.
    editor.shapes = [&text] (const char*, int& size) -> const char*
    {
        size = text != nullptr ? (int) std::strlen (text) : 0;
        return text;
    };

    const int layouts = editor.layouts;
    // The damaged texts are: none at all, cut-off JSON, a single point, a string as y, and x
    // values out of order (0.7, then 0.3).
    const char* damaged[] = {
        nullptr,
        "{\"points\":[{\"x\":0.0,",
        "{\"curves\":[{\"curve\":0.0}],\"points\":[{\"x\":0.0,\"y\":0.0}]}",
        "{\"curves\":[{\"curve\":0.0}],\"points\":[{\"x\":0.0,\"y\":0.0},{\"x\":1.0,\"y\":\"high\"}]}",
        "{\"curves\":[{\"curve\":0.0},{\"curve\":0.0}],\"points\":[{\"x\":0.0,\"y\":0.0},{\"x\":0.7,\"y\":1.0},{\"x\":0.3,\"y\":0.0}]}",
    };
    for (const char* d : damaged)
    {
        text = d;
        for (const int id : { Ids::triangle, Ids::square, Ids::sawUp, Ids::sawDown })
            EXPECT_NO_THROW (editor.handleCurveMenuResult (id));
        expectUnchanged (d == nullptr ? "missing" : d);
    }
    // No layout happened for any failed preset.
    EXPECT_EQ (editor.layouts, layouts);

    auto& clipboard = CurveClipboard::getInstance();
    // The damaged copies are: null JSON, points that are not an array, no curvatures for the one
    // segment, and an x past 1.
    for (const auto& damagedCopy : { nlohmann::json(), nlohmann::json::parse (R"({"points": 3})"),
                                     nlohmann::json::parse (R"({"curves":[],"points":[{"x":0,"y":0},{"x":1,"y":1}]})"),
                                     nlohmann::json::parse (R"({"curves":[{"curve":0}],"points":[{"x":0,"y":0},{"x":1.5,"y":1}]})") })
    {
        clipboard.curveJson = damagedCopy;
        // isEmpty is cleared by hand so that paste reads the damaged copy.
        clipboard.isEmpty = false;
        EXPECT_NO_THROW (editor.handleCurveMenuResult (Ids::pasteCurve));
        expectUnchanged (damagedCopy.dump().c_str());
    }

    // and through the menu, as a user would reach it
    rightClick (0.5f, 0.5f);
    // The same paste, reached through the right-click menu.
    EXPECT_NO_THROW (dialogs.chooseInMenu (0, Ids::pasteCurve));
    expectUnchanged ("pasted through the menu");
}

} // namespace

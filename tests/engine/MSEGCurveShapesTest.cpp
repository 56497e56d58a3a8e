/*
 * Checks the operations that make and reshape an MSEGCurve: the sine preset, repeat, the two
 * mirrors, and randomise with each brush layout. Most tests read getValueAt on a fixed grid of x
 * and compare it with a reference curve, skipping the few x where a vertical edge makes the value
 * jump. The randomise tests loop many times because the drawn values change on every call. They
 * therefore check only the layout: point x positions, which points repeat or zero a value, and the
 * bends. Reference curves are built through makeCurve, points first, then one bend per segment.
 */
#include "support/MakeCurve.h"
#include "engine/MSEGCurve.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>

using brlg::MSEGCurve;
using brlg::MSEGPoint;
namespace BrushMode = brlg::BrushMode;

namespace
{
    // a bent, uneven curve on which every transformation shows
    MSEGCurve bentCurve()
    {
        // Five points and four bends. The two points at x 0.6 form a vertical edge, so mirrors and
        // repeats must also carry a jump. The mixed bend signs expose any bend that is dropped,
        // reversed or negated by mistake.
        return makeCurve ({ { 0, 0.1f }, { 0.2f, 0.9f }, { 0.6f, 0.3f }, { 0.6f, 0.7f }, { 1, 0.4f } },
                          { 0.5f, -0.8f, 0.0f, 0.3f });
    }

    // The comparison is exact: a randomised value must equal one of the i / gridY values bit for
    // bit. For gridY 4 only 0, 0.25, 0.5, 0.75 and 1 pass; i runs up to gridY, so both 0 and 1
    // count.
    bool onGrid (float y, int gridY)
    {
        for (int i = 0; i <= gridY; ++i)
            if (y == (float) i / (float) gridY)
                return true;
        return false;
    }
}

TEST (MSEGCurveShapes, SineHasItsPointsAndBends)
{
    const auto sine = MSEGCurve::makeSine (1);
    // makeSine (1) gives nine points and eight bends. The bend pattern repeats after four
    // segments, once per half cycle, and the falling half uses the same values as the rising one.
    ASSERT_EQ (sine.points.size(), 9u);
    EXPECT_EQ (sine.curves, (std::vector<float> { -0.03f, -0.19090909f, 0.19090909f, 0.03f,
                                                  -0.03f, -0.19090909f, 0.19090909f, 0.03f }));
    // Only the even points are pinned: the ends and the zero crossing at 0.5, and the peak and
    // trough at x 0.25 and 0.75. y is compared with a tolerance because it comes from a sine.
    const std::pair<size_t, MSEGPoint> marks[] = { { 0, { 0, 0.5f } }, { 2, { 0.25f, 1 } }, { 4, { 0.5f, 0.5f } },
                                                   { 6, { 0.75f, 0 } }, { 8, { 1, 0.5f } } };
    for (const auto& [i, p] : marks)
    {
        EXPECT_EQ (sine.points[i].x, p.x) << "point " << i;
        EXPECT_NEAR (sine.points[i].y, p.y, 1.0e-6f) << "point " << i;
    }
    EXPECT_EQ (sine.phaseLeft, 0.0f);
    EXPECT_EQ (sine.brushMode, BrushMode::free);

    // the bends pull the chords onto the sine: between the points the curve
    // stays close to it
    for (int j = 0; j <= 200; ++j)
    {
        const float x = (float) j / 200.0f;
        // 201 samples across the cycle. A wrong bend sign or value would leave the chord well over
        // 0.02 away from 0.5 + 0.5 sin (2 pi x) between the pinned points.
        EXPECT_NEAR (sine.getValueAt (x), 0.5 + 0.5 * std::sin (2.0 * 3.141592653589793 * x), 0.02) << "x " << x;
    }

    const auto sine16 = MSEGCurve::makeSine (2);
    // makeSine (2) doubles the segments to 16 with its own bend value, and point 4 still reaches
    // the peak of 1.
    ASSERT_EQ (sine16.points.size(), 17u);
    ASSERT_EQ (sine16.curves.size(), 16u);
    EXPECT_EQ (sine16.curves[3], -0.19818182f);
    EXPECT_EQ (sine16.curves[11], -0.19818182f);
    EXPECT_NEAR (sine16.points[4].y, 1.0f, 1.0e-6f);
}

TEST (MSEGCurveShapes, RepeatSqueezesCopiesIntoOneCycle)
{
    MSEGCurve c;
    // The default curve is the straight rise from (0, 0) to (1, 1). Two copies meet at x 0.5,
    // where the end of one and the start of the next share x and form a vertical drop.
    c.repeat (2);
    ASSERT_EQ (c.points.size(), 4u);
    // each copy keeps the full rise: a sharp saw at twice the rate
    const MSEGPoint expected[] = { { 0, 0 }, { 0.5f, 1 }, { 0.5f, 0 }, { 1, 1 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (c.points[i].x, expected[i].x);
        EXPECT_EQ (c.points[i].y, expected[i].y);
    }
    EXPECT_EQ (c.curves, (std::vector<float> { 0, 0, 0 }));

    // every copy keeps the original's shape, bends included
    const auto original = bentCurve();
    for (const int count : { 1, 3, 8 })
    {
        auto repeated = original;
        repeated.repeat (count);
        // Each copy keeps every point, join points included, so the count is the original's count
        // times count, with one bend per segment.
        ASSERT_EQ (repeated.points.size(), original.points.size() * (size_t) count);
        ASSERT_EQ (repeated.curves.size(), repeated.points.size() - 1);
        for (int j = 1; j < 100; ++j)
        {
            const float x = (float) j / 100.0f;
            // Position inside the copy: for x 0.37 and count 3, 1.11 - 1 = 0.11, which is read on
            // the original at 0.11.
            const float copyX = x * (float) count - std::floor (x * (float) count);
            // Near a copy boundary the value jumps from the original's end to its start, so those
            // x are skipped instead of being compared across the edge.
            if (copyX < 0.01f || copyX > 0.99f)
                continue; // the vertical joins between copies
            EXPECT_NEAR (repeated.getValueAt (x), original.getValueAt (copyX), 1.0e-4f) << "count " << count << " x " << x;
        }
    }
}

TEST (MSEGCurveShapes, MirrorsReverseTimeOrValueExactly)
{
    auto c = makeCurve ({ { 0, 0 }, { 0.3f, 1 }, { 1, 1 } }, { 0.5f, -0.2f });
    // mirrorX maps each x to 1 - x and reverses the point order. The bends are reversed and
    // negated, so {0.5, -0.2} becomes {0.2, -0.5} and each segment keeps its shape seen backwards.
    c.mirrorX();
    ASSERT_EQ (c.points.size(), 3u);
    EXPECT_EQ (c.points[0].x, 0.0f);
    EXPECT_EQ (c.points[0].y, 1.0f);
    EXPECT_FLOAT_EQ (c.points[1].x, 0.7f);
    EXPECT_EQ (c.points[1].y, 1.0f);
    EXPECT_EQ (c.points[2].x, 1.0f);
    EXPECT_EQ (c.points[2].y, 0.0f);
    EXPECT_EQ (c.curves, (std::vector<float> { 0.2f, -0.5f }));

    const auto original = bentCurve();
    auto inTime = original;
    inTime.mirrorX();
    auto inValue = original;
    inValue.mirrorY();
    for (int j = 0; j <= 100; ++j)
    {
        const float x = (float) j / 100.0f;
        // bentCurve's edge at x 0.6 moves to 1 - 0.6 = 0.4 after the mirror, and the two curves
        // disagree there by the size of the jump.
        if (std::abs (x - 0.4f) < 0.02f)
            continue; // the vertical edge lands on x 0.4 after the mirror
        EXPECT_NEAR (inTime.getValueAt (x), original.getValueAt (1.0f - x), 1.0e-5f) << "x " << x;
        EXPECT_NEAR (inValue.getValueAt (x), 1.0f - original.getValueAt (x), 1.0e-5f) << "x " << x;
    }
    // mirrorY flips y to 1 - y but leaves the bends as they are. Each rise becomes a fall of the
    // same size, and the same bend then mirrors its shape.
    EXPECT_EQ (inValue.curves, original.curves);
}

TEST (MSEGCurveShapes, RandomLayoutPerBrush)
{
    // y: 'r' a grid value, '0' zero, 'p' the cell's value again
    struct Case { int brush, gridX; std::vector<float> xs; const char* ys; };
    // Expected x positions for each brush at its column count. For square and pulse, a repeated x
    // marks a vertical edge between two points.
    const Case cases[] = {
        { BrushMode::free, 4, { 0, 0.25f, 0.5f, 0.75f, 1 }, "rrrrr" },
        { BrushMode::triangle, 2, { 0, 0.5f, 1 }, "rrr" },
        { BrushMode::square, 4, { 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1 }, "rprprprp" },
        { BrushMode::pulse, 2, { 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1 }, "rp00rp00" },
        { BrushMode::sawTooth, 2, { 0, 0.5f, 0.5f, 1 }, "r0r0" },
        { BrushMode::ramp, 2, { 0, 0.5f, 0.5f, 1 }, "0r0r" },
        { BrushMode::triangular, 2, { 0, 0.25f, 0.5f, 0.75f, 1 }, "0r0r0" },
    };
    const int gridY = 2;

    for (const auto& k : cases)
    {
        // Twenty runs per brush, since values are drawn afresh on each call and only a layout that
        // holds every time passes.
        for (int run = 0; run < 20; ++run)
        {
            MSEGCurve c;
            // Values that randomise must not touch; the checks at the end of the loop show they
            // survive.
            c.brushMode = 60;
            c.phaseLeft = 0.3f;
            c.randomise (k.brush, k.gridX, gridY, false);

            ASSERT_EQ (c.points.size(), k.xs.size()) << "brush " << k.brush;
            ASSERT_EQ (c.curves.size(), c.points.size() - 1) << "brush " << k.brush;
            for (size_t i = 0; i < k.xs.size(); ++i)
            {
                const auto y = c.points[i].y;
                EXPECT_EQ (c.points[i].x, k.xs[i]) << "brush " << k.brush << " point " << i;
                switch (k.ys[i])
                {
                    case '0': EXPECT_EQ (y, 0.0f) << "brush " << k.brush << " point " << i; break;
                    // 'p' compares a point with the one before it, so it never comes first in a
                    // pattern.
                    case 'p': EXPECT_EQ (y, c.points[i - 1].y) << "brush " << k.brush << " point " << i; break;
                    default: EXPECT_TRUE (onGrid (y, gridY)) << "brush " << k.brush << " point " << i << " y " << y; break;
                }
            }
            // Every random layout is made of straight segments.
            for (const auto bend : c.curves)
                EXPECT_EQ (bend, 0.0f);
            EXPECT_EQ (c.brushMode, 60);
            EXPECT_EQ (c.phaseLeft, 0.3f);
        }
    }
}

TEST (MSEGCurveShapes, RandomGridCoversTheCycleForEveryColumnCount)
{
    // Column counts 1 to 32. Square gives two points per column, the first at 0 and the last
    // exactly at 1, and x never decreases.
    for (int gridX = 1; gridX <= 32; ++gridX)
    {
        MSEGCurve c;
        c.randomise (BrushMode::square, gridX, 24, false);
        ASSERT_EQ (c.points.size(), (size_t) (2 * gridX)) << "gridX " << gridX;
        EXPECT_EQ (c.points.front().x, 0.0f);
        EXPECT_EQ (c.points.back().x, 1.0f);
        for (size_t i = 1; i < c.points.size(); ++i)
            EXPECT_LE (c.points[i - 1].x, c.points[i].x) << "gridX " << gridX;

        MSEGCurve pulse;
        pulse.randomise (BrushMode::pulse, gridX, 24, false);
        // The pulse layout gives up to four points per column, so it is bounded by maxRandomPoints
        // rather than by a fixed count.
        EXPECT_LE (pulse.points.size(), MSEGCurve::maxRandomPoints);
    }
}

TEST (MSEGCurveShapes, RandomStartJoinsThePreviousCycleOnlyForFreeBrushes)
{
    const auto endingAt = [] (float y) { return makeCurve ({ { 0, 0 }, { 1, y } }, { 0 }); };

    for (int run = 0; run < 20; ++run)
    {
        auto joined = endingAt (0.7f);
        // With the join flag set, a free brush starts where the old curve ended, at 0.7, which
        // lies off the four-row grid. The end point is still drawn on the grid.
        joined.randomise (BrushMode::free, 1, 4, true);
        ASSERT_EQ (joined.points.size(), 2u);
        EXPECT_EQ (joined.points[0].x, 0.0f);
        EXPECT_EQ (joined.points[0].y, 0.7f);
        EXPECT_EQ (joined.points[1].x, 1.0f);
        EXPECT_TRUE (onGrid (joined.points[1].y, 4));

        auto triangle = endingAt (0.7f);
        // The triangle brush also starts from the old end value.
        triangle.randomise (BrushMode::triangle, 3, 4, true);
        EXPECT_EQ (triangle.points[0].y, 0.7f);

        // the other layouts start from their own first value; 0.7 is off the grid
        auto square = endingAt (0.7f);
        square.randomise (BrushMode::square, 1, 4, true);
        EXPECT_TRUE (onGrid (square.points[0].y, 4));

        auto fresh = endingAt (0.7f);
        // With the join flag cleared, even a free brush starts on the grid.
        fresh.randomise (BrushMode::free, 1, 4, false);
        EXPECT_TRUE (onGrid (fresh.points[0].y, 4));
    }
}

TEST (MSEGCurveShapes, RandomValuesWithoutRowsAreFreeAndVary)
{
    // Ten calls of nine points give 90 values; more than 50 distinct ones rules out calls that
    // repeat a fixed sequence.
    std::set<float> seen;
    for (int run = 0; run < 10; ++run)
    {
        MSEGCurve c;
        // gridY 1 means no rows between 0 and 1, so the values are not snapped, only kept within 0
        // to 1.
        c.randomise (BrushMode::free, 8, 1, false);
        ASSERT_EQ (c.points.size(), 9u);
        for (const auto& p : c.points)
        {
            EXPECT_GE (p.y, 0.0f);
            EXPECT_LE (p.y, 1.0f);
            seen.insert (p.y);
        }
    }
    // a fresh generator per call: the calls do not repeat each other
    EXPECT_GT (seen.size(), 50u);
}

TEST (MSEGCurveShapes, UnknownBrushLeavesTheCurveAlone)
{
    // Codes outside the known brush set, including a negative one. randomise returns without
    // touching the points or bends, even with the join flag set.
    for (const int brush : { 0, 15, 80, -10 })
    {
        auto c = bentCurve();
        c.randomise (brush, 4, 4, true);
        EXPECT_EQ (c.points.size(), 5u);
        EXPECT_EQ (c.curves, bentCurve().curves);
        EXPECT_EQ (c.points[1].y, 0.9f);
    }
}

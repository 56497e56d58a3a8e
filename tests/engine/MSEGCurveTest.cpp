/*
 * Pins down the numeric rules of MSEGCurve: the bend function shape, evaluation through getValueAt
 * and getSegmentIndex, point editing, the display copy and the JSON form. shape (t, c) maps a
 * position from 0 to 1 inside a segment to a fraction of that segment's rise. getValueAt finds the
 * segment and scales that fraction between the segment's two y values, as
 * BisectionFindsTheSameSegmentAsAWalk spells out. Many expectations are exact float values, so any
 * change to the shape formula or its rounding shows up here. The JSON tests pass through dump and
 * parse text to check that floats come back bit for bit.
 */
#include "support/MakeCurve.h"
#include "engine/BrushMode.h"
#include "engine/MSEGCurve.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>
#include <limits>

using brlg::MSEGCurve;
using brlg::MSEGPoint;
using nlohmann::json;

namespace
{
    // Compares points with a float tolerance. A size mismatch stops the test before the loop can
    // index past the end.
    void expectPoints (const MSEGCurve& c, const std::vector<MSEGPoint>& expected)
    {
        ASSERT_EQ (c.points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_FLOAT_EQ (c.points[i].x, expected[i].x) << "point " << i;
            EXPECT_FLOAT_EQ (c.points[i].y, expected[i].y) << "point " << i;
        }
    }
}

TEST (MSEGCurveShape, HitsTheReferenceFiguresExactly)
{
    struct Case { float t, c, expected; };
    // Positive c pulls the midpoint down to 0.0041, and negative c pushes it up to 0.9959, a
    // mirror image. Between c 0.0005 and 0.001 the curve stops counting as straight, and c 0
    // returns t unchanged.
    const Case cases[] = {
        { 0.5f, 1.0f, 0.0040701376f },
        { 0.5f, -1.0f, 0.99592984f },
        { 0.5f, 0.001f, 0.49862477f },   // already bends
        { 0.5f, 0.0005f, 0.5f },         // still straight
        { 0.5f, -0.0005f, 0.5f },
        { 0.3f, 0.0f, 0.3f },
    };

    for (const auto& k : cases)
        EXPECT_EQ (MSEGCurve::shape (k.t, k.c), k.expected) << "t " << k.t << " c " << k.c;

    // the ends meet their points up to the float rounding of exp (-k)
    for (const float c : { 0.7f, -0.7f, 1.0f, -1.0f, 0.01f, 0.001f, -0.001f })
    {
        // A tolerance rather than equality at t 0 and 1, including tiny c near the straight
        // threshold.
        EXPECT_NEAR (MSEGCurve::shape (0.0f, c), 0.0f, 1.0e-5f) << "c " << c;
        EXPECT_NEAR (MSEGCurve::shape (1.0f, c), 1.0f, 1.0e-5f) << "c " << c;
    }
}

TEST (MSEGCurveShape, StaysFiniteAndInRangeForAnyCurvature)
{
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, both infinities and huge values. shape must still give a finite result from 0 to 1 for
    // each t, with a small margin for rounding.
    const float curvatures[] = { std::nanf (""), inf, -inf, 1.0e6f, -1.0e6f, 9.0f, -9.0f, 1.0f, -1.0f };

    for (const auto c : curvatures)
        for (const float t : { 0.0f, 0.01f, 0.5f, 0.99f, 1.0f })
        {
            const float v = MSEGCurve::shape (t, c);
            EXPECT_TRUE (std::isfinite (v)) << "t " << t << " c " << c;
            EXPECT_GE (v, -1.0e-5f);
            EXPECT_LE (v, 1.0f + 1.0e-5f);
        }
}

TEST (MSEGCurveEvaluation, FollowsTheEvaluationRules)
{
    struct Case { const char* what; MSEGCurve curve; float x, expected; };
    // Each case names one rule. A new curve is the identity line, and x past 1 gives the end
    // value. A curve whose last point lies before 1 gives its last y at both 0.1 and 0.9, and a
    // single point gives 0. On a vertical edge, x exactly at the edge belongs to the left side. A
    // falling segment with bend -1 gives 1 - shape (0.5, -1).
    const Case cases[] = {
        { "new curve", MSEGCurve(), 0.25f, 0.25f },
        { "beyond the end", MSEGCurve(), 1.5f, 1.0f },
        { "short curve, x before its end", makeCurve ({ { 0, 0 }, { 0.5f, 0.8f } }, { 0 }), 0.1f, 0.8f },
        { "short curve, x after its end", makeCurve ({ { 0, 0 }, { 0.5f, 0.8f } }, { 0 }), 0.9f, 0.8f },
        { "single point", makeCurve ({ { 0, 0.6f } }, {}), 0.5f, 0.0f },
        { "vertical edge, before", makeCurve ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } }, { 0, 0, 0 }), 0.4f, 0.0f },
        { "vertical edge, on it", makeCurve ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } }, { 0, 0, 0 }), 0.5f, 0.0f },
        { "vertical edge, after", makeCurve ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } }, { 0, 0, 0 }), 0.6f, 1.0f },
        { "bent segment", makeCurve ({ { 0, 0 }, { 1, 1 } }, { 1.0f }), 0.5f, 0.0040701376f },
        { "falling bent segment", makeCurve ({ { 0, 1 }, { 1, 0 } }, { -1.0f }), 0.5f, 1.0f - 0.99592984f },
    };

    for (const auto& k : cases)
        EXPECT_FLOAT_EQ (k.curve.getValueAt (k.x), k.expected) << k.what;
}

TEST (MSEGCurveEvaluation, BisectionFindsTheSameSegmentAsAWalk)
{
    // a long zigzag with a different bend per segment: a wrong segment shows
    // up as a wrong value almost anywhere
    MSEGCurve c;
    c.points.clear();
    c.curves.clear();
    // 37 points spaced 1/36 apart, alternating between 1 and multiples of 0.1. There is one bend
    // per point, from -0.9 to 0.9; the last bend has no segment and is never read.
    const int n = 37;
    for (int i = 0; i < n; ++i)
    {
        c.points.push_back ({ (float) i / (float) (n - 1), (i % 2) ? 1.0f : (float) (i % 5) * 0.1f });
        c.curves.push_back ((float) ((i % 7) - 3) * 0.3f);
    }
    // Forces the end to exactly 1, so x 1.0 falls inside the last segment.
    c.points.back().x = 1.0f;

    for (int j = 0; j <= 1000; ++j)
    {
        const float x = (float) j / 1000.0f;
        const size_t s = c.getSegmentIndex (x);
        ASSERT_LT (s, c.points.size() - 1);
        const auto& a = c.points[s];
        const auto& b = c.points[s + 1];
        // Reference formula: the start y plus shape of the local position times the segment's
        // rise, using whichever segment getSegmentIndex chose.
        const float expected = a.y + MSEGCurve::shape ((x - a.x) / (b.x - a.x), c.curves[s]) * (b.y - a.y);
        EXPECT_FLOAT_EQ (c.getValueAt (x), expected) << "x " << x;
    }
}

TEST (MSEGCurveEvaluation, SegmentIndexTakesTheFirstSegmentOnASharedEnd)
{
    const auto c = makeCurve ({ { 0, 0 }, { 0.25f, 1 }, { 0.5f, 0 }, { 1, 1 } }, { 0, 0, 0 });
    struct Case { float x; size_t expected; };
    // An x on a shared point (0.25, 0.5 or 1.0) picks the segment that ends there. An x past 1
    // returns 3, the segment count, one past the last valid index.
    const Case cases[] = { { 0.0f, 0 }, { 0.1f, 0 }, { 0.25f, 0 }, { 0.3f, 1 }, { 0.5f, 1 }, { 0.75f, 2 }, { 1.0f, 2 }, { 1.5f, 3 } };

    for (const auto& k : cases)
        EXPECT_EQ (c.getSegmentIndex (k.x), k.expected) << "x " << k.x;
}

TEST (MSEGCurveEdit, InsertAndRemoveKeepTheNeighbouringBends)
{
    auto c = makeCurve ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } }, { 0.4f, -0.6f });

    // splitting segment 0: its first half keeps the bend, the second is straight
    c.insertPoint (0.25f, 0.5f, 1);
    expectPoints (c, { { 0, 0 }, { 0.25f, 0.5f }, { 0.5f, 1 }, { 1, 0 } });
    EXPECT_EQ (c.curves, (std::vector<float> { 0.4f, 0.0f, -0.6f }));

    // removing a point joins its neighbours with the left segment's bend
    c.removePoint (2);
    expectPoints (c, { { 0, 0 }, { 0.25f, 0.5f }, { 1, 0 } });
    EXPECT_EQ (c.curves, (std::vector<float> { 0.4f, 0.0f }));
}

TEST (MSEGCurveEdit, RemovePointsInRangeErasesInclusiveBounds)
{
    auto c = makeCurve ({ { 0, 0 }, { 0.2f, 0.1f }, { 0.4f, 0.2f }, { 0.6f, 0.3f }, { 0.8f, 0.4f }, { 1, 1 } },
                        { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f });

    // Both bounds are inclusive, so the points at 0.2, 0.4 and 0.6 go, along with the bends of the
    // segments they started. That leaves 0.1 before the gap and 0.5 after it.
    c.removePointsInRange (0.2f, 0.6f);
    expectPoints (c, { { 0, 0 }, { 0.8f, 0.4f }, { 1, 1 } });
    EXPECT_EQ (c.curves, (std::vector<float> { 0.1f, 0.5f }));
}

TEST (MSEGCurveEdit, RemoveDuplicatePointsMakesOnePass)
{
    // three nearly equal points end as two: the survivor is not compared again
    auto c = makeCurve ({ { 0, 0 }, { 0.0005f, 0.0005f }, { 0.0009f, 0.0009f }, { 1, 1 } }, { 0.1f, 0.2f, 0.3f });
    // The pair (0, 0.0005) loses its first point and that point's bend of 0.1. The pass then moves
    // on, so 0.0005 and 0.0009 both stay, although they are also close.
    c.removeDuplicatePoints();
    expectPoints (c, { { 0.0005f, 0.0005f }, { 0.0009f, 0.0009f }, { 1, 1 } });
    EXPECT_EQ (c.curves, (std::vector<float> { 0.2f, 0.3f }));

    // close in x but not in y is an edge, not a duplicate
    auto edge = makeCurve ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } }, { 0, 0, 0 });
    // Two points at x 0.5 with y 0 and 1 are both kept, because a duplicate must match in y as
    // well.
    edge.removeDuplicatePoints();
    EXPECT_EQ (edge.points.size(), 4u);
}

TEST (MSEGCurveDisplay, CopiesPointsAndScalesPhases)
{
    auto c = makeCurve ({ { 0, 0.2f }, { 0.5f, 0.9f }, { 1, 0.1f } }, { 0.3f, -0.3f });
    c.phaseLeft = 0.25f;
    c.phaseRight = 1.0f;

    std::vector<MSEGPoint> points;
    std::vector<float> curves;
    float phases[2] = {};
    // Phases are written as 2p - 1: phaseLeft 0.25 gives -0.5 and phaseRight 1 gives 1. Points and
    // bends are copied as they are.
    c.copyForDisplay (points, curves, phases);

    ASSERT_EQ (points.size(), 3u);
    EXPECT_EQ (points[1].y, 0.9f);
    EXPECT_EQ (curves, c.curves);
    EXPECT_EQ (phases[0], -0.5f);
    EXPECT_EQ (phases[1], 1.0f);
}

TEST (MSEGCurveJson, NewCurveDumpsItsExactObject)
{
    json j = json::array ({ 1, 2, 3 }); // whatever was there is replaced
    // toJson overwrites its target, so the array becomes an object. nlohmann's default object
    // orders its keys alphabetically, which fixes the dump string.
    MSEGCurve().toJson (j);
    // Bends are stored as objects with a curve field, one per segment, and floats are dumped as
    // doubles.
    EXPECT_EQ (j.dump(), R"({"curves":[{"curve":0.0}],"phase_left":0.0,"phase_right":0.0,"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})");
}

TEST (MSEGCurveJson, RoundTripIsBitExact)
{
    auto c = makeCurve ({ { 0, 0.1f }, { 0.3f, 0.7f }, { 1.0f / 3.0f, 0.2f }, { 1, 0.9f } }, { 0.1f, -0.77f, 0.123456f });
    c.phaseLeft = 0.1f;
    c.phaseRight = 0.9f;

    json j;
    c.toJson (j);
    // The float 0.1 is written as its exact double value, which parses back to the same float.
    EXPECT_NE (j.dump().find (R"("phase_left":0.10000000149011612)"), std::string::npos) << j.dump();

    // through text, as a preset file or the clipboard carries it
    MSEGCurve back;
    // brushMode is set before reading to show that fromJson leaves it alone.
    back.brushMode = brlg::BrushMode::sawTooth;
    back.fromJson (json::parse (j.dump()));

    ASSERT_EQ (back.points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i)
    {
        EXPECT_EQ (back.points[i].x, c.points[i].x);
        EXPECT_EQ (back.points[i].y, c.points[i].y);
    }
    EXPECT_EQ (back.curves, c.curves);
    EXPECT_EQ (back.phaseLeft, 0.1f);
    EXPECT_EQ (back.phaseRight, 0.9f);
    EXPECT_EQ (back.brushMode, 50); // not part of the object
}

TEST (MSEGCurveJson, ReadsPhasesOnlyTogetherWithPhaseLeft)
{
    MSEGCurve c;
    c.phaseLeft = 0.5f;
    c.phaseRight = 0.5f;
    // phase_right without phase_left is ignored, and both phases are reset to 0 whatever they held
    // before.
    c.fromJson (json::parse (R"({"curves":[{"curve":0.0}],"phase_right":0.3,"points":[{"x":0,"y":0},{"x":1,"y":1}]})"));
    EXPECT_EQ (c.phaseLeft, 0.0f);
    EXPECT_EQ (c.phaseRight, 0.0f);
}

TEST (MSEGCurveJson, AcceptsTheShapeResourceFormAndClampsBendsAndPhases)
{
    // integer coordinates, one curvature per point (the last one never read),
    // and out-of-range bends and phases from an older or hand-edited file
    MSEGCurve c;
    // 3.5 and -2 are clamped to 1 and -1, phase_left 1.5 to 1 and phase_right -0.25 to 0. Integer
    // x and y values are read as floats.
    c.fromJson (json::parse (R"({"curves":[{"curve":3.5},{"curve":-2}],"phase_left":1.5,"phase_right":-0.25,)"
                             R"("points":[{"x":0,"y":1},{"x":1,"y":0}]})"));

    expectPoints (c, { { 0, 1 }, { 1, 0 } });
    EXPECT_EQ (c.curves, (std::vector<float> { 1.0f, -1.0f }));
    EXPECT_EQ (c.phaseLeft, 1.0f);
    EXPECT_EQ (c.phaseRight, 0.0f);
}

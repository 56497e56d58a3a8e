#include "curveeditor/CurveMeshes.h"
#include "engine/MSEGCurve.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace brlg;
using namespace brlg::curvemesh;

namespace
{
const juce::Colour line (0xffefd96f), highlight (0xfff6e5a4), point (0xffd9c563);

CurveScene sceneOf (std::vector<MSEGPoint> points, std::vector<float> curves = {})
{
    CurveScene s;
    if (curves.empty() && points.size() > 1)
        curves.assign (points.size() - 1, 0.0f);
    s.points = std::move (points);
    s.curves = std::move (curves);
    s.aspect = 3.0f;
    s.height = 300.0f;
    s.lineColour = line;
    s.lineHighlightColour = highlight;
    s.pointColour = point;
    return s;
}

VertexColour colourOf (const ColouredVertex& v) { return { v.red, v.green, v.blue, v.alpha }; }

CurveScene rising() { return sceneOf ({ { 0, 0 }, { 1, 1 } }); }

bool sameColour (VertexColour a, juce::Colour b)
{
    const auto e = VertexColour::from (b);
    return std::abs (a.red - e.red) < 1e-6f && std::abs (a.green - e.green) < 1e-6f
        && std::abs (a.blue - e.blue) < 1e-6f && std::abs (a.alpha - e.alpha) < 1e-6f;
}

// Samples per segment: 200 per cycle plus one, whatever x the curve holds.
TEST (CurveMeshes, SamplesPerSegmentStayBetweenOneAnd201)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float x0, x1; int samples; } cases[] = {
        { 0.0f, 1.0f, 201 },   // the whole cycle
        { 0.0f, 0.5f, 101 },
        { 0.25f, 0.3f, 11 },   // 0.05 x 200 = 10 (and a bit), plus one
        { 0.0f, 0.004f, 1 },
        { 0.5f, 0.5f, 1 },     // a vertical edge
        { 0.6f, 0.2f, 1 },     // running backwards
        { 0.0f, 1e30f, 201 },  // a restored curve far outside 0..1
        { -1e30f, 1.0f, 201 },
        { 0.0f, inf, 201 },
        { nan, 1.0f, 1 },
        { 0.0f, nan, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (samplesForSegment (c.x0, c.x1), c.samples) << c.x0 << " .. " << c.x1;
}

// A straight rising curve: 201 samples plus the final one, each on the line,
// in the line colour.
TEST (CurveMeshes, StraightCurveGives202SamplesOnTheLine)
{
    const auto samples = sampleCurve (rising());
    ASSERT_EQ (samples.size(), 202u);
    for (size_t j = 0; j < 201; ++j)
    {
        const float expected = -1.0f + 2.0f * (float) j / 201.0f;
        EXPECT_NEAR (samples[j].x, expected, 1e-5f);
        EXPECT_NEAR (samples[j].y, expected, 1e-5f);
    }
    EXPECT_EQ (samples.back().x, 1.0f);
    EXPECT_EQ (samples.back().y, 1.0f);
    for (const auto& s : samples)
        EXPECT_TRUE (sameColour (s.colour, line));
}

// The counts of all four curve builders for the straight curve: the fill
// has two vertices and (but for the last) one quad per sample; the line
// strip one vertex per sample; the soft band one quad per sample and a join
// between each two.
TEST (CurveMeshes, StraightCurveMeshCounts)
{
    const auto lines = buildCurveMeshes (rising());
    EXPECT_EQ (lines.fill.vertices.size(), 404u);
    EXPECT_EQ (lines.fill.indices.size(), 1206u);
    EXPECT_EQ (lines.line.vertices.size(), 202u);
    EXPECT_EQ (lines.line.indices.size(), 202u);
    for (juce::uint32 i = 0; i < 202; ++i)
        ASSERT_EQ (lines.line.indices[i], i);

    const auto soft = buildSoftCurveMeshes (rising());
    EXPECT_EQ (soft.fill.vertices.size(), 404u);
    EXPECT_EQ (soft.fill.indices.size(), 1206u);
    EXPECT_EQ (soft.line.vertices.size(), 4u * 202u);
    EXPECT_EQ (soft.line.indices.size(), 6u * 202u + 6u * 201u);
    for (auto index : soft.line.indices)
        ASSERT_LT (index, soft.line.vertices.size());
}

// Driver lines are as wide as shares of the viewport's height: at 300 pixels
// the curve is 1.8, point outlines 2.1 and handle outlines 1.5 pixels wide.
TEST (CurveMeshes, LineWidthsFollowTheHeight)
{
    const auto scene = sceneOf ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } });
    EXPECT_FLOAT_EQ (buildCurveMeshes (scene).lineWidth, 1.8f);

    const auto points = buildPointMeshes (scene);
    // per point its outline, then (but for the last) its handle's outline
    const float expected[] = { 2.1f, 1.5f, 2.1f, 1.5f, 2.1f };
    ASSERT_EQ (points.outlines.lineWidths.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_FLOAT_EQ (points.outlines.lineWidths[i], expected[i]) << "part " << i;
}

// The fill reaches from the curve (alpha 0.2) down to the middle line
// (bipolar) or just below the bottom edge (unipolar), at alpha 0.1.
TEST (CurveMeshes, FillHangsFromTheMiddleOrBelowTheBottom)
{
    for (const bool bipolar : { true, false })
    {
        auto scene = rising();
        scene.bipolar = bipolar;
        const auto fill = buildCurveMeshes (scene).fill;
        ASSERT_EQ (fill.vertices.size(), 404u);
        for (size_t s = 0; s < 202; ++s)
        {
            const auto& top = fill.vertices[2 * s];
            const auto& base = fill.vertices[2 * s + 1];
            EXPECT_EQ (top.x, base.x);
            EXPECT_FLOAT_EQ (top.alpha, 0.2f);
            EXPECT_FLOAT_EQ (base.alpha, 0.1f);
            EXPECT_EQ (base.y, bipolar ? 0.0f : -1.02f);
        }
        // the first quad joins sample 0 to sample 1
        EXPECT_EQ (std::vector<juce::uint32> (fill.indices.begin(), fill.indices.begin() + 6),
                   (std::vector<juce::uint32> { 0, 2, 1, 2, 3, 1 }));
    }
}

// A vertical edge gets one sample, at its foot; the next segment starts at
// its top, so the line runs straight up between them.
TEST (CurveMeshes, VerticalEdgeHasOneSample)
{
    const auto samples = sampleCurve (sceneOf ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } }));
    ASSERT_EQ (samples.size(), 101u + 1u + 101u + 1u);
    EXPECT_EQ (samples[101].x, 0.0f);
    EXPECT_EQ (samples[101].y, -1.0f);
    EXPECT_EQ (samples[102].x, 0.0f);
    EXPECT_EQ (samples[102].y, 1.0f);
}

// Each sample lies on the bent segment: the curve's own shape at its place.
TEST (CurveMeshes, SamplesFollowTheCurvature)
{
    const auto samples = sampleCurve (sceneOf ({ { 0, 0.2f }, { 1, 0.8f } }, { 0.7f }));
    for (const size_t j : { 20u, 100u, 180u })
    {
        const float v = (float) j / 201.0f;
        EXPECT_NEAR (samples[j].y, 2.0f * (0.2f + MSEGCurve::shape (v, 0.7f) * 0.6f) - 1.0f, 1e-5f);
    }
}

// The hovered handle's segment fades to the highlight colour over its first
// 5 % and back over its last 5 %; the other segments keep the line colour,
// and the final sample takes the colour of the last one before it.
TEST (CurveMeshes, HoveredSegmentFadesToTheHighlight)
{
    auto scene = sceneOf ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } });
    scene.hoveredHandle = 1;
    const auto samples = sampleCurve (scene);
    ASSERT_EQ (samples.size(), 101u + 101u + 1u);

    EXPECT_TRUE (sameColour (samples[50].colour, line));               // segment 0
    EXPECT_TRUE (sameColour (samples[101].colour, line));              // v = 0: not yet highlighted
    EXPECT_TRUE (sameColour (samples[101 + 50].colour, highlight));    // the middle
    EXPECT_TRUE (sameColour (samples[101 + 2].colour,                  // v = 2/101, 40 % of the fade
                             line.interpolatedWith (highlight, (2.0f / 101.0f) / 0.05f)));
    EXPECT_TRUE (sameColour (samples[201].colour,                      // v = 100/101, fading out
                             line.interpolatedWith (highlight, 1.0f - (100.0f / 101.0f - 0.95f) / 0.05f)));
    EXPECT_TRUE (sameColour (samples[202].colour, line.interpolatedWith (highlight, 1.0f - (100.0f / 101.0f - 0.95f) / 0.05f)));

    // the line strip and the fill carry the same colours
    const auto meshes = buildCurveMeshes (scene);
    EXPECT_TRUE (sameColour (colourOf (meshes.line.vertices[151]), highlight));
    EXPECT_TRUE (sameColour (colourOf (meshes.fill.vertices[2 * 151]), highlight.withAlpha (0.2f)));
}

// The soft band stands 0.01 to each side of the curve on screen: a flat
// curve's quads lie 0.01 above and below it, whatever the aspect, with the
// soft coordinate +1 on one edge and -1 on the other.
TEST (CurveMeshes, SoftBandKeepsItsWidthAcrossTheCurve)
{
    auto scene = sceneOf ({ { 0, 0.5f }, { 1, 0.5f } });
    const auto band = buildSoftCurveMeshes (scene).line;
    ASSERT_EQ (band.vertices.size(), 4u * 202u);
    // the quad of sample 10
    const auto* q = &band.vertices[40];
    EXPECT_NEAR (q[0].y, 0.01f, 1e-6f);
    EXPECT_NEAR (q[1].y, -0.01f, 1e-6f);
    EXPECT_NEAR (q[2].y, 0.01f, 1e-6f);
    EXPECT_NEAR (q[3].y, -0.01f, 1e-6f);
    EXPECT_EQ (q[0].fakeTexCoord, 1.0f);
    EXPECT_EQ (q[1].fakeTexCoord, -1.0f);
    EXPECT_NEAR (q[2].x - q[0].x, 2.0f / 201.0f, 1e-6f);

    // a vertical edge: the offset turns to x, shrunk by the aspect (3)
    const auto edge = buildSoftCurveMeshes (sceneOf ({ { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } })).line;
    const auto* up = &edge.vertices[4 * 102]; // from sample 101 (foot) to 102 (top)
    EXPECT_NEAR (std::abs (up[0].x - up[1].x), 2.0f * 0.01f / 3.0f, 1e-6f);
    EXPECT_NEAR (up[0].y, -1.0f, 1e-6f);
    EXPECT_NEAR (up[2].y, 1.0f, 1e-6f);
}

// Points and handles: per point a shadow and a disc, per segment a handle
// disc (3n - 1 parts), and an outline per point and handle (2n - 1), in both
// line modes; a brush mode draws none of them.
TEST (CurveMeshes, PointAndHandlePartsPerPointCount)
{
    for (const size_t n : { 2u, 3u, 7u })
    {
        std::vector<MSEGPoint> points;
        for (size_t i = 0; i < n; ++i)
            points.push_back ({ (float) i / (float) (n - 1), (float) (i % 2) });
        auto scene = sceneOf (points);

        const auto lines = buildPointMeshes (scene);
        const auto soft = buildSoftPointMeshes (scene);
        EXPECT_EQ (lines.discs.size(), 3 * n - 1) << n;
        EXPECT_EQ (lines.outlines.size(), 2 * n - 1) << n;
        EXPECT_EQ (soft.discs.size(), 3 * n - 1) << n;
        EXPECT_EQ (soft.outlines.size(), 2 * n - 1) << n;

        // discs are fans of 17 vertices; outlines loops of 16 (Lines) or rings of 32 (FakeAA)
        for (size_t p = 0; p < lines.discs.size(); ++p)
        {
            EXPECT_EQ (lines.discs.vertexLists[p].size(), 17u);
            EXPECT_EQ (lines.discs.indexLists[p].size(), 48u);
        }
        for (size_t p = 0; p < lines.outlines.size(); ++p)
        {
            EXPECT_EQ (lines.outlines.vertexLists[p].size(), 16u);
            EXPECT_EQ (lines.outlines.indexLists[p].size(), 17u);
            EXPECT_EQ (soft.outlines.vertexLists[p].size(), 32u);
            EXPECT_EQ (soft.outlines.indexLists[p].size(), 96u);
        }

        scene.brush = BrushMode::square;
        EXPECT_TRUE (buildPointMeshes (scene).discs.empty());
        EXPECT_TRUE (buildPointMeshes (scene).outlines.empty());
        EXPECT_TRUE (buildSoftPointMeshes (scene).discs.empty());
        EXPECT_TRUE (buildSoftPointMeshes (scene).outlines.empty());
    }
}

// Where the parts sit and how they are coloured: the shadow is black fading
// out, the hovered point and handle take the highlight colour, the handle
// sits half way along its segment at the segment's own height there.
TEST (CurveMeshes, PointsAndHandlesSitAndLightUpWhereHovered)
{
    auto scene = sceneOf ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0.5f } }, { 0.0f, 0.6f });
    scene.hoveredPoint = 1;
    scene.hoveredHandle = 1;
    const auto meshes = buildPointMeshes (scene);

    // parts: shadow 0, disc 0, handle 0, shadow 1, disc 1, handle 1, shadow 2, disc 2
    const auto& shadow = meshes.discs.vertexLists[3];
    EXPECT_EQ (shadow[0].x, 0.0f);
    EXPECT_EQ (shadow[0].y, 1.0f);
    EXPECT_EQ (shadow[0].alpha, 1.0f);
    EXPECT_EQ (shadow[0].red, 0.0f);
    EXPECT_EQ (shadow[5].alpha, 0.0f);
    EXPECT_NEAR (shadow[1].y - 1.0f, 0.0198f * 3.0f, 1e-6f); // rim 1 lies straight up, times the aspect

    EXPECT_TRUE (sameColour (colourOf (meshes.discs.vertexLists[1][0]), point));
    EXPECT_TRUE (sameColour (colourOf (meshes.discs.vertexLists[4][0]), highlight));
    EXPECT_TRUE (sameColour (colourOf (meshes.discs.vertexLists[2][0]), line));
    EXPECT_TRUE (sameColour (colourOf (meshes.discs.vertexLists[5][0]), highlight));

    const auto& handle = meshes.discs.vertexLists[5][0];
    EXPECT_NEAR (handle.x, 2.0f * 0.75f - 1.0f, 1e-6f);
    EXPECT_NEAR (handle.y, 2.0f * (1.0f - 0.5f * MSEGCurve::shape (0.5f, 0.6f)) - 1.0f, 1e-6f);
}

// Whatever a restored curve holds, the builders stay bounded: fewer than two
// points draw nothing at all; x far outside 0..1 gives at most 201 samples
// per segment; missing curvatures read as the last one given (or straight).
TEST (CurveMeshes, AnyRestoredCurveBuildsBoundedGeometry)
{
    for (const auto& points : { std::vector<MSEGPoint> {}, std::vector<MSEGPoint> { { 0.5f, 0.5f } } })
    {
        const auto scene = sceneOf (points);
        EXPECT_TRUE (sampleCurve (scene).empty());
        EXPECT_TRUE (buildCurveMeshes (scene).fill.vertices.empty());
        EXPECT_TRUE (buildCurveMeshes (scene).line.vertices.empty());
        EXPECT_TRUE (buildSoftCurveMeshes (scene).line.vertices.empty());
        EXPECT_TRUE (buildSoftCurveMeshes (scene).fill.indices.empty());
        EXPECT_TRUE (buildPointMeshes (scene).discs.empty());
        EXPECT_TRUE (buildSoftPointMeshes (scene).outlines.empty());
    }

    const auto huge = sceneOf ({ { 0, 0 }, { 1e30f, 1 }, { 2e30f, 0 } });
    EXPECT_EQ (sampleCurve (huge).size(), 201u + 201u + 1u);
    EXPECT_EQ (buildSoftCurveMeshes (huge).line.vertices.size(), 4u * 403u);

    const auto noCurves = sampleCurve (sceneOf ({ { 0, 0 }, { 0.5f, 1 }, { 1, 0 } }, { 0.5f }));
    // the second segment bends like the first, as the model reads it
    EXPECT_NEAR (noCurves[101 + 30].y, 2.0f * (1.0f - MSEGCurve::shape (30.0f / 101.0f, 0.5f)) - 1.0f, 1e-5f);
}

// Grid lines, borders included, in each direction with more than one cell;
// horizontal lines are as thick on screen as vertical ones.
TEST (CurveMeshes, GridLinesPerCells)
{
    const auto grid8x4 = grid (8, 4, 3.0f, juce::Colours::teal);
    ASSERT_EQ (grid8x4.size(), 9u + 5u);
    EXPECT_FLOAT_EQ (grid8x4.vertexLists[0][0].x, -1.0f + 0.003f);
    EXPECT_FLOAT_EQ (grid8x4.vertexLists[2][1].x, -0.5f - 0.003f);
    EXPECT_FLOAT_EQ (grid8x4.vertexLists[8][0].x, 1.0f + 0.003f);
    EXPECT_FLOAT_EQ (grid8x4.vertexLists[9 + 1][0].y, -0.5f + 0.009f);
    EXPECT_FLOAT_EQ (grid8x4.vertexLists[9 + 1][2].y, -0.5f - 0.009f);
    for (const auto& indices : grid8x4.indexLists)
        EXPECT_EQ (indices, geometry::quadIndices());

    EXPECT_TRUE (grid (1, 1, 3.0f, juce::Colours::teal).empty());
    EXPECT_EQ (grid (8, 1, 3.0f, juce::Colours::teal).size(), 9u);
    EXPECT_EQ (grid (1, 4, 3.0f, juce::Colours::teal).size(), 5u);
}

// The hovered column spans its cell in device coordinates, at half the grid
// colour's alpha; no hovered column (-1) spans nothing.
TEST (CurveMeshes, HoveredCellSpansItsColumn)
{
    const struct { int cell, columns; float x0, x1; } cases[] = {
        { 2, 8, -0.5f, -0.25f },
        { 7, 8, 0.75f, 1.0f },
        { 0, 1, -1.0f, 1.0f },
        { -1, 8, -1.0f, -1.0f },
        { 9, 8, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto cell = cellHighlight (c.cell, c.columns, juce::Colours::teal);
        ASSERT_EQ (cell.vertices.size(), 4u);
        EXPECT_FLOAT_EQ (cell.vertices[0].x, c.x0) << c.cell;
        EXPECT_FLOAT_EQ (cell.vertices[1].x, c.x0) << c.cell;
        EXPECT_FLOAT_EQ (cell.vertices[2].x, c.x1) << c.cell;
        EXPECT_FLOAT_EQ (cell.vertices[3].x, c.x1) << c.cell;
        EXPECT_FLOAT_EQ (cell.vertices[0].alpha, 0.5f);
    }
}

// The trail grows with the rate, 0.35 per hertz, up to 0.6.
TEST (CurveMeshes, PlayheadTrailLengthFollowsTheRate)
{
    const struct { float rate, speed; } cases[] = {
        { 1.0f, 0.35f }, { 2.0f, 0.6f }, { 0.5f, 0.175f }, { 100.0f, 0.6f }, { 0.0f, 0.0f },
        { -1.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (playheadSpeed (c.rate), c.speed) << c.rate;

    const auto parts = playhead (juce::Colours::teal, 1200.0f);
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_EQ (parts.vertexLists[0][0].x, 0.001f);
    EXPECT_FLOAT_EQ (parts.vertexLists[1][0].alpha, 0.13f);
    EXPECT_EQ (parts.vertexLists[1][2].x, -1.0f);
    EXPECT_EQ (parts.vertexLists[1][2].alpha, 0.0f);
}

// The playhead and phase lines are 0.002 and 0.003 wide, but never narrower
// than a pixel: at 100 % a thinner line would drop out between the pixel
// centres at some phases and blink as it moves.
TEST (CurveMeshes, ThinLinesKeepAtLeastOnePixel)
{
    const struct { float pixels, playheadHalf, markerHalf; } cases[] = {
        { 1200.0f, 0.001f, 0.0015f },         // wide enough as they are
        // half a pixel of the curve area, 98 % of the width: at 100 % both grow,
        { 473.0f, 1.0f / (0.98f * 473.0f), 1.0f / (0.98f * 473.0f) },
        // at 200 % only the playhead
        { 946.0f, 1.0f / (0.98f * 946.0f), 0.0015f },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (playhead (juce::Colours::teal, c.pixels).vertexLists[0][0].x, c.playheadHalf) << c.pixels;
        const auto marker = markerLine (0.5f, juce::Colours::teal, c.pixels);
        EXPECT_NEAR (marker.vertices[0].x - 0.5f, c.markerHalf, 1e-7f) << c.pixels;
        EXPECT_NEAR (0.5f - marker.vertices[2].x, c.markerHalf, 1e-7f) << c.pixels;
    }
}
} // namespace

#include "CurveMeshes.h"
#include "engine/MSEGCurve.h"
#include <algorithm>
#include <cmath>

namespace brlg::curvemesh
{

namespace
{
// Sizes in device units (half the viewport's width in x, half its height in
// y; round shapes take y times the aspect).
constexpr float shadowRadius = 0.0198f;
constexpr float pointRadius = 0.009f;
constexpr float handleRadius = 0.006375f;
constexpr float softRingOuter = 0.012f, softRingInner = 0.006f;
constexpr float softHaloRadius = 0.0085f;
constexpr float gridHalfWidth = 0.003f;
constexpr float markerHalfWidth = 0.0015f;
constexpr float playheadHalfWidth = 0.001f;
constexpr float playheadDotRadius = 0.01f;
// half the width of the soft curve band, in units of half the viewport's height
constexpr float softLineHalfWidth = 0.01f;

// Driver line widths as shares of the viewport's height in pixels.
constexpr float curveLineShare = 0.006f;
constexpr float pointOutlineShare = 0.007f;
constexpr float handleOutlineShare = 0.005f;

// The fill's alpha on the curve and at its base; the base of a unipolar
// fill lies just below the bottom edge, inside the inlay's margin.
constexpr float fillTopAlpha = 0.2f, fillBaseAlpha = 0.1f;
constexpr float unipolarFillBase = -1.02f;

// The highlight of a hovered segment fades in and out over 5 % of it.
constexpr float highlightFade = 0.05f;

constexpr float cellHighlightAlpha = 0.5f;
constexpr float trailAlpha = 0.13f;
// 0.35 device units of trail per hertz, so faster curves smear further, up to 0.6
constexpr float trailPerHertz = 0.35f, longestTrail = 0.6f;

// Half the width of a thin vertical line: as given, or half a pixel when
// that is wider. One pixel of the curve area spans 2 / (0.98 x width) device
// units before the inlay narrows them to the curve area.
float atLeastHalfAPixel (float halfWidth, float viewportWidth)
{
    return viewportWidth > 0.0f ? std::max (halfWidth, 1.0f / (0.98f * viewportWidth)) : halfWidth;
}

float usableAspect (float aspect)
{
    return std::isfinite (aspect) && aspect > 0.0f ? aspect : 1.0f;
}

float toDevice (float v) { return 2.0f * v - 1.0f; }

// The curvature of segment i, read as the model reads it: an index beyond
// the list takes its last entry, an empty list is straight.
float curvatureOf (const std::vector<float>& curves, size_t i)
{
    if (curves.empty())
        return 0.0f;
    return curves[std::min (i, curves.size() - 1)];
}

// The tension handle of segment i in device coordinates: half way along in
// x, at the segment's own height half way along in y.
juce::Point<float> handleCentre (const CurveScene& scene, size_t i)
{
    const auto& a = scene.points[i];
    const auto& b = scene.points[i + 1];
    const float h = MSEGCurve::shape (0.5f, curvatureOf (scene.curves, i));
    return { toDevice ((a.x + b.x) * 0.5f), toDevice (a.y + (b.y - a.y) * h) };
}

// The fill under the samples, shared by both curve builders.
ColouredGeometry buildFill (const std::vector<CurveSample>& samples, bool bipolar)
{
    ColouredGeometry g;
    if (samples.empty())
        return g;

    const float base = bipolar ? 0.0f : unipolarFillBase;
    g.vertices.reserve (samples.size() * 2);
    g.indices.reserve ((samples.size() - 1) * 6);

    for (const auto& s : samples)
    {
        g.vertices.emplace_back (s.x, s.y, s.colour.withAlpha (fillTopAlpha));
        g.vertices.emplace_back (s.x, base, s.colour.withAlpha (fillBaseAlpha));
    }

    for (juce::uint32 s = 0; s + 1 < (juce::uint32) samples.size(); ++s)
    {
        const juce::uint32 c = 2 * s;
        g.indices.insert (g.indices.end(), { c, c + 2, c + 1, c + 2, c + 3, c + 1 });
    }
    return g;
}

// Visits every point and then (but for the last point) the tension handle
// after it, each with its centre in device coordinates and its colour: the
// highlight colour where hovered, else the point or the line colour. Only
// in point editing; a brush mode shows neither.
template <typename PointFn, typename HandleFn>
void forEachPointAndHandle (const CurveScene& scene, PointFn&& onPoint, HandleFn&& onHandle)
{
    if (scene.brush != BrushMode::free || scene.points.size() < 2)
        return;

    const auto n = scene.points.size();
    for (size_t i = 0; i < n; ++i)
    {
        onPoint (toDevice (scene.points[i].x), toDevice (scene.points[i].y),
                 VertexColour::from ((int) i == scene.hoveredPoint ? scene.lineHighlightColour : scene.pointColour));

        if (i + 1 < n)
        {
            const auto centre = handleCentre (scene, i);
            onHandle (centre.x, centre.y,
                      VertexColour::from ((int) i == scene.hoveredHandle ? scene.lineHighlightColour
                                                                         : scene.lineColour));
        }
    }
}

// Shadow and disc of every point, the disc of every handle: 3n - 1 parts.
MeshParts<ColouredVertex> buildDiscs (const CurveScene& scene)
{
    MeshParts<ColouredVertex> parts;
    const float aspect = usableAspect (scene.aspect);
    const auto black = VertexColour::from (juce::Colours::black);

    forEachPointAndHandle (
        scene,
        [&] (float cx, float cy, VertexColour c)
        {
            parts.add (geometry::disc (cx, cy, shadowRadius, aspect, black, black.withAlpha (0.0f)));
            parts.add (geometry::disc (cx, cy, pointRadius, aspect, c, c));
        },
        [&] (float cx, float cy, VertexColour c) { parts.add (geometry::disc (cx, cy, handleRadius, aspect, c, c)); });
    return parts;
}
} // namespace

int samplesForSegment (float x0, float x1)
{
    const double span = ((double) x1 - (double) x0) * 200.0;
    // also catches a span that is not a number
    if (! (span >= 0.0))
        return 1;
    return (int) std::min (span, (double) (maxSamplesPerSegment - 1)) + 1;
}

VertexColour segmentColour (float v, juce::Colour line, juce::Colour highlight)
{
    float f = 1.0f;
    if (v < highlightFade)
        f = v / highlightFade;
    else if (v > 1.0f - highlightFade)
        f = 1.0f - (v - (1.0f - highlightFade)) / highlightFade;
    return VertexColour::from (line.interpolatedWith (highlight, f));
}

std::vector<CurveSample> sampleCurve (const CurveScene& scene)
{
    std::vector<CurveSample> samples;
    const auto& points = scene.points;
    if (points.size() < 2)
        return samples;

    size_t total = 1;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        total += (size_t) samplesForSegment (points[i].x, points[i + 1].x);
    samples.reserve (total);

    const auto line = VertexColour::from (scene.lineColour);

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[i + 1];
        const float c = curvatureOf (scene.curves, i);
        const float x0 = toDevice (a.x), x1 = toDevice (b.x);
        const int m = samplesForSegment (a.x, b.x);
        const bool highlighted = (int) i == scene.hoveredHandle;

        for (int j = 0; j < m; ++j)
        {
            const float v = (float) j / (float) m;
            samples.push_back ({ x0 + (x1 - x0) * v, toDevice (a.y + MSEGCurve::shape (v, c) * (b.y - a.y)),
                                 highlighted ? segmentColour (v, scene.lineColour, scene.lineHighlightColour) : line });
        }
    }

    samples.push_back ({ toDevice (points.back().x), toDevice (points.back().y), samples.back().colour });
    return samples;
}

CurveMeshes buildCurveMeshes (const CurveScene& scene)
{
    const auto samples = sampleCurve (scene);

    CurveMeshes meshes;
    meshes.fill = buildFill (samples, scene.bipolar);
    meshes.lineWidth = curveLineShare * scene.height;

    auto& line = meshes.line;
    line.vertices.reserve (samples.size());
    line.indices.reserve (samples.size());
    for (const auto& s : samples)
    {
        line.indices.push_back ((juce::uint32) line.vertices.size());
        line.vertices.emplace_back (s.x, s.y, s.colour);
    }
    return meshes;
}

SoftCurveMeshes buildSoftCurveMeshes (const CurveScene& scene)
{
    const auto samples = sampleCurve (scene);

    SoftCurveMeshes meshes;
    meshes.fill = buildFill (samples, scene.bipolar);
    if (samples.empty())
        return meshes;

    const float aspect = usableAspect (scene.aspect);
    auto& band = meshes.line;
    band.vertices.reserve (samples.size() * 4);
    band.indices.reserve (samples.size() * 12);

    // the first quad starts at the first point, where the first sample lies too
    float previousX = toDevice (scene.points.front().x), previousY = toDevice (scene.points.front().y);

    for (size_t s = 0; s < samples.size(); ++s)
    {
        const auto& sample = samples[s];
        const float dx = sample.x - previousX, dy = sample.y - previousY;
        // the offset is perpendicular on screen, where x counts aspect times more than y
        const float len = std::sqrt ((dx * aspect) * (dx * aspect) + dy * dy);
        float nx = -dy / aspect, ny = aspect * dx;
        if (len > 0.0001f)
        {
            nx = -(softLineHalfWidth / len) * dy / aspect;
            ny = aspect * dx * softLineHalfWidth / len;
        }

        const auto c = (juce::uint32) band.vertices.size();
        band.vertices.emplace_back (previousX + nx, previousY + ny, sample.colour, 1.0f);
        band.vertices.emplace_back (previousX - nx, previousY - ny, sample.colour, -1.0f);
        band.vertices.emplace_back (sample.x + nx, sample.y + ny, sample.colour, 1.0f);
        band.vertices.emplace_back (sample.x - nx, sample.y - ny, sample.colour, -1.0f);
        band.indices.insert (band.indices.end(), { c, c + 2, c + 1, c + 2, c + 3, c + 1 });

        // closes the wedge between this quad's end and the next quad's start where the curve bends
        if (s + 1 < samples.size())
            band.indices.insert (band.indices.end(), { c + 2, c + 4, c + 3, c + 4, c + 5, c + 3 });

        previousX = sample.x;
        previousY = sample.y;
    }
    return meshes;
}

PointMeshes buildPointMeshes (const CurveScene& scene)
{
    PointMeshes meshes;
    meshes.discs = buildDiscs (scene);

    const float aspect = usableAspect (scene.aspect);
    forEachPointAndHandle (
        scene,
        [&] (float cx, float cy, VertexColour c)
        { meshes.outlines.add (geometry::circleOutline (cx, cy, pointRadius, aspect, c), pointOutlineShare * scene.height); },
        [&] (float cx, float cy, VertexColour c)
        { meshes.outlines.add (geometry::circleOutline (cx, cy, handleRadius, aspect, c), handleOutlineShare * scene.height); });
    return meshes;
}

SoftPointMeshes buildSoftPointMeshes (const CurveScene& scene)
{
    SoftPointMeshes meshes;
    meshes.discs = buildDiscs (scene);

    const float aspect = usableAspect (scene.aspect);
    forEachPointAndHandle (
        scene,
        [&] (float cx, float cy, VertexColour c)
        { meshes.outlines.add (geometry::softRing (cx, cy, softRingOuter, softRingInner, aspect, c)); },
        [&] (float cx, float cy, VertexColour c)
        { meshes.outlines.add (geometry::softHalo (cx, cy, softHaloRadius, aspect, c)); });
    return meshes;
}

MeshParts<FakeAAVertex> grid (int columns, int rows, float aspect, juce::Colour colour)
{
    MeshParts<FakeAAVertex> parts;
    const auto c = VertexColour::from (colour);

    if (columns > 1)
        for (int i = 0; i <= columns; ++i)
            parts.add (geometry::softVerticalLine (toDevice ((float) i / (float) columns), gridHalfWidth, c));

    if (rows > 1)
        for (int i = 0; i <= rows; ++i)
            parts.add (geometry::softHorizontalLine (toDevice ((float) i / (float) rows),
                                                     gridHalfWidth * usableAspect (aspect), c));
    return parts;
}

ColouredGeometry cellHighlight (int cell, int columns, juce::Colour gridColour)
{
    const float n = (float) std::max (1, columns);
    const float x0 = toDevice (juce::jlimit (0.0f, 1.0f, (float) cell / n));
    const float x1 = toDevice (juce::jlimit (0.0f, 1.0f, (float) (cell + 1) / n));
    const auto c = VertexColour::from (gridColour).withAlpha (cellHighlightAlpha);
    return geometry::verticalBand (x0, x1, c, c);
}

ColouredGeometry markerLine (float devicePhase, juce::Colour colour, float viewportWidth)
{
    const auto c = VertexColour::from (colour);
    const float w = atLeastHalfAPixel (markerHalfWidth, viewportWidth);
    return geometry::verticalBand (devicePhase + w, devicePhase - w, c, c);
}

MeshParts<ColouredVertex> playhead (juce::Colour colour, float viewportWidth)
{
    const auto c = VertexColour::from (colour);
    const float w = atLeastHalfAPixel (playheadHalfWidth, viewportWidth);
    MeshParts<ColouredVertex> parts;
    parts.add (geometry::verticalBand (w, -w, c, c));
    parts.add (geometry::verticalBand (0.0f, -1.0f, c.withAlpha (trailAlpha), c.withAlpha (0.0f)));
    return parts;
}

ColouredGeometry playheadDot (float aspect, juce::Colour colour)
{
    const auto c = VertexColour::from (colour);
    return geometry::disc (0.0f, 0.0f, playheadDotRadius, usableAspect (aspect), c, c);
}

float playheadSpeed (float rateHz)
{
    // a rate that is not a number (or below 0) draws no trail
    if (! (rateHz > 0.0f))
        return 0.0f;
    return std::min (trailPerHertz * rateHz, longestTrail);
}

} // namespace brlg::curvemesh

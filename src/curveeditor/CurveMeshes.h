#pragma once

#include "MeshGeometry.h"
#include "engine/BrushMode.h"
#include "engine/MSEGPoint.h"
#include <vector>

namespace brlg
{

// What the curve editor's meshes are built from: a copy of the curve taken
// under the model's lock and the editing state of the moment. Plain data, so
// the builders below run anywhere and tests can feed them any curve, also
// one that a damaged state restored (fewer than two points, x outside 0..1,
// fewer curvatures than segments).
struct CurveScene
{
    std::vector<MSEGPoint> points;
    std::vector<float> curves;
    // width / height of the viewport: round shapes scale their y by it
    float aspect = 1.0f;
    // viewport height in device pixels, for the widths of driver lines
    float height = 0.0f;
    // the fill hangs from the middle line instead of the bottom
    bool bipolar = true;
    int brush = BrushMode::free;
    int hoveredPoint = -1;
    int hoveredHandle = -1;
    juce::Colour pointColour, lineColour, lineHighlightColour;
};

// The geometry of the curve editor, one function per mesh, all in device
// coordinates of the viewport before the shaders' inlay: curve x maps to
// 2x - 1, a value y to 2y - 1. GLMesh and FakeAAMesh upload the results on
// the render thread.
namespace curvemesh
{
// One point of the sampled curve, in device coordinates, with its colour.
struct CurveSample
{
    float x = 0.0f, y = 0.0f;
    VertexColour colour;
};

// A segment gets one sample per 1/200 of the cycle it spans, plus one: a
// segment over the whole cycle 201, a vertical edge (or one running
// backwards, or with x not a number) 1. Never more than 201, whatever x a
// restored curve holds.
constexpr int maxSamplesPerSegment = 201;
int samplesForSegment (float x0, float x1);

// The curve sampled segment by segment, then one final sample at the last
// point. The hovered tension handle's segment fades to the highlight colour
// over its first 5 % and back over its last 5 %. Fewer than two points give
// no samples.
std::vector<CurveSample> sampleCurve (const CurveScene& scene);
VertexColour segmentColour (float v, juce::Colour line, juce::Colour highlight);

// The four builders of the curve itself. Lines: the fill and the curve as a
// line strip 0.006 x height wide (that width goes with the part);
// FakeAA: the same fill and the curve as a soft band with joins.
struct CurveMeshes
{
    ColouredGeometry fill, line;
    float lineWidth = 0.0f;
};
struct SoftCurveMeshes
{
    ColouredGeometry fill;
    FakeAAGeometry line;
};
CurveMeshes buildCurveMeshes (const CurveScene& scene);
SoftCurveMeshes buildSoftCurveMeshes (const CurveScene& scene);

// Points and tension handles, in point editing only (a brush mode gives no
// parts): per point its shadow, disc and (unless last) handle disc; the
// outlines as driver line strips (Lines) or soft rings and halos (FakeAA).
struct PointMeshes
{
    MeshParts<ColouredVertex> discs, outlines;
};
struct SoftPointMeshes
{
    MeshParts<ColouredVertex> discs;
    MeshParts<FakeAAVertex> outlines;
};
PointMeshes buildPointMeshes (const CurveScene& scene);
SoftPointMeshes buildSoftPointMeshes (const CurveScene& scene);

// The pieces around the curve.
// Soft grid lines, borders included, in directions with more than one cell.
MeshParts<FakeAAVertex> grid (int columns, int rows, float aspect, juce::Colour colour);
// The column under the mouse in the brush modes; cell -1 spans nothing.
ColouredGeometry cellHighlight (int cell, int columns, juce::Colour gridColour);
// The thin vertical lines take the viewport's width in device pixels: they
// are never narrower than one pixel, so that at small sizes they cannot fall
// between the pixel centres and vanish as they move.
// A vertical line 0.003 wide at a start phase given in device coordinates.
ColouredGeometry markerLine (float devicePhase, juce::Colour colour, float viewportWidth);
// A playhead at x = 0: its line 0.002 wide, then its trail reaching to
// x = -1, which the playhead program pulls in to -speed.
MeshParts<ColouredVertex> playhead (juce::Colour colour, float viewportWidth);
// A disc of radius 0.01 around the origin, which the dot program moves onto the curve.
ColouredGeometry playheadDot (float aspect, juce::Colour colour);
// The trail's length for a curve running at rateHz: 0.35 per hertz, at most 0.6.
float playheadSpeed (float rateHz);
} // namespace curvemesh

} // namespace brlg

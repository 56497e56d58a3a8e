#pragma once

#include "MeshVertices.h"
#include <array>
#include <vector>

namespace brlg
{

// Geometry for the curve editor's meshes, built on any thread from plain
// inputs and uploaded later on the render thread (GLMesh, FakeAAMesh). All
// coordinates are normalised device coordinates of the curve editor's
// viewport (-1 to 1) before the inlay that the shader programs apply. Round
// shapes take the viewport's aspect (width / height) and scale their y by it,
// so they stay round on a component that is not square.
template <typename Vertex>
struct MeshGeometry
{
    std::vector<Vertex> vertices;
    std::vector<juce::uint32> indices;
};

using ColouredGeometry = MeshGeometry<ColouredVertex>;
using FakeAAGeometry = MeshGeometry<FakeAAVertex>;

// The parts of one mesh in drawing order, ready for setParts or
// setPartsWithWidths. A line width above 0 draws that part as a line strip.
template <typename Vertex>
struct MeshParts
{
    std::vector<std::vector<Vertex>> vertexLists;
    std::vector<std::vector<juce::uint32>> indexLists;
    std::vector<float> lineWidths;

    void add (MeshGeometry<Vertex> part, float lineWidth = -1.0f)
    {
        vertexLists.push_back (std::move (part.vertices));
        indexLists.push_back (std::move (part.indices));
        lineWidths.push_back (lineWidth);
    }

    size_t size() const { return vertexLists.size(); }
    bool empty() const { return vertexLists.empty(); }
};

namespace geometry
{
// Unit circle with its centre first: entry 0 is (0, 0); entries 1 to 16 are
// sin and cos of k x pi / 8 for k = 0 to 15, clockwise from the top.
constexpr int circleRim = 16;
struct CircleTable
{
    std::array<float, circleRim + 1> sin {}, cos {};
};
const CircleTable& circleTable();

// Two triangles over four vertices: 0, 1, 2, 1, 2, 3.
std::vector<juce::uint32> quadIndices();
// A filled disc over centre and rim 1 to 16: (0, k + 1, k + 2) for k = 0 to 14, then (0, 16, 1).
std::vector<juce::uint32> fanIndices();
// A closed line strip over the 16 rim vertices: 0, 1, ..., 15, 0.
std::vector<juce::uint32> loopIndices();
// A closed band over 16 pairs of vertices (outer 2p, inner 2p + 1).
std::vector<juce::uint32> ringIndices();

// A vertical band from x = a to x = b over the whole height: vertices (a, -1),
// (a, 1) in colourA and (b, -1), (b, 1) in colourB, quad indices. Serves the
// grid cell highlight, the phase-marker lines and the playhead with its trail.
ColouredGeometry verticalBand (float a, float b, VertexColour colourA, VertexColour colourB);

// A disc of the given radius around (cx, cy): 17 vertices, centre first, fan indices.
ColouredGeometry disc (float cx, float cy, float radius, float aspect, VertexColour centre, VertexColour rim);

// The rim of that disc alone as a closed line strip: 16 vertices, loop indices.
ColouredGeometry circleOutline (float cx, float cy, float radius, float aspect, VertexColour colour);

// A soft ring between two radii: 32 vertices, the outer ones with -1 and the
// inner ones with +1 across, ring indices.
FakeAAGeometry softRing (float cx, float cy, float outerRadius, float innerRadius, float aspect, VertexColour colour);

// A soft halo: the rim (-1) alternating with the centre (+1), ring indices.
FakeAAGeometry softHalo (float cx, float cy, float radius, float aspect, VertexColour colour);

// A soft vertical line over the whole height, halfWidth to each side:
// (x + w, 1, +1), (x - w, 1, -1), (x + w, -1, +1), (x - w, -1, -1), quad indices.
FakeAAGeometry softVerticalLine (float x, float halfWidth, VertexColour colour);

// A soft horizontal line over the whole width, halfHeight above and below:
// (-1, y + h, +1), (1, y + h, +1), (-1, y - h, -1), (1, y - h, -1), quad indices.
FakeAAGeometry softHorizontalLine (float y, float halfHeight, VertexColour colour);
} // namespace geometry

} // namespace brlg

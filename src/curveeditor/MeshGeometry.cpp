/*
 * Builds vertex and index lists for the curve editor's shapes. Every round shape reads the same
 * cached table of 16 rim directions; the index helpers fix how vertices join into triangles or
 * line strips. Each shape function then lays out its vertices in exactly the order its index
 * helper expects. Nothing here touches OpenGL.
 */
#include "MeshGeometry.h"
#include <cmath>

namespace brlg::geometry
{

const CircleTable& circleTable()
{
    // Filled once on first use; C++ makes the initialisation of a local static run only once, even
    // with several threads. Entry 0 stays zero from value initialisation and acts as the centre.
    static const CircleTable table = []
    {
        CircleTable t;
        for (int k = 0; k < circleRim; ++k)
        {
            // Steps of pi / 8: k = 0 gives sin 0, cos 1, the top; k = 4 gives sin 1, cos 0, the
            // right.
            const double angle = k * juce::MathConstants<double>::pi / 8.0;
            t.sin[(size_t) k + 1] = (float) std::sin (angle);
            t.cos[(size_t) k + 1] = (float) std::cos (angle);
        }
        return t;
    }();
    return table;
}

std::vector<juce::uint32> quadIndices()
{
    return { 0, 1, 2, 1, 2, 3 };
}

std::vector<juce::uint32> fanIndices()
{
    std::vector<juce::uint32> indices;
    indices.reserve (circleRim * 3);
    // k = 0 to 14 gives (0,1,2) to (0,15,16); the closing (0,16,1) makes 16 triangles, 48 indices.
    for (juce::uint32 k = 0; k + 1 < circleRim; ++k)
        indices.insert (indices.end(), { 0, k + 1, k + 2 });
    indices.insert (indices.end(), { 0, circleRim, 1 });
    return indices;
}

std::vector<juce::uint32> loopIndices()
{
    std::vector<juce::uint32> indices;
    indices.reserve (circleRim + 1);
    // circleOutline has no centre vertex, so index 0 here is rim point 1 and the final 0 closes
    // the strip: 17 indices.
    for (juce::uint32 k = 0; k < circleRim; ++k)
        indices.push_back (k);
    indices.push_back (0);
    return indices;
}

std::vector<juce::uint32> ringIndices()
{
    std::vector<juce::uint32> indices;
    indices.reserve (circleRim * 6);
    // Pairs 0 to 14 each form a quad with the next pair; the closing quad joins pair 15 (vertices
    // 30 and 31) to pair 0, which holds only while circleRim is 16.
    for (juce::uint32 p = 0; p + 1 < circleRim; ++p)
    {
        const juce::uint32 outer = 2 * p, inner = 2 * p + 1;
        indices.insert (indices.end(), { outer, inner, inner + 2, outer, inner + 2, outer + 2 });
    }
    // the last pair joins the first one
    indices.insert (indices.end(), { 30, 31, 1, 30, 1, 0 });
    return indices;
}

ColouredGeometry verticalBand (float a, float b, VertexColour colourA, VertexColour colourB)
{
    return { { { a, -1.0f, colourA }, { a, 1.0f, colourA }, { b, -1.0f, colourB }, { b, 1.0f, colourB } },
             quadIndices() };
}

namespace
{
// rim point k (1 to 16) of a circle, or its centre for k = 0
juce::Point<float> onCircle (float cx, float cy, float radius, float aspect, int k)
{
    const auto& t = circleTable();
    // y is scaled by aspect: radius 0.1 with aspect 2 spans x ±0.1 and y ±0.2, which is the same
    // number of pixels on a viewport twice as wide as tall.
    return { cx + t.sin[(size_t) k] * radius, cy + t.cos[(size_t) k] * radius * aspect };
}
} // namespace

ColouredGeometry disc (float cx, float cy, float radius, float aspect, VertexColour centre, VertexColour rim)
{
    ColouredGeometry g;
    g.vertices.reserve (circleRim + 1);
    for (int k = 0; k <= circleRim; ++k)
    {
        const auto p = onCircle (cx, cy, radius, aspect, k);
        // Only the centre takes the centre colour, so colour blends from centre to rim.
        g.vertices.emplace_back (p.x, p.y, k == 0 ? centre : rim);
    }
    g.indices = fanIndices();
    return g;
}

ColouredGeometry circleOutline (float cx, float cy, float radius, float aspect, VertexColour colour)
{
    ColouredGeometry g;
    g.vertices.reserve (circleRim);
    for (int k = 1; k <= circleRim; ++k)
    {
        const auto p = onCircle (cx, cy, radius, aspect, k);
        g.vertices.emplace_back (p.x, p.y, colour);
    }
    g.indices = loopIndices();
    return g;
}

FakeAAGeometry softRing (float cx, float cy, float outerRadius, float innerRadius, float aspect, VertexColour colour)
{
    FakeAAGeometry g;
    g.vertices.reserve (2 * circleRim);
    for (int k = 1; k <= circleRim; ++k)
    {
        const auto outer = onCircle (cx, cy, outerRadius, aspect, k);
        const auto inner = onCircle (cx, cy, innerRadius, aspect, k);
        // Outer and inner points alternate, giving pair p at indices 2p and 2p + 1, as ringIndices
        // expects.
        g.vertices.emplace_back (outer.x, outer.y, colour, -1.0f);
        g.vertices.emplace_back (inner.x, inner.y, colour, 1.0f);
    }
    g.indices = ringIndices();
    return g;
}

FakeAAGeometry softHalo (float cx, float cy, float radius, float aspect, VertexColour colour)
{
    FakeAAGeometry g;
    g.vertices.reserve (2 * circleRim);
    for (int k = 1; k <= circleRim; ++k)
    {
        const auto rim = onCircle (cx, cy, radius, aspect, k);
        g.vertices.emplace_back (rim.x, rim.y, colour, -1.0f);
        // Every inner point is the centre, so each band quad collapses to one triangle from the
        // rim to the centre.
        g.vertices.emplace_back (cx, cy, colour, 1.0f);
    }
    g.indices = ringIndices();
    return g;
}

FakeAAGeometry softVerticalLine (float x, float halfWidth, VertexColour colour)
{
    // Right edge +1, left edge -1; order top right, top left, bottom right, bottom left.
    return { { { x + halfWidth, 1.0f, colour, 1.0f },
               { x - halfWidth, 1.0f, colour, -1.0f },
               { x + halfWidth, -1.0f, colour, 1.0f },
               { x - halfWidth, -1.0f, colour, -1.0f } },
             quadIndices() };
}

FakeAAGeometry softHorizontalLine (float y, float halfHeight, VertexColour colour)
{
    // Top edge +1, bottom edge -1, each spanning the full width.
    return { { { -1.0f, y + halfHeight, colour, 1.0f },
               { 1.0f, y + halfHeight, colour, 1.0f },
               { -1.0f, y - halfHeight, colour, -1.0f },
               { 1.0f, y - halfHeight, colour, -1.0f } },
             quadIndices() };
}

} // namespace brlg::geometry

#include "curveeditor/MeshGeometry.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <set>

using namespace brlg;

namespace
{
// The buffers go to the driver byte for byte: a vertex must read back as the
// floats the attribute pointers expect (position at 0, colour at 8, the soft
// coordinate at 24), with the colour's bytes divided by 255.
TEST (MeshVertices, LieInMemoryAsTheAttributesReadThem)
{
    const auto colour = VertexColour::from (juce::Colour (0x80ff4000));
    const ColouredVertex v (0.25f, -0.5f, colour);
    float raw[6];
    static_assert (sizeof (raw) == sizeof (ColouredVertex));
    std::memcpy (raw, &v, sizeof (raw));
    const float expected[] = { 0.25f, -0.5f, 1.0f, 64.0f / 255.0f, 0.0f, 128.0f / 255.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (raw[i], expected[i]) << "float " << i;

    const FakeAAVertex s (0.25f, -0.5f, colour.withAlpha (0.13f), -1.0f);
    float soft[7];
    static_assert (sizeof (soft) == sizeof (FakeAAVertex));
    std::memcpy (soft, &s, sizeof (soft));
    EXPECT_FLOAT_EQ (soft[5], 0.13f); // an exact alpha, not rounded to a byte
    EXPECT_FLOAT_EQ (soft[6], -1.0f);
}

// Twice the signed area of each triangle, summed as absolute values: indices
// that leave a gap or fold a triangle over another change the total.
template <typename Vertex>
double coveredArea (const MeshGeometry<Vertex>& g)
{
    EXPECT_EQ (g.indices.size() % 3, 0u);
    double sum = 0.0;
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3)
    {
        const auto& a = g.vertices.at (g.indices[i]);
        const auto& b = g.vertices.at (g.indices[i + 1]);
        const auto& c = g.vertices.at (g.indices[i + 2]);
        sum += std::abs ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return sum;
}

// the area of a regular 16-gon of radius r, stretched in y by the aspect
double polygonArea (double r, double aspect)
{
    return 0.5 * 16.0 * r * r * std::sin (2.0 * juce::MathConstants<double>::pi / 16.0) * aspect;
}

template <typename Vertex>
std::set<juce::uint32> usedIndices (const MeshGeometry<Vertex>& g)
{
    return { g.indices.begin(), g.indices.end() };
}

TEST (MeshGeometry, RoundShapesCoverTheirAreaOnceAndUseEveryVertex)
{
    const float aspect = 2.5f;
    const auto white = VertexColour::from (juce::Colours::white);

    const auto d = geometry::disc (0.2f, -0.3f, 0.1f, aspect, white, white);
    EXPECT_EQ (d.vertices.size(), 17u);
    EXPECT_EQ (d.indices.size(), 48u);
    EXPECT_EQ (usedIndices (d).size(), 17u);
    EXPECT_NEAR (coveredArea (d), polygonArea (0.1, aspect), 1e-6);

    const auto ring = geometry::softRing (0.0f, 0.0f, 0.012f, 0.006f, aspect, white);
    EXPECT_EQ (ring.vertices.size(), 32u);
    EXPECT_EQ (ring.indices.size(), 96u);
    EXPECT_EQ (usedIndices (ring).size(), 32u);
    EXPECT_NEAR (coveredArea (ring), polygonArea (0.012, aspect) - polygonArea (0.006, aspect), 1e-9);

    const auto halo = geometry::softHalo (0.5f, 0.5f, 0.0085f, aspect, white);
    EXPECT_EQ (halo.vertices.size(), 32u);
    EXPECT_NEAR (coveredArea (halo), polygonArea (0.0085, aspect), 1e-9);

    const auto outline = geometry::circleOutline (0.0f, 0.0f, 0.009f, aspect, white);
    EXPECT_EQ (outline.vertices.size(), 16u);
    ASSERT_EQ (outline.indices.size(), 17u);
    EXPECT_EQ (outline.indices.front(), outline.indices.back()); // the strip closes
    EXPECT_EQ (usedIndices (outline).size(), 16u);
}

TEST (MeshGeometry, CirclesStartAtTheTopAndStretchWithTheAspect)
{
    const auto white = VertexColour::from (juce::Colours::white);
    const auto d = geometry::disc (0.2f, -0.3f, 0.1f, 3.0f, white, white.withAlpha (0.0f));

    EXPECT_FLOAT_EQ (d.vertices[0].x, 0.2f); // the centre first
    EXPECT_FLOAT_EQ (d.vertices[0].y, -0.3f);
    EXPECT_FLOAT_EQ (d.vertices[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ (d.vertices[1].x, 0.2f); // then the rim from the top, clockwise
    EXPECT_NEAR (d.vertices[1].y, -0.3f + 0.3f, 1e-6);
    EXPECT_NEAR (d.vertices[5].x, 0.2f + 0.1f, 1e-6);
    EXPECT_NEAR (d.vertices[5].y, -0.3f, 1e-6);
    EXPECT_FLOAT_EQ (d.vertices[1].alpha, 0.0f);
}

// -1 on one edge of a band and +1 on the other, so the fragment program
// fades both edges; a ring's outer rim and a halo's rim are the soft side.
TEST (MeshGeometry, SoftShapesMarkTheirEdges)
{
    const auto c = VertexColour::from (juce::Colours::red);

    const auto v = geometry::softVerticalLine (0.25f, 0.003f, c);
    const auto h = geometry::softHorizontalLine (-0.5f, 0.006f, c);
    ASSERT_EQ (v.vertices.size(), 4u);
    ASSERT_EQ (h.vertices.size(), 4u);
    EXPECT_NEAR (coveredArea (v), 0.006 * 2.0, 1e-6);
    EXPECT_NEAR (coveredArea (h), 0.012 * 2.0, 1e-6);
    for (const auto& p : v.vertices)
        EXPECT_FLOAT_EQ (p.fakeTexCoord, p.x > 0.25f ? 1.0f : -1.0f);
    for (const auto& p : h.vertices)
        EXPECT_FLOAT_EQ (p.fakeTexCoord, p.y > -0.5f ? 1.0f : -1.0f);

    const auto ring = geometry::softRing (0.0f, 0.0f, 0.012f, 0.006f, 1.0f, c);
    const auto halo = geometry::softHalo (0.1f, 0.2f, 0.0085f, 1.0f, c);
    for (size_t i = 0; i < 32; ++i)
    {
        EXPECT_FLOAT_EQ (ring.vertices[i].fakeTexCoord, i % 2 == 0 ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ (halo.vertices[i].fakeTexCoord, i % 2 == 0 ? -1.0f : 1.0f);
        if (i % 2 == 1)
        {
            EXPECT_EQ (std::make_pair (halo.vertices[i].x, halo.vertices[i].y), std::make_pair (0.1f, 0.2f));
        }
    }
}

TEST (MeshGeometry, VerticalBandSpansTheHeightWithAColourPerEdge)
{
    const auto line = VertexColour::from (juce::Colours::yellow);
    const auto band = geometry::verticalBand (0.0f, -1.0f, line.withAlpha (0.13f), line.withAlpha (0.0f));
    ASSERT_EQ (band.vertices.size(), 4u);
    EXPECT_NEAR (coveredArea (band), 2.0, 1e-6);
    EXPECT_FLOAT_EQ (band.vertices[1].alpha, 0.13f);
    EXPECT_FLOAT_EQ (band.vertices[3].x, -1.0f);
    EXPECT_FLOAT_EQ (band.vertices[3].alpha, 0.0f);
}

TEST (MeshGeometry, PartsKeepTheirListsInStep)
{
    const auto white = VertexColour::from (juce::Colours::white);
    MeshParts<ColouredVertex> parts;
    parts.add (geometry::disc (0, 0, 0.1f, 1.0f, white, white));
    parts.add (geometry::circleOutline (0, 0, 0.1f, 1.0f, white), 2.1f);

    ASSERT_EQ (parts.size(), 2u);
    EXPECT_EQ (parts.indexLists.size(), 2u);
    EXPECT_EQ (parts.vertexLists[1].size(), 16u);
    EXPECT_EQ (parts.lineWidths, (std::vector<float> { -1.0f, 2.1f }));
}
} // namespace

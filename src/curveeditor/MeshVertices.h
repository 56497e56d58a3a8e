#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cstddef>
#include <type_traits>

namespace brlg
{

// A vertex colour as the shaders read it: four floats from 0 to 1.
struct VertexColour
{
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;

    // each byte of the colour divided by 255
    static VertexColour from (juce::Colour c)
    {
        return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() };
    }

    // the same colour with an exact alpha (a juce::Colour would round it to a byte)
    VertexColour withAlpha (float newAlpha) const { return { red, green, blue, newAlpha }; }
};

// One vertex of a GLMesh, exactly as it lies in the vertex buffer: position in
// normalised device coordinates of the curve editor's viewport, then colour.
struct ColouredVertex
{
    float x = 0.0f, y = 0.0f;
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;

    ColouredVertex() = default;
    ColouredVertex (float px, float py, VertexColour c)
        : x (px), y (py), red (c.red), green (c.green), blue (c.blue), alpha (c.alpha) {}
};

// One vertex of a FakeAAMesh: a ColouredVertex followed by the coordinate
// across a soft line, -1 on one edge and +1 on the other (or on the centre of
// a halo); the fragment program fades the band out towards |1|.
struct FakeAAVertex
{
    float x = 0.0f, y = 0.0f;
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
    float fakeTexCoord = 0.0f;

    FakeAAVertex() = default;
    FakeAAVertex (float px, float py, VertexColour c, float across)
        : x (px), y (py), red (c.red), green (c.green), blue (c.blue), alpha (c.alpha), fakeTexCoord (across) {}
};

// The buffers are uploaded byte for byte and read with these strides and
// offsets by glVertexAttribPointer: no padding may creep in.
static_assert (std::is_standard_layout_v<ColouredVertex> && std::is_standard_layout_v<FakeAAVertex>);
static_assert (sizeof (ColouredVertex) == 24 && offsetof (ColouredVertex, red) == 8);
static_assert (sizeof (FakeAAVertex) == 28 && offsetof (FakeAAVertex, red) == 8
               && offsetof (FakeAAVertex, fakeTexCoord) == 24);

} // namespace brlg

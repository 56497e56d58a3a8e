/*
 * Draws soft-edged bands as indexed triangles, using a vertex layout of position, colour and a
 * coordinate across the band. The chosen fragment program scales alpha by a falloff of that
 * coordinate. Both vertex sources use position, sourceColour, destinationColour and applyInlay
 * without declaring them, and rely on the prepended inlayHead(). Each set call deletes the old
 * parts and uploads one FakeAAMeshPart per vertex list. draw then issues one triangle draw per
 * part.
 */
#include "FakeAAMesh.h"

namespace brlg
{

using namespace juce::gl;

namespace
{
// Colour and the coordinate across the band passed on, then the inlay.
const char* const softVertex = R"(
attribute float fakeTexCoord;
varying float fakeTexCoordFrag;
void main()
{
    destinationColour = sourceColour;
    fakeTexCoordFrag = fakeTexCoord;
    gl_Position = position;
    applyInlay();
}
)";

// f runs from 0 on the band's centre line to +-1 on its edges.
const char* const softGridFragment = R"(
varying vec4 destinationColour;
varying float fakeTexCoordFrag;
void main()
{
    float f = fakeTexCoordFrag;
    vec4 colour = destinationColour;
    colour.a *= 1.0 - abs (f) * abs (f);
    gl_FragColor = colour;
}
)";

// At f = 0.5 this keeps 1 - 0.125 = 87.5 % of the alpha, where softGrid keeps 75 %. Both reach 0
// at the band's edges.
const char* const softLineFragment = R"(
varying vec4 destinationColour;
varying float fakeTexCoordFrag;
void main()
{
    float f = fakeTexCoordFrag;
    vec4 colour = destinationColour;
    colour.a *= 1.0 - f * f * abs (f);
    gl_FragColor = colour;
}
)";
} // namespace

FakeAAMeshPart::FakeAAMeshPart (const std::vector<FakeAAVertex>& vertices, const std::vector<juce::uint32>& indices)
    : buffers (vertices.data(), vertices.size() * sizeof (FakeAAVertex), indices)
{
}

// Offsets come from offsetof, so the attributes follow FakeAAVertex's layout. The attribute names
// must match those used in the vertex source above.
FakeAAMesh::FakeAAMesh()
    : ShaderMesh ({ { "position", 3, offsetof (FakeAAVertex, x) },
                    { "sourceColour", 4, offsetof (FakeAAVertex, red) },
                    { "fakeTexCoord", 1, offsetof (FakeAAVertex, fakeTexCoord) } },
                  (int) sizeof (FakeAAVertex))
{
}

FakeAAMesh::~FakeAAMesh() = default;

ShaderSource FakeAAMesh::getShaderSource (Program which)
{
    // Any value other than softGrid selects softLine.
    return { inlayHead() + softVertex, which == Program::softGrid ? softGridFragment : softLineFragment };
}

bool FakeAAMesh::setShaders (juce::OpenGLContext& context, Program which)
{
    const auto source = getShaderSource (which);
    return setShaders (context, source.vertex, source.fragment);
}

void FakeAAMesh::setSinglePart (const std::vector<FakeAAVertex>& vertices, const std::vector<juce::uint32>& indices)
{
    // Clearing the owned array deletes the old parts before the new buffers are uploaded.
    parts.clear();
    parts.add (new FakeAAMeshPart (vertices, indices));
}

void FakeAAMesh::setSinglePart (const FakeAAGeometry& part)
{
    setSinglePart (part.vertices, part.indices);
}

void FakeAAMesh::setParts (const std::vector<std::vector<FakeAAVertex>>& vertexLists,
                           const std::vector<std::vector<juce::uint32>>& indexLists)
{
    // one index list per vertex list
    jassert (vertexLists.size() == indexLists.size());
    // Without the assertion, as in release builds, surplus lists of the longer vector are ignored.
    const auto count = std::min (vertexLists.size(), indexLists.size());

    parts.clear();
    for (size_t i = 0; i < count; ++i)
        parts.add (new FakeAAMeshPart (vertexLists[i], indexLists[i]));
}

void FakeAAMesh::setParts (const MeshParts<FakeAAVertex>& newParts)
{
    setParts (newParts.vertexLists, newParts.indexLists);
}

void FakeAAMesh::draw()
{
    for (auto* part : parts)
        drawPart (part->buffers, GL_TRIANGLES);
}

} // namespace brlg

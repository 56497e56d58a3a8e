#pragma once

#include "MeshGeometry.h"
#include "ShaderMesh.h"

namespace brlg
{

// One uploaded part of a FakeAAMesh: its buffers, always drawn as triangles.
class FakeAAMeshPart
{
public:
    FakeAAMeshPart (const std::vector<FakeAAVertex>& vertices, const std::vector<juce::uint32>& indices);

    const MeshBuffers buffers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FakeAAMeshPart)
};

// A mesh of soft bands (FakeAAVertex): lines drawn as triangles whose
// fragment program fades them out towards their edges, for drivers that
// cannot draw wide lines. Render thread only (see ShaderMesh); setting the
// parts deletes the old ones first.
class FakeAAMesh : public ShaderMesh
{
public:
    // The programs a FakeAAMesh is drawn with; both end in the inlay.
    enum class Program
    {
        softGrid, // alpha x (1 - f^2) across the band: thin grid lines
        softLine  // alpha x (1 - |f|^3): solid over more of the width, for curves and rings
    };

    FakeAAMesh();
    ~FakeAAMesh() override;

    bool setShaders (juce::OpenGLContext& context, Program which);
    using ShaderMesh::setShaders;
    static ShaderSource getShaderSource (Program which);

    void setSinglePart (const std::vector<FakeAAVertex>& vertices, const std::vector<juce::uint32>& indices);
    void setSinglePart (const FakeAAGeometry& part);
    void setParts (const std::vector<std::vector<FakeAAVertex>>& vertexLists,
                   const std::vector<std::vector<juce::uint32>>& indexLists);
    void setParts (const MeshParts<FakeAAVertex>& newParts);

    // Draws every part; the caller has called use().
    void draw();

    int getNumParts() const { return parts.size(); }

private:
    juce::OwnedArray<FakeAAMeshPart> parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FakeAAMesh)
};

} // namespace brlg

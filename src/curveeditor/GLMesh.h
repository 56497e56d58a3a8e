#pragma once

#include "MeshGeometry.h"
#include "ShaderMesh.h"

namespace brlg
{

// One uploaded part of a GLMesh: its buffers, drawn with one call, as a line
// strip of its own width when the width is above 0, otherwise as triangles.
class GLMeshPart
{
public:
    GLMeshPart (const std::vector<ColouredVertex>& vertices, const std::vector<juce::uint32>& indices, float lineWidth);

    const MeshBuffers buffers;
    const float lineWidth;
    const GLenum mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLMeshPart)
};

// A mesh of coloured vertices (ColouredVertex) in parts, drawn in order with
// the mesh's own shader program: the curve editor's fills, discs, lines,
// playheads and highlights. Render thread only (see ShaderMesh); setting the
// parts deletes the old ones first, so rebuilds never accumulate parts.
class GLMesh : public ShaderMesh
{
public:
    // The programs a GLMesh is drawn with. Every one ends in the inlay that
    // puts device coordinates -1 to 1 onto the curve area of the editor.
    enum class Program
    {
        inlay,         // plain colours
        texturedInlay, // alpha shaped by the red channel of the texture on unit 0
        playhead,      // moved to "pos" with a trail of length "speed"
        playheadDot    // moved to ("pos_x", "pos_y")
    };

    // uniform indices of the playhead and playhead-dot programs
    static constexpr int posUniform = 0, speedUniform = 1;
    static constexpr int posXUniform = 0, posYUniform = 1;

    GLMesh();
    ~GLMesh() override;

    // Builds the program and adds its uniforms in the order of the indices above.
    bool setShaders (juce::OpenGLContext& context, Program which);
    using ShaderMesh::setShaders;
    static ShaderSource getShaderSource (Program which);

    // The mesh holds exactly this one part afterwards.
    void setSinglePart (const std::vector<ColouredVertex>& vertices, const std::vector<juce::uint32>& indices,
                        float lineWidth);
    void setSinglePart (const ColouredGeometry& part, float lineWidth = -1.0f);
    // One part per pair, all triangles.
    void setParts (const std::vector<std::vector<ColouredVertex>>& vertexLists,
                   const std::vector<std::vector<juce::uint32>>& indexLists);
    // One part per triple, each with its own line width.
    void setPartsWithWidths (const std::vector<std::vector<ColouredVertex>>& vertexLists,
                             const std::vector<std::vector<juce::uint32>>& indexLists,
                             const std::vector<float>& lineWidths);
    void setParts (const MeshParts<ColouredVertex>& newParts);

    // Draws every part; the caller has called use() and set the uniforms.
    void draw();

    int getNumParts() const { return parts.size(); }

private:
    juce::OwnedArray<GLMeshPart> parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLMesh)
};

} // namespace brlg

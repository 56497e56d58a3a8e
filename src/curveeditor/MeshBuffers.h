#pragma once

#include <juce_opengl/juce_opengl.h>
#include <vector>

namespace brlg
{

// The vertex and index buffer of one mesh part. Created, bound and deleted on
// the render thread while the context that made them is current; a part owns
// its buffers and deletes both when it is destroyed.
class MeshBuffers
{
public:
    // Uploads the vertices (vertexBytes bytes) and the 32-bit indices with
    // GL_STATIC_DRAW. Both buffers stay bound afterwards.
    MeshBuffers (const void* vertices, size_t vertexBytes, const std::vector<juce::uint32>& indices);
    ~MeshBuffers();

    void bind() const;
    int getIndexCount() const { return indexCount; }

private:
    GLuint vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeshBuffers)
};

} // namespace brlg

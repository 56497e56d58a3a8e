/*
 * Wraps one GL vertex buffer and one element buffer. The constructor generates and fills both,
 * bind rebinds them before a draw, and the destructor deletes them; each of these calls needs the
 * context that created the buffers to be current.
 */
#include "MeshBuffers.h"

namespace brlg
{

using namespace juce::gl;

MeshBuffers::MeshBuffers (const void* vertices, size_t vertexBytes, const std::vector<juce::uint32>& indices)
    : indexCount ((int) indices.size())
{
    glGenBuffers (1, &vertexBuffer);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) vertexBytes, vertices, GL_STATIC_DRAW);

    glGenBuffers (1, &indexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Byte size is the index count times 4, e.g. 6 quad indices take 24 bytes.
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (indices.size() * sizeof (juce::uint32)), indices.data(),
                  GL_STATIC_DRAW);
}

MeshBuffers::~MeshBuffers()
{
    glDeleteBuffers (1, &vertexBuffer);
    glDeleteBuffers (1, &indexBuffer);
}

void MeshBuffers::bind() const
{
    // Both are rebound because another mesh part may have bound its own buffers since these were
    // made.
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

} // namespace brlg

/*
 * Owns one GL shader program for a mesh and draws index buffers with it. setShaders builds and
 * links the program and records one attribute location per layout entry. addUniform then appends
 * uniform locations, so setUniform can address them by the order they were added. setShaders
 * clears that list, so uniforms must be added again after each call. use makes the program current
 * before setUniform or drawPart. drawPart binds the buffers, points each attribute the program has
 * at its offset in the interleaved vertex, draws, and disables the arrays again.
 */
#include "ShaderMesh.h"

namespace brlg
{

using namespace juce::gl;

// The inlay leaves a margin of 1 % of the width and 2.441 % of the height
// on each side of the viewport, where the curve area's frame is drawn.
juce::String ShaderMesh::inlayHead()
{
    // The scale factors put device x 1 at 0.98 and device y 1 at 0.95118, leaving the frame margin
    // free.
    return R"(
attribute vec4 position;
attribute vec4 sourceColour;
varying vec4 destinationColour;
const float editorInlayX = 0.01;
const float editorInlayY = 0.02441;
void applyInlay()
{
    gl_Position.x *= 1.0 - 2.0 * editorInlayX;
    gl_Position.y *= 1.0 - 2.0 * editorInlayY;
}
)";
}

ShaderMesh::ShaderMesh (std::vector<AttributeLayout> layoutToUse, int stride)
    : layout (std::move (layoutToUse)), vertexStride (stride), attributes (layout.size(), -1)
{
}

ShaderMesh::~ShaderMesh() = default;

bool ShaderMesh::setShaders (juce::OpenGLContext& context, const juce::String& vertexSource,
                             const juce::String& fragmentSource)
{
    // the old program goes first, so its name is deleted while ours is made
    program.reset();
    program = std::make_unique<juce::OpenGLShaderProgram> (context);
    // The old locations belonged to the deleted program and are dropped.
    uniforms.clear();

    linked = program->addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexSource))
             && program->addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentSource))
             && program->link();

    if (! linked)
    {
        DBG ("Curve editor shader failed: " << program->getLastError());
    }

    // A program that failed gets -1 for every attribute.
    for (size_t i = 0; i < layout.size(); ++i)
        attributes[i] = linked ? glGetAttribLocation (program->getProgramID(), layout[i].name) : -1;

    return linked;
}

void ShaderMesh::addUniform (const char* name)
{
    // When the program did not link, -1 is pushed anyway, so the index still counts.
    uniforms.push_back (linked ? glGetUniformLocation (program->getProgramID(), name) : -1);
}

void ShaderMesh::setUniform (int index, float value)
{
    // An index out of range, or a uniform the program lacks, is ignored.
    if (juce::isPositiveAndBelow (index, (int) uniforms.size()) && uniforms[(size_t) index] >= 0)
        glUniform1f (uniforms[(size_t) index], value);
}

void ShaderMesh::use()
{
    // Program 0 unbinds any program, so a failed mesh leaves none current.
    glUseProgram (linked ? program->getProgramID() : 0);
}

void ShaderMesh::drawPart (const MeshBuffers& part, GLenum mode) const
{
    if (! linked)
        return;

    part.bind();

    for (size_t i = 0; i < layout.size(); ++i)
    {
        if (attributes[i] < 0)
            continue;

        const auto location = (GLuint) attributes[i];
        // The offset goes in as a pointer, read relative to the vertex buffer that bind left
        // bound. Every attribute shares the one stride.
        glVertexAttribPointer (location, layout[i].components, GL_FLOAT, GL_FALSE, vertexStride,
                               reinterpret_cast<const void*> (layout[i].offset));
        glEnableVertexAttribArray (location);
    }

    // Reads getIndexCount unsigned 32-bit indices from the start of the bound element buffer.
    glDrawElements (mode, part.getIndexCount(), GL_UNSIGNED_INT, nullptr);

    // Disabling the arrays afterwards keeps the next mesh, which may have fewer attributes, from
    // reading arrays enabled here.
    for (auto location : attributes)
        if (location >= 0)
            glDisableVertexAttribArray ((GLuint) location);
}

} // namespace brlg

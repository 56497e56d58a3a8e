/*
 * Draws coloured vertices with one of four shader programs, each ending in the inlay. setShaders
 * builds the program and, for the two playhead programs, registers uniforms in the order the
 * header's index constants expect. Setting parts deletes the old ones and uploads new buffers, one
 * GLMeshPart each. draw walks the parts in order, setting the GL line width before each line
 * strip. The caller must use() the program and set its uniforms first.
 */
#include "GLMesh.h"

namespace brlg
{

using namespace juce::gl;

namespace
{
const char* const plainFragment = R"(
varying vec4 destinationColour;
void main()
{
    gl_FragColor = destinationColour;
}
)";

const char* const inlayVertex = R"(
void main()
{
    destinationColour = sourceColour;
    gl_Position = position;
    applyInlay();
}
)";

// The texture coordinate follows the inlaid position, so the texture spans
// the viewport whatever the inlay.
const char* const texturedVertex = R"(
varying vec2 texCoordOut;
void main()
{
    destinationColour = sourceColour;
    gl_Position = position;
    applyInlay();
    texCoordOut = 0.5 + 0.5 * gl_Position.xy;
}
)";

// Black texels keep 30 % of the alpha, full red keeps all of it.
const char* const texturedFragment = R"(
varying vec4 destinationColour;
varying vec2 texCoordOut;
uniform sampler2D image;
void main()
{
    vec4 colour = destinationColour;
    colour.a *= 0.3 + 0.7 * texture2D (image, texCoordOut).r;
    gl_FragColor = colour;
}
)";

// The trail's far edge (x = -1) is pulled to -speed, then the whole playhead
// moves to pos.
const char* const playheadVertex = R"(
uniform float pos;
uniform float speed;
void main()
{
    destinationColour = sourceColour;
    gl_Position = position;
    if (gl_Position.x < -0.5)
        gl_Position.x = -speed;
    gl_Position.x += pos;
    applyInlay();
}
)";

// The dot is shifted before the inlay. So pos_x = 0.5 moves it a quarter of the width that the
// inlay maps -1 to 1 onto.
const char* const playheadDotVertex = R"(
uniform float pos_x;
uniform float pos_y;
void main()
{
    destinationColour = sourceColour;
    gl_Position = position;
    gl_Position.x += pos_x;
    gl_Position.y += pos_y;
    applyInlay();
}
)";
} // namespace

GLMeshPart::GLMeshPart (const std::vector<ColouredVertex>& vertices, const std::vector<juce::uint32>& indices,
                        float width)
    : buffers (vertices.data(), vertices.size() * sizeof (ColouredVertex), indices),
      lineWidth (width),
      mode (width > 0.0f ? GL_LINE_STRIP : GL_TRIANGLES)
{
}

// The same position and colour layout as the soft mesh, without the band coordinate.
GLMesh::GLMesh()
    : ShaderMesh ({ { "position", 3, offsetof (ColouredVertex, x) },
                    { "sourceColour", 4, offsetof (ColouredVertex, red) } },
                  (int) sizeof (ColouredVertex))
{
}

// parts go before the program (the base), as their owner requires
GLMesh::~GLMesh() = default;

ShaderSource GLMesh::getShaderSource (Program which)
{
    switch (which)
    {
        // A mid-grey texel with red 0.5 keeps 0.3 + 0.35 = 65 % of the alpha.
        case Program::texturedInlay: return { inlayHead() + texturedVertex, texturedFragment };
        case Program::playhead:      return { inlayHead() + playheadVertex, plainFragment };
        case Program::playheadDot:   return { inlayHead() + playheadDotVertex, plainFragment };
        case Program::inlay:
        // Any unlisted value falls back to the plain inlay program.
        default:                     return { inlayHead() + inlayVertex, plainFragment };
    }
}

bool GLMesh::setShaders (juce::OpenGLContext& context, Program which)
{
    const auto source = getShaderSource (which);
    const bool ok = setShaders (context, source.vertex, source.fragment);

    // Uniform indices follow the order of addUniform, so pos is 0 and speed is 1, matching
    // posUniform and speedUniform.
    if (which == Program::playhead)
    {
        addUniform ("pos");
        addUniform ("speed");
    }
    else if (which == Program::playheadDot)
    {
        addUniform ("pos_x");
        addUniform ("pos_y");
    }

    return ok;
}

void GLMesh::setSinglePart (const std::vector<ColouredVertex>& vertices, const std::vector<juce::uint32>& indices,
                            float lineWidth)
{
    parts.clear();
    parts.add (new GLMeshPart (vertices, indices, lineWidth));
}

void GLMesh::setSinglePart (const ColouredGeometry& part, float lineWidth)
{
    setSinglePart (part.vertices, part.indices, lineWidth);
}

void GLMesh::setParts (const std::vector<std::vector<ColouredVertex>>& vertexLists,
                       const std::vector<std::vector<juce::uint32>>& indexLists)
{
    // A width of -1 for every list makes every part triangles.
    setPartsWithWidths (vertexLists, indexLists, std::vector<float> (vertexLists.size(), -1.0f));
}

void GLMesh::setPartsWithWidths (const std::vector<std::vector<ColouredVertex>>& vertexLists,
                                 const std::vector<std::vector<juce::uint32>>& indexLists,
                                 const std::vector<float>& lineWidths)
{
    // one index list and one width per vertex list
    jassert (vertexLists.size() == indexLists.size() && vertexLists.size() == lineWidths.size());
    // Without the assertion, mismatched sizes use only the shortest list's count.
    const auto count = std::min ({ vertexLists.size(), indexLists.size(), lineWidths.size() });

    parts.clear();
    for (size_t i = 0; i < count; ++i)
        parts.add (new GLMeshPart (vertexLists[i], indexLists[i], lineWidths[i]));
}

void GLMesh::setParts (const MeshParts<ColouredVertex>& newParts)
{
    setPartsWithWidths (newParts.vertexLists, newParts.indexLists, newParts.lineWidths);
}

void GLMesh::draw()
{
    for (auto* part : parts)
    {
        // The line width is set before each line strip because parts can differ in width. Triangle
        // parts leave it as the last strip set it.
        if (part->lineWidth > 0.0f)
            glLineWidth (part->lineWidth);

        drawPart (part->buffers, part->mode);
    }
}

} // namespace brlg

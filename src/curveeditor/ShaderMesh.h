#pragma once

#include "MeshBuffers.h"
#include <juce_opengl/juce_opengl.h>
#include <memory>
#include <vector>

namespace brlg
{

// The GLSL of one shader program, written with attribute and varying
// variables and gl_FragColor; ShaderMesh::setShaders translates it to the
// GLSL version of the context it is built in.
struct ShaderSource
{
    juce::String vertex, fragment;
};

// What GLMesh and FakeAAMesh share: the shader program a mesh is drawn with,
// its attribute locations (looked up by name) and its uniforms (addressed by
// the index in which they were added). Render thread only, with the context
// that built the program current; destroying the mesh deletes the program.
class ShaderMesh
{
public:
    virtual ~ShaderMesh();

    // Replaces the program with one built from these sources in the context:
    // the vertex shader, then (only when it compiled) the fragment shader,
    // then (only when that compiled too) the link. Looks the attributes up
    // anew and drops the uniforms of the old program. Returns whether the
    // program linked; a failure is written to the debug log only.
    bool setShaders (juce::OpenGLContext& context, const juce::String& vertexSource, const juce::String& fragmentSource);

    // Appends a uniform handle for name, also when the program lacks it
    // (setting it then does nothing), so later indices stay as expected.
    void addUniform (const char* name);
    // glUniform1f on the uniform at index; the program must be in use.
    void setUniform (int index, float value);

    // Makes this mesh's program current (no program when it did not link).
    void use();

    bool isLinked() const { return linked; }

    // The vertex-shader text every program starts from: the attributes
    // "position" and "sourceColour", the varying destinationColour and
    // applyInlay(), which puts device coordinates -1 to 1 onto the curve area.
    static juce::String inlayHead();
    int getNumUniforms() const { return (int) uniforms.size(); }

protected:
    // One vertex attribute: name, float components and byte offset in the vertex.
    struct AttributeLayout
    {
        const char* name;
        int components;
        size_t offset;
    };

    ShaderMesh (std::vector<AttributeLayout> layout, int vertexStride);

    // Draws one part with the attributes this program has. A mesh whose
    // program did not link draws nothing.
    void drawPart (const MeshBuffers& part, GLenum mode) const;

private:
    const std::vector<AttributeLayout> layout;
    const int vertexStride;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    bool linked = false;
    std::vector<GLint> uniforms;   // locations, -1 where the program lacks the name
    std::vector<GLint> attributes; // one per layout entry, -1 where absent

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShaderMesh)
};

} // namespace brlg

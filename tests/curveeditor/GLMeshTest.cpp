#include "curveeditor/FakeAAMesh.h"
#include "curveeditor/GLMesh.h"
#include "support/GLTestSurface.h"
#include <gtest/gtest.h>

using namespace brlg;
using namespace juce::gl;

namespace
{
// Draws meshes into an offscreen picture of W x H pixels on the render thread
// of a real context (Mesa's llvmpipe under Xvfb), then reads pixels back:
// what the curve editor draws must land where its device coordinates say,
// after the inlay that puts -1..1 onto 98 % of the width and 95.118 % of the
// height.
class GLMeshTest : public ::testing::Test
{
protected:
    static constexpr int W = 200, H = 100;

    GLTestSurface surface;

    struct Picture
    {
        juce::Image image;
        GLenum error = GL_NO_ERROR;

        // pixel at device coordinates before the inlay (the playhead and dot
        // programs move vertices before their inlay too)
        juce::Colour at (float x, float y) const
        {
            const int px = juce::jlimit (0, W - 1, (int) ((x * 0.98f + 1.0f) * 0.5f * W));
            const int py = juce::jlimit (0, H - 1, (int) ((y * (1.0f - 2.0f * 0.02441f) + 1.0f) * 0.5f * H));
            return pixel (px, py);
        }
        // pixel in GL's own coordinates, origin bottom left
        juce::Colour pixel (int px, int py) const
        {
            return image.isValid() ? image.getPixelAt (px, H - 1 - py) : juce::Colour();
        }
    };

    // Runs draw on the render thread into a cleared black picture with the
    // curve editor's blending on. The first GL error of the whole job is kept.
    Picture render (std::function<void (juce::OpenGLContext&)> draw)
    {
        Picture picture;
        const bool ran = surface.run ([&] (juce::OpenGLContext& context)
        {
            juce::OpenGLHelpers::resetErrorState();
            picture.image = GLTestSurface::drawOffscreen (context, W, H, [&]
            {
                glEnable (GL_BLEND);
                glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                draw (context);
            });
            picture.error = glGetError();
            glUseProgram (0);
        });
        EXPECT_TRUE (ran) << "the render thread never ran the job";
        return picture;
    }

    static ColouredGeometry fullQuad (juce::Colour c)
    {
        const auto v = VertexColour::from (c);
        return { { { -1, -1, v }, { -1, 1, v }, { 1, -1, v }, { 1, 1, v } }, geometry::quadIndices() };
    }
};

// Every one of the six programs compiles and links in a 3.2 core context,
// where the sources are translated to GLSL 1.50.
TEST_F (GLMeshTest, AllSixProgramsLinkInTheContext)
{
    std::vector<bool> linked;
    double glsl = 0;
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        glsl = juce::OpenGLShaderProgram::getLanguageVersion();
        for (auto p : { GLMesh::Program::inlay, GLMesh::Program::texturedInlay, GLMesh::Program::playhead,
                        GLMesh::Program::playheadDot })
        {
            GLMesh mesh;
            linked.push_back (mesh.setShaders (context, p));
        }
        for (auto p : { FakeAAMesh::Program::softGrid, FakeAAMesh::Program::softLine })
        {
            FakeAAMesh mesh;
            linked.push_back (mesh.setShaders (context, p));
        }
    });
    EXPECT_GE (glsl, 1.5);
    EXPECT_EQ (linked, std::vector<bool> (6, true));
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
}

// The inlay leaves the frame of the curve area untouched; inside it, the
// mesh's colours reach the screen as they are.
TEST_F (GLMeshTest, InlayProgramFillsTheCurveAreaOnly)
{
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        GLMesh mesh;
        mesh.setShaders (context, GLMesh::Program::inlay);
        mesh.setSinglePart (fullQuad (juce::Colour (0xffff8000)));
        mesh.use();
        mesh.draw();
    });
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (picture.at (0, 0), juce::Colour (0xffff8000));
    EXPECT_EQ (picture.pixel (3, 50), juce::Colour (0xffff8000)); // 2 px margin left and right
    EXPECT_EQ (picture.pixel (1, 50), juce::Colours::black);
    EXPECT_EQ (picture.pixel (W - 2, 50), juce::Colours::black);
    EXPECT_EQ (picture.pixel (100, 1), juce::Colours::black); // 2.4 px at the top and bottom
    EXPECT_EQ (picture.pixel (100, H - 2), juce::Colours::black);
    EXPECT_EQ (picture.pixel (100, 3), juce::Colour (0xffff8000));
}

// The textured program keeps 30 % of the alpha where the texture on unit 0
// is black and all of it where its red channel is full.
TEST_F (GLMeshTest, TexturedInlayTakesTheTexturePattern)
{
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        juce::Image pattern (juce::Image::ARGB, 64, 16, true);
        juce::Graphics g (pattern);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::red);
        g.fillRect (32, 0, 32, 16);
        juce::OpenGLTexture texture;
        texture.loadImage (pattern);
        texture.bind();

        GLMesh mesh;
        mesh.setShaders (context, GLMesh::Program::texturedInlay);
        mesh.setSinglePart (fullQuad (juce::Colours::white));
        mesh.use();
        mesh.draw();
        texture.unbind();
        texture.release();
    });
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_NEAR (picture.at (-0.5f, 0).getRed(), 0.3 * 255, 2);
    EXPECT_EQ (picture.at (0.5f, 0).getRed(), 255);
}

// The playhead moves by "pos", and its trail (whose far edge lies at -1 in
// the mesh) is pulled in to a length of "speed".
TEST_F (GLMeshTest, PlayheadMovesAndStretchesItsTrailByUniforms)
{
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        const auto white = VertexColour::from (juce::Colours::white);
        MeshParts<ColouredVertex> parts;
        parts.add (geometry::verticalBand (0.02f, -0.02f, white, white));
        parts.add (geometry::verticalBand (0.0f, -1.0f, white.withAlpha (0.5f), white.withAlpha (0.5f)));

        GLMesh mesh;
        mesh.setShaders (context, GLMesh::Program::playhead);
        mesh.setParts (parts);
        mesh.use();
        mesh.setUniform (GLMesh::posUniform, 0.5f);
        mesh.setUniform (GLMesh::speedUniform, 0.3f);
        mesh.draw();
    });
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (picture.at (0.5f, 0).getRed(), 255);             // the line at pos
    EXPECT_NEAR (picture.at (0.25f, 0).getRed(), 128, 2);       // inside the trail, near its end
    EXPECT_EQ (picture.at (0.1f, 0), juce::Colours::black);     // behind the trail's end at pos - speed
    EXPECT_EQ (picture.at (-0.5f, 0), juce::Colours::black);    // where the mesh itself lies
}

TEST_F (GLMeshTest, PlayheadDotMovesByUniforms)
{
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        const auto green = VertexColour::from (juce::Colours::lime);
        GLMesh mesh;
        mesh.setShaders (context, GLMesh::Program::playheadDot);
        mesh.setSinglePart (geometry::disc (0, 0, 0.1f, 2.0f, green, green));
        mesh.use();
        mesh.setUniform (GLMesh::posXUniform, -0.5f);
        mesh.setUniform (GLMesh::posYUniform, 0.5f);
        mesh.draw();
    });
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (picture.at (-0.5f, 0.5f), juce::Colours::lime);
    EXPECT_EQ (picture.at (0, 0), juce::Colours::black);
}

// Soft bands fade from full alpha on their centre line to nothing at their
// edges; the grid's falloff 1 - f^2 is thinner than the curve's 1 - |f|^3.
TEST_F (GLMeshTest, SoftProgramsFadeTowardsTheEdges)
{
    struct Case
    {
        FakeAAMesh::Program program;
        double expectedAtThreeQuarters;
    };
    for (const auto& c : { Case { FakeAAMesh::Program::softGrid, 1.0 - 0.75 * 0.75 },
                           Case { FakeAAMesh::Program::softLine, 1.0 - 0.75 * 0.75 * 0.75 } })
    {
        const auto picture = render ([&] (juce::OpenGLContext& context)
        {
            FakeAAMesh mesh;
            mesh.setShaders (context, c.program);
            mesh.setSinglePart (geometry::softVerticalLine (0.0f, 0.5f, VertexColour::from (juce::Colours::white)));
            mesh.use();
            mesh.draw();
        });
        EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
        EXPECT_GE (picture.at (0, 0).getRed(), 253);
        EXPECT_NEAR (picture.at (0.375f, 0).getRed(), c.expectedAtThreeQuarters * 255, 6);
        EXPECT_NEAR (picture.at (-0.375f, 0).getRed(), c.expectedAtThreeQuarters * 255, 6);
        EXPECT_EQ (picture.at (0.6f, 0), juce::Colours::black);
    }
}

// A part with a line width is a line strip of that width; without one the
// same vertices are triangles.
TEST_F (GLMeshTest, LineWidthMakesALineStrip)
{
    const auto white = VertexColour::from (juce::Colours::white);
    const std::vector<ColouredVertex> strip { { -0.5f, 0, white }, { 0.5f, 0, white }, { 0.5f, 0.5f, white } };
    const std::vector<juce::uint32> order { 0, 1, 2 };

    for (const float width : { 3.0f, -1.0f, 0.0f })
    {
        const auto picture = render ([&] (juce::OpenGLContext& context)
        {
            GLMesh mesh;
            mesh.setShaders (context, GLMesh::Program::inlay);
            mesh.setSinglePart (strip, order, width);
            mesh.use();
            mesh.draw();
        });
        EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR) << width;

        // a column through the horizontal stroke, away from its ends
        const int column = W / 2 - 20;
        int lit = 0;
        for (int y = 0; y < H; ++y)
            lit += picture.pixel (column, y).getRed() > 100 ? 1 : 0;

        if (width > 0)
            EXPECT_EQ (lit, 3) << "a line three pixels wide";
        else
            EXPECT_GT (picture.at (0.4f, 0.2f).getRed(), 200) << "a filled triangle, width " << width;
    }
}

// Setting parts again replaces them all; the earlier geometry is gone from
// the picture and from the mesh. A mesh without parts draws nothing.
TEST_F (GLMeshTest, SettingPartsReplacesTheOldOnes)
{
    int partsAfter = -1, emptyParts = -1;
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        const auto red = VertexColour::from (juce::Colours::red);
        MeshParts<ColouredVertex> first, second;
        first.add (geometry::disc (-0.5f, 0, 0.2f, 2.0f, red, red));
        first.add (geometry::disc (0.5f, 0, 0.2f, 2.0f, red, red));
        second.add (geometry::disc (0, 0, 0.2f, 2.0f, red, red));

        GLMesh mesh, empty;
        mesh.setShaders (context, GLMesh::Program::inlay);
        empty.setShaders (context, GLMesh::Program::inlay);
        mesh.setParts (first);
        mesh.setParts (second);
        partsAfter = mesh.getNumParts();
        emptyParts = empty.getNumParts();
        mesh.use();
        mesh.draw();
        empty.use();
        empty.draw();

        FakeAAMesh soft;
        soft.setShaders (context, FakeAAMesh::Program::softLine);
        MeshParts<FakeAAVertex> rings;
        rings.add (geometry::softRing (-0.5f, 0, 0.2f, 0.1f, 2.0f, red));
        soft.setParts (rings);
        soft.setSinglePart (geometry::softHalo (0, 0.5f, 0.1f, 2.0f, red));
        EXPECT_EQ (soft.getNumParts(), 1);
    });
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (partsAfter, 1);
    EXPECT_EQ (emptyParts, 0);
    EXPECT_EQ (picture.at (0, 0), juce::Colours::red);
    EXPECT_EQ (picture.at (-0.5f, 0), juce::Colours::black);
    EXPECT_EQ (picture.at (0.5f, 0), juce::Colours::black);
}

// A uniform the program lacks still takes its index, so the ones after it
// keep theirs; a program that fails to compile draws nothing and raises no
// GL error.
TEST_F (GLMeshTest, MissingUniformsAndBrokenProgramsStayQuiet)
{
    bool brokenLinked = true;
    const auto picture = render ([&] (juce::OpenGLContext& context)
    {
        const auto source = GLMesh::getShaderSource (GLMesh::Program::playheadDot);
        GLMesh dot;
        dot.setShaders (context, source.vertex, source.fragment);
        dot.addUniform ("no_such_uniform");
        dot.addUniform ("pos_x");
        dot.addUniform ("pos_y");
        const auto white = VertexColour::from (juce::Colours::white);
        dot.setSinglePart (geometry::disc (0, 0, 0.1f, 2.0f, white, white));
        dot.use();
        dot.setUniform (0, 1.0f);
        dot.setUniform (1, 0.5f);
        dot.setUniform (2, 0.0f);
        dot.draw();

        GLMesh broken;
        brokenLinked = broken.setShaders (context, "void main() { this is not GLSL }", source.fragment);
        broken.setSinglePart (fullQuad (juce::Colours::white));
        broken.addUniform ("pos_x");
        broken.setUniform (0, 1.0f);
        broken.use();
        broken.draw();
    });
    EXPECT_FALSE (brokenLinked);
    EXPECT_EQ (picture.error, (GLenum) GL_NO_ERROR);
    EXPECT_EQ (picture.at (0.5f, 0), juce::Colours::white);
    EXPECT_EQ (picture.at (-0.5f, 0), juce::Colours::black);
}
} // namespace

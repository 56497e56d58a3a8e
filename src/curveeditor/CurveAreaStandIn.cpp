/*
 * Draws a placeholder for the curve editor: setLineRenderer makes empty meshes, render sets their
 * programs on the first frame and rebuilds their geometry whenever the zoom step changes, then
 * draws into the editor's curve rectangle, and release drops them.
 */
#include "CurveAreaStandIn.h"

namespace brlg
{

using namespace juce::gl;

CurveAreaStandIn::CurveAreaStandIn() = default;
CurveAreaStandIn::~CurveAreaStandIn() = default;

void CurveAreaStandIn::setLineRenderer (LineRenderer mode)
{
    // Dropping the old meshes first also resets builtForStep to 0, so the next render sets shaders
    // on the new meshes.
    release();
    lineRenderer = mode;
    fill = std::make_unique<GLMesh>();
    if (mode == LineRenderer::FakeAA)
        softLine = std::make_unique<FakeAAMesh>();
    else
        line = std::make_unique<GLMesh>();
}

void CurveAreaStandIn::release()
{
    fill.reset();
    line.reset();
    softLine.reset();
    builtForStep = 0;
}

void CurveAreaStandIn::render (juce::OpenGLContext& context, const GuiLayout& layout, int step)
{
    if (fill == nullptr)
        return;

    const auto area = layout.getBoundsFloat ("MsegEditor", step).toNearestIntEdges();
    if (area.isEmpty())
        return;

    const auto white = VertexColour::from (juce::Colours::white);
    // A builtForStep of 0 marks fresh meshes, so programs are set once per set of meshes.
    if (builtForStep == 0)
    {
        fill->setShaders (context, GLMesh::Program::texturedInlay);
        if (line != nullptr)
            line->setShaders (context, GLMesh::Program::inlay);
        if (softLine != nullptr)
            softLine->setShaders (context, FakeAAMesh::Program::softLine);
    }
    if (builtForStep != step)
    {
        fill->setSinglePart (geometry::verticalBand (-1.0f, 1.0f, white.withAlpha (0.25f), white.withAlpha (0.25f)));
        // as wide as the curve is drawn: a line 0.6 % of the height wide, or
        // a soft band 0.01 either way (about 1 % of the height in all)
        if (line != nullptr)
            line->setSinglePart ({ { -1.0f, 0.0f, white }, { 1.0f, 0.0f, white } }, { 0, 1 },
                                 0.006f * (float) area.getHeight());
        if (softLine != nullptr)
            softLine->setSinglePart (geometry::softHorizontalLine (0.0f, 0.01f, white));
        builtForStep = step;
    }

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // the editor's framebuffer has its origin bottom left
    const auto scale = (float) context.getRenderingScale();
    // The editor is 96 units tall per zoom step, so step 4 gives 384, and subtracting the area's
    // bottom turns JUCE's top-down y into GL's bottom-up origin.
    const int editorHeight = step * 96;
    glViewport ((int) ((float) area.getX() * scale), (int) ((float) (editorHeight - area.getBottom()) * scale),
                juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale));

    fill->use();
    fill->draw();
    if (line != nullptr)
    {
        line->use();
        line->draw();
    }
    if (softLine != nullptr)
    {
        softLine->use();
        softLine->draw();
    }

    // Unbinds the program and both buffers so that later drawing in this context does not inherit
    // them.
    glUseProgram (0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace brlg

#pragma once

#include "FakeAAMesh.h"
#include "GLMesh.h"
#include "LineRenderer.h"
#include "ui/layout/GuiLayout.h"
#include <memory>

namespace brlg
{

// Stand-in for the selected curve's OpenGL editor until the curve panels
// draw their own: it draws into the curve editor's rectangle ("MsegEditor")
// a faint fill that takes the curve pattern bound on texture unit 0 and a
// middle line in the chosen line mode, with the lifecycle every curve editor
// follows. Render thread only: meshes are made by setLineRenderer, built and
// drawn by render and deleted by release, with the editor's context current.
class CurveAreaStandIn
{
public:
    CurveAreaStandIn();
    ~CurveAreaStandIn();

    // Deletes the meshes and makes empty ones for the mode; the next frame
    // builds them and their programs.
    void setLineRenderer (LineRenderer mode);

    // One frame at the zoom step: viewport on the curve editor's rectangle
    // of the editor (144 x 96 units at that step), then fill and line.
    void render (juce::OpenGLContext& context, const GuiLayout& layout, int step);

    // Deletes every mesh; nothing is drawn until setLineRenderer runs again.
    void release();

private:
    LineRenderer lineRenderer = LineRenderer::Lines;
    std::unique_ptr<GLMesh> fill, line;
    std::unique_ptr<FakeAAMesh> softLine;
    int builtForStep = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveAreaStandIn)
};

} // namespace brlg

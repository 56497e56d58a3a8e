#include "MSEGGLEditor.h"
#include "engine/MSEGCurveModel.h"
#include "engine/MSEGEngine.h"
#include "engine/ParameterIds.h"
#include <cmath>

namespace brlg
{

using namespace juce::gl;

namespace
{
// Two playheads (or dots) this close in phase are drawn as one, the left.
constexpr float samePhase = 0.001f;

// Flag size and places as shares of the editor: 2.8 % of its width wide and
// 8 % of its height high, hanging from the top of the curve area (2.441 %
// down), the right flag 1.1 flag heights lower; each starts one pixel right
// of its phase line, which lies 1 % of the width plus 98 % times the phase
// from the left.
constexpr float flagWidth = 0.028f, flagHeight = 0.08f;
constexpr float areaLeft = 0.01f, areaTop = 0.02441f, areaWidth = 0.98f;
constexpr float rightFlagDrop = 1.1f;

// The grid as a parameter gives it: whole cells, at least one; a value that
// is not a number counts as one cell.
int gridCells (const std::atomic<float>* parameter, int fallback)
{
    const float v = parameter != nullptr ? parameter->load (std::memory_order_relaxed) : (float) fallback;
    if (! std::isfinite (v))
        return 1;
    return (int) juce::jlimit (1.0f, 64.0f, v);
}

template <typename Mesh>
void drawMesh (const std::unique_ptr<Mesh>& mesh)
{
    if (mesh == nullptr)
        return;
    mesh->use();
    mesh->draw();
}

// Uploads one geometry as the mesh's only part, or no part when it is empty
// (a curve with fewer than two points), so nothing is drawn from it.
template <typename Mesh, typename Vertex, typename... Width>
void upload (Mesh& mesh, const MeshGeometry<Vertex>& geometry, Width... width)
{
    if (geometry.vertices.empty())
        mesh.setParts (MeshParts<Vertex>());
    else
        mesh.setSinglePart (geometry, width...);
}
} // namespace

MSEGGLEditor::MSEGGLEditor (QuillmarrowAudioProcessor& owner, juce::Component& host,
                            juce::AudioProcessorValueTreeState& parameterTree, MSEGCurveModel& curve,
                            juce::OpenGLContext& context, std::string number)
    : MSEGBaseEditor (owner, host, parameterTree, number, curve),
      openGLContext (context),
      gridXParameter (parameterTree.getRawParameterValue (ids::curve (juce::String (number), "_grid_x"))),
      gridYParameter (parameterTree.getRawParameterValue (ids::curve (juce::String (number), "_grid_y")))
{
    addAndMakeVisible (leftMarker);
    addAndMakeVisible (rightMarker);
    updateColours();
}

MSEGGLEditor::~MSEGGLEditor()
{
    // The owner closes the context first, which deletes every mesh. Meshes
    // still here can be deleted only while their context is current; without
    // it they are left to the driver, which frees them with the context.
    if (juce::OpenGLContext::getCurrentContext() == &openGLContext)
        releaseMeshes();
    else
        forEachMesh ([] (auto& mesh)
        {
            jassert (mesh == nullptr);
            [[maybe_unused]] auto* leaked = mesh.release();
        });
}

//==============================================================================
void MSEGGLEditor::setBipolar (bool bipolar)
{
    bipolarView.store (bipolar, std::memory_order_relaxed);
    markDirty();
}

void MSEGGLEditor::setRuntimeDisplay (MSEGEngine* newRuntime)
{
    runtime.store (newRuntime, std::memory_order_release);
    markDirty();
}

void MSEGGLEditor::markDirty()
{
    dirty.store (true, std::memory_order_release);
    // the editor draws frames only when asked: an edit asks for one
    openGLContext.triggerRepaint();
}

void MSEGGLEditor::updateColours()
{
    MSEGBaseEditor::updateColours();

    const juce::Colour colours[numColourSlots] = { pointColour, lineColour, gridColour, highlightColour,
                                                   lineHighlightColour, leftIndicatorColour, rightIndicatorColour };
    for (int i = 0; i < numColourSlots; ++i)
        publishedColours[(size_t) i].store (colours[i].getARGB(), std::memory_order_relaxed);

    // after the colours, so the rebuild it asks for sees them
    markDirty();
    colourPhaseMarkers();
}

juce::Colour MSEGGLEditor::publishedColour (ColourSlot slot) const
{
    return juce::Colour (publishedColours[(size_t) slot].load (std::memory_order_relaxed));
}

void MSEGGLEditor::resized()
{
    publishViewport();
    layoutPhaseMarkers();
    // asks for a rebuild at the new aspect
    MSEGBaseEditor::resized();
}

void MSEGGLEditor::moved()
{
    publishViewport();
}

void MSEGGLEditor::parentHierarchyChanged()
{
    publishViewport();
}

void MSEGGLEditor::publishViewport()
{
    if (hostComponent == nullptr)
        return;

    // OpenGL counts rows from the bottom of the host's frame
    const auto inHost = hostComponent->getLocalArea (this, getLocalBounds());
    viewportArea.store ({ inHost.getX(), hostComponent->getHeight() - inHost.getBottom(), inHost.getWidth(),
                          inHost.getHeight() });
}

//==============================================================================
void MSEGGLEditor::layoutPhaseMarkers()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float left = curveModel.getPhase (0), right = curveModel.getPhase (1);
    const int mw = (int) (flagWidth * w), mh = (int) (flagHeight * h);

    leftMarker.setBounds ((int) (areaWidth * w * left + areaLeft * w + 1.0f), (int) (areaTop * h), mw, mh);
    rightMarker.setBounds ((int) (areaWidth * w * right + areaLeft * w + 1.0f),
                           (int) (areaTop * h + rightFlagDrop * flagHeight * h), mw, mh);
    colourPhaseMarkers();
}

void MSEGGLEditor::colourPhaseMarkers()
{
    const float left = curveModel.getPhase (0), right = curveModel.getPhase (1);
    const int hovered = getHoveredMarker();

    // equal phases show two flags alike; a right phase of its own always stands out
    rightMarker.setColour (std::abs (left - right) < samePhase && hovered != 1 ? leftIndicatorColour
                                                                               : highlightColour);
    leftMarker.setColour (hovered == 0 ? highlightColour : leftIndicatorColour);
}

//==============================================================================
void MSEGGLEditor::setLineRenderer (LineRenderer mode)
{
    lineRenderer = mode;
    releaseMeshes();
    shadersBuilt = false;
    dirty.store (true, std::memory_order_release);

    cellHighlightMesh = std::make_unique<GLMesh>();
    gridMesh = std::make_unique<FakeAAMesh>();
    leftMarkerLineMesh = std::make_unique<GLMesh>();
    rightMarkerLineMesh = std::make_unique<GLMesh>();
    leftPlayheadMesh = std::make_unique<GLMesh>();
    rightPlayheadMesh = std::make_unique<GLMesh>();
    leftPlayheadDotMesh = std::make_unique<GLMesh>();
    rightPlayheadDotMesh = std::make_unique<GLMesh>();
    fillMesh = std::make_unique<GLMesh>();
    pointDiscMesh = std::make_unique<GLMesh>();

    if (mode == LineRenderer::FakeAA)
    {
        softCurveLineMesh = std::make_unique<FakeAAMesh>();
        softPointOutlineMesh = std::make_unique<FakeAAMesh>();
    }
    else
    {
        curveLineMesh = std::make_unique<GLMesh>();
        pointOutlineMesh = std::make_unique<GLMesh>();
    }
}

void MSEGGLEditor::openGLContextClosing()
{
    releaseMeshes();
    shadersBuilt = false;
}

void MSEGGLEditor::releaseMeshes()
{
    forEachMesh ([] (auto& mesh) { mesh.reset(); });
}

void MSEGGLEditor::buildShaders()
{
    auto& c = openGLContext;
    cellHighlightMesh->setShaders (c, GLMesh::Program::texturedInlay);
    gridMesh->setShaders (c, FakeAAMesh::Program::softGrid);
    leftMarkerLineMesh->setShaders (c, GLMesh::Program::inlay);
    rightMarkerLineMesh->setShaders (c, GLMesh::Program::inlay);
    leftPlayheadMesh->setShaders (c, GLMesh::Program::playhead);
    rightPlayheadMesh->setShaders (c, GLMesh::Program::playhead);
    leftPlayheadDotMesh->setShaders (c, GLMesh::Program::playheadDot);
    rightPlayheadDotMesh->setShaders (c, GLMesh::Program::playheadDot);
    fillMesh->setShaders (c, GLMesh::Program::texturedInlay);
    pointDiscMesh->setShaders (c, GLMesh::Program::inlay);

    if (lineRenderer == LineRenderer::FakeAA)
    {
        softCurveLineMesh->setShaders (c, FakeAAMesh::Program::softLine);
        softPointOutlineMesh->setShaders (c, FakeAAMesh::Program::softLine);
    }
    else
    {
        curveLineMesh->setShaders (c, GLMesh::Program::inlay);
        pointOutlineMesh->setShaders (c, GLMesh::Program::inlay);
    }
    shadersBuilt = true;
}

void MSEGGLEditor::rebuildMeshes (float renderingScale)
{
    const auto area = viewportArea.load();
    meshAspect = area.getWidth() > 0 && area.getHeight() > 0 ? (float) area.getWidth() / (float) area.getHeight()
                                                              : 1.0f;

    // one hold of the curve's lock for points, curvatures and phases
    curveModel.copyForDisplay (scene.points, scene.curves, displayPhases);

    scene.aspect = meshAspect;
    scene.height = (float) area.getHeight() * renderingScale;
    scene.bipolar = bipolarView.load (std::memory_order_relaxed);
    scene.brush = getBrushMode();
    scene.hoveredPoint = getHoveredPoint();
    scene.hoveredHandle = getHoveredHandle();
    scene.pointColour = publishedColour (pointSlot);
    scene.lineColour = publishedColour (lineSlot);
    scene.lineHighlightColour = publishedColour (lineHighlightSlot);

    const auto grid = publishedColour (gridSlot);
    const auto highlight = publishedColour (highlightSlot);
    const auto leftIndicator = publishedColour (leftIndicatorSlot);
    const auto rightIndicator = publishedColour (rightIndicatorSlot);

    // the grid goes to the base editor too, whose snapping follows it
    builtGridX = gridCells (gridXParameter, 8);
    builtGridY = gridCells (gridYParameter, 4);
    setGrid (builtGridX, builtGridY);

    upload (*cellHighlightMesh, curvemesh::cellHighlight (getHoveredCell(), builtGridX, grid));
    gridMesh->setParts (curvemesh::grid (builtGridX, builtGridY, meshAspect, grid));

    const float pixelsWide = (float) area.getWidth() * renderingScale;
    const int marker = getHoveredMarker();
    upload (*leftMarkerLineMesh,
            curvemesh::markerLine (displayPhases[0], marker == 0 ? highlight : leftIndicator, pixelsWide));
    upload (*rightMarkerLineMesh,
            curvemesh::markerLine (displayPhases[1], marker == 1 ? highlight : rightIndicator, pixelsWide));

    leftPlayheadMesh->setParts (curvemesh::playhead (leftIndicator, pixelsWide));
    rightPlayheadMesh->setParts (curvemesh::playhead (rightIndicator, pixelsWide));
    upload (*leftPlayheadDotMesh, curvemesh::playheadDot (meshAspect, leftIndicator));
    upload (*rightPlayheadDotMesh, curvemesh::playheadDot (meshAspect, rightIndicator));

    if (lineRenderer == LineRenderer::FakeAA)
    {
        const auto curve = curvemesh::buildSoftCurveMeshes (scene);
        upload (*fillMesh, curve.fill);
        upload (*softCurveLineMesh, curve.line);
        const auto points = curvemesh::buildSoftPointMeshes (scene);
        pointDiscMesh->setParts (points.discs);
        softPointOutlineMesh->setParts (points.outlines);
    }
    else
    {
        const auto curve = curvemesh::buildCurveMeshes (scene);
        upload (*fillMesh, curve.fill);
        upload (*curveLineMesh, curve.line, curve.lineWidth);
        const auto points = curvemesh::buildPointMeshes (scene);
        pointDiscMesh->setParts (points.discs);
        pointOutlineMesh->setParts (points.outlines);
    }
}

void MSEGGLEditor::renderOpenGL()
{
    if (! hasMeshes())
        return;

    const float scale = (float) openGLContext.getRenderingScale();
    auto* engine = runtime.load (std::memory_order_acquire);

    // both flags are taken, so a change of either is not left for later
    const bool changed = dirty.exchange (false, std::memory_order_acq_rel);
    const bool redrawn = engine != nullptr && engine->takeCurveChanged();
    const bool gridMoved = gridCells (gridXParameter, 8) != builtGridX || gridCells (gridYParameter, 4) != builtGridY;
    if (changed || redrawn || gridMoved)
        rebuildMeshes (scale);
    if (! shadersBuilt)
        buildShaders();

    const auto area = viewportArea.load();
    if (area.isEmpty())
        return;

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_LINE_SMOOTH);
    glViewport ((int) ((float) area.getX() * scale), (int) ((float) area.getY() * scale),
                juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale));

    drawMesh (cellHighlightMesh);
    drawMesh (gridMesh);
    // the left line goes on top, so with equal phases its colour shows
    drawMesh (rightMarkerLineMesh);
    drawMesh (leftMarkerLineMesh);

    // the audio thread's values, read once for the whole frame
    const bool running = engine != nullptr && engine->isRunning();
    const float left = running ? engine->getPhaseDisplay (0) : 0.0f;
    const float right = running ? engine->getPhaseDisplay (1) : 0.0f;
    if (running)
        drawPlayheads (*engine, left, right);

    drawMesh (fillMesh);
    if (lineRenderer == LineRenderer::FakeAA)
        drawMesh (softCurveLineMesh);
    else
        drawMesh (curveLineMesh);
    drawMesh (pointDiscMesh);
    if (lineRenderer == LineRenderer::FakeAA)
        drawMesh (softPointOutlineMesh);
    else
        drawMesh (pointOutlineMesh);

    if (running)
        drawPlayheadDots (left, right);

    glUseProgram (0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MSEGGLEditor::drawPlayheads (MSEGEngine& engine, float left, float right)
{
    const float leftRate = engine.getRateDisplay (0), rightRate = engine.getRateDisplay (1);

    leftPlayheadMesh->use();
    leftPlayheadMesh->setUniform (GLMesh::posUniform, 2.0f * left - 1.0f);
    leftPlayheadMesh->setUniform (GLMesh::speedUniform, curvemesh::playheadSpeed (leftRate));
    leftPlayheadMesh->draw();

    if (std::abs (left - right) > samePhase)
    {
        rightPlayheadMesh->use();
        rightPlayheadMesh->setUniform (GLMesh::posUniform, 2.0f * right - 1.0f);
        rightPlayheadMesh->setUniform (GLMesh::speedUniform, curvemesh::playheadSpeed (rightRate));
        rightPlayheadMesh->draw();
    }
}

void MSEGGLEditor::drawPlayheadDots (float left, float right)
{
    // the live curve, so a dot stays on a curve that was just redrawn
    leftPlayheadDotMesh->use();
    leftPlayheadDotMesh->setUniform (GLMesh::posXUniform, 2.0f * left - 1.0f);
    leftPlayheadDotMesh->setUniform (GLMesh::posYUniform, 2.0f * curveModel.getValueAt (left) - 1.0f);
    leftPlayheadDotMesh->draw();

    if (std::abs (left - right) > samePhase)
    {
        rightPlayheadDotMesh->use();
        rightPlayheadDotMesh->setUniform (GLMesh::posXUniform, 2.0f * right - 1.0f);
        rightPlayheadDotMesh->setUniform (GLMesh::posYUniform, 2.0f * curveModel.getValueAt (right) - 1.0f);
        rightPlayheadDotMesh->draw();
    }
}

} // namespace brlg

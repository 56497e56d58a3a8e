#pragma once

#include "CurveMeshes.h"
#include "FakeAAMesh.h"
#include "GLMesh.h"
#include "LineRenderer.h"
#include "MSEGBaseEditor.h"
#include "MSEGPhaseMarker.h"
#include "editor/AtomicArea.h"
#include <juce_opengl/juce_opengl.h>
#include <array>
#include <atomic>
#include <memory>

namespace brlg
{

// The curve editor that draws: an MSEGBaseEditor whose curve, grid, phase
// lines, playheads, points and handles are drawn with OpenGL by the editor's
// render thread, with the two phase flags ("L", "R") as ordinary child
// components on top.
//
// Threads. renderOpenGL, setLineRenderer and openGLContextClosing run on the
// render thread with the editor's context current; every GL object is made,
// used and deleted there. Everything else runs on the message thread. The
// render thread reads only atomics and copies: the dirty flag, the colours
// and the viewport that updateColours and resized publish, the bipolar flag,
// the base editor's hover indices and brush, the grid parameters, the
// runtime's display values, and the curve itself copied under its lock.
class MSEGGLEditor : public MSEGBaseEditor
{
public:
    // host is the component the OpenGL context is attached to (the editor);
    // the curve editor draws into its own rectangle of the host's frame.
    MSEGGLEditor (QuillmarrowAudioProcessor& processor, juce::Component& host,
                  juce::AudioProcessorValueTreeState& parameters, MSEGCurveModel& curve,
                  juce::OpenGLContext& context, std::string curveNumber);
    ~MSEGGLEditor() override;

    //==========================================================================
    // Render thread.

    // One frame: rebuilds the meshes when something changed, then draws the
    // grid, phase lines, playheads, fill, curve, points and playhead dots
    // into this editor's rectangle. Draws nothing before setLineRenderer.
    void renderOpenGL();
    // Deletes every GL object and makes empty meshes for the mode; the next
    // frame builds them and their programs. Called for every new context.
    void setLineRenderer (LineRenderer mode);
    // Deletes every GL object while the closing context is current; nothing
    // is drawn until setLineRenderer runs again.
    void openGLContextClosing();

    //==========================================================================
    // Message thread.

    // Hangs the fill from the middle line (bipolar) or from the bottom.
    void setBipolar (bool bipolar);
    // The curve runtime whose playheads and random redraws are shown; the
    // runtime outlives the editor.
    void setRuntimeDisplay (MSEGEngine* runtime);

    // Asks for a rebuild at the next frame, and for that frame.
    void markDirty() override;
    void layoutPhaseMarkers() override;
    void colourPhaseMarkers() override;
    // Reads the theme and publishes the colours for the render thread.
    void updateColours() override;

    void resized() override;
    void moved() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override {}

    MSEGPhaseMarker& getLeftMarker() { return leftMarker; }
    MSEGPhaseMarker& getRightMarker() { return rightMarker; }
    bool isBipolar() const { return bipolarView.load (std::memory_order_relaxed); }

    // The rectangle the render thread draws into: the editor's bounds in the
    // host, measured from the host's bottom edge as OpenGL counts, in
    // logical pixels (times the rendering scale when drawn).
    juce::Rectangle<int> getViewportArea() const { return viewportArea.load(); }

    // Render thread, for tests: the mode the meshes were made for, and
    // whether any mesh exists.
    LineRenderer getLineRenderer() const { return lineRenderer; }
    bool hasMeshes() const { return fillMesh != nullptr; }

private:
    // The colours the render thread builds with, in the order of publishedColours.
    enum ColourSlot
    {
        pointSlot,
        lineSlot,
        gridSlot,
        highlightSlot,
        lineHighlightSlot,
        leftIndicatorSlot,
        rightIndicatorSlot,
        numColourSlots
    };
    juce::Colour publishedColour (ColourSlot slot) const;
    void publishViewport();

    void rebuildMeshes (float renderingScale);
    void buildShaders();
    void releaseMeshes();
    // every mesh of both modes, GLMesh and FakeAAMesh alike
    template <typename Fn>
    void forEachMesh (Fn&& fn)
    {
        fn (cellHighlightMesh);
        fn (gridMesh);
        fn (leftMarkerLineMesh);
        fn (rightMarkerLineMesh);
        fn (leftPlayheadMesh);
        fn (rightPlayheadMesh);
        fn (leftPlayheadDotMesh);
        fn (rightPlayheadDotMesh);
        fn (fillMesh);
        fn (curveLineMesh);
        fn (softCurveLineMesh);
        fn (pointDiscMesh);
        fn (pointOutlineMesh);
        fn (softPointOutlineMesh);
    }
    void drawPlayheads (MSEGEngine& engine, float left, float right);
    void drawPlayheadDots (float left, float right);

    juce::OpenGLContext& openGLContext;
    MSEGPhaseMarker leftMarker { "L" };
    MSEGPhaseMarker rightMarker { "R" };

    // render thread: the programs exist in the current context
    bool shadersBuilt = false;
    // render thread: width / height of the viewport the meshes were built for
    float meshAspect = 1.0f;
    std::atomic<MSEGEngine*> runtime { nullptr };
    std::atomic<bool> bipolarView { true };
    // the curve's grid parameters ("mseg" + N + "_grid_x" / "_grid_y"); their
    // values change on the message and audio threads, so they are read anew
    // every frame and a change rebuilds the grid
    std::atomic<float>* gridXParameter = nullptr;
    std::atomic<float>* gridYParameter = nullptr;
    int builtGridX = 0, builtGridY = 0;

    // render thread: the copy of the curve and the state the meshes show
    CurveScene scene;
    float displayPhases[2] { 0.0f, 0.0f };
    std::atomic<bool> dirty { true };

    std::unique_ptr<GLMesh> cellHighlightMesh;
    std::unique_ptr<FakeAAMesh> gridMesh;
    std::unique_ptr<GLMesh> leftMarkerLineMesh, rightMarkerLineMesh;
    std::unique_ptr<GLMesh> leftPlayheadMesh, rightPlayheadMesh;
    std::unique_ptr<GLMesh> leftPlayheadDotMesh, rightPlayheadDotMesh;
    std::unique_ptr<GLMesh> fillMesh;
    std::unique_ptr<GLMesh> curveLineMesh;
    std::unique_ptr<FakeAAMesh> softCurveLineMesh;
    std::unique_ptr<GLMesh> pointDiscMesh;
    std::unique_ptr<GLMesh> pointOutlineMesh;
    std::unique_ptr<FakeAAMesh> softPointOutlineMesh;

    // render thread
    LineRenderer lineRenderer = LineRenderer::Lines;

    // Published by the message thread (updateColours, resized), read by the
    // render thread: colours as ARGB and the viewport rectangle.
    std::array<std::atomic<juce::uint32>, numColourSlots> publishedColours {};
    AtomicArea viewportArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGGLEditor)
};

} // namespace brlg

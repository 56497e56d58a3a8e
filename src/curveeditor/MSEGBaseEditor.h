#pragma once

#include "engine/BrushMode.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json_fwd.hpp>
#include <atomic>
#include <string>

namespace brlg
{

class MSEGCurve;
class MSEGCurveModel;
class MSEGEngine;
class QuillmarrowAudioProcessor;

// The interactive half of a curve editor: maps the mouse into curve
// coordinates, finds the point, tension handle, phase marker or grid column
// under it, and edits one curve model with points, tensions, phase markers,
// brushes and the curve menu. It draws nothing; a subclass draws on the
// OpenGL thread and learns of every change through markDirty().
//
// Threads: everything here runs on the message thread, except that the
// renderer reads the hover indices, the brush and the grid (all atomics) and
// writes the grid through setGrid(). The curve model is shared with the audio
// thread, whose random redraw can replace every point between two mouse
// events; so each edit takes the model's lock once, checks its indices in
// that hold and does all its work there.
class MSEGBaseEditor : public ColorThemeComponent, public juce::Component
{
public:
    // What the left button is dragging.
    enum DragMode
    {
        noDrag = 0,
        pointDrag = 1,
        curvatureDrag = 2,
        markerDrag = 3
    };

    // Item ids of the curve menu.
    struct MenuIds
    {
        static constexpr int addPoint = 50;
        static constexpr int triangle = 100;
        static constexpr int sine8 = 210;
        static constexpr int sine16 = 220;
        static constexpr int square = 300;
        static constexpr int sawUp = 400;
        static constexpr int sawDown = 500;
        static constexpr int copyCurve = 3000;
        static constexpr int pasteCurve = 3100;
        static constexpr int mirrorX = 4000;
        static constexpr int mirrorY = 4100;
        // "Repeat" n times is repeatBase + n, for n from minRepeat to maxRepeat
        static constexpr int repeatBase = 4500;
        static constexpr int minRepeat = 2;
        static constexpr int maxRepeat = 8;
        static constexpr int brushRandom = 5000;
    };

    // curveNumber is "1" to "4"; the editor finds that curve's runtime in the
    // processor. The curve model and the processor outlive the editor.
    MSEGBaseEditor (QuillmarrowAudioProcessor& processor, juce::Component& hostComponent,
                    juce::AudioProcessorValueTreeState& parameters, std::string curveNumber,
                    MSEGCurveModel& curveModel);
    ~MSEGBaseEditor() override;

    // Reads the seven colours and the menu's colours from the theme, then
    // asks for a redraw.
    void updateColours() override;
    // Removes the hovered point when it is a middle point of the curve as it
    // is now; the two ends are never removed.
    virtual void deleteHoveredPoint();
    // Tells the renderer that the curve or the editing state changed. Never blocks.
    virtual void markDirty() = 0;
    // Places the two phase-marker flags at the curve's start phases.
    virtual void layoutPhaseMarkers() = 0;
    // Colours the two phase-marker flags.
    virtual void colourPhaseMarkers() = 0;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    // BrushMode::free edits points; the other codes paint grid columns.
    void setBrushMode (int code);
    int getBrushMode() const { return currentBrush.load (std::memory_order_relaxed); }

    // The grid: columns and rows, each at least 1; snapping is on in a
    // direction with more than one line. The renderer copies the curve's grid
    // parameters in here whenever it rebuilds its meshes; a test without a
    // renderer calls it to choose the grid.
    void setGrid (int columns, int rows);
    int getGridX() const { return gridX.load (std::memory_order_relaxed); }
    int getGridY() const { return gridY.load (std::memory_order_relaxed); }

    // Snapping to the grid within about 0.017 of the curve area's width
    // (snapY scales its reach so that both are about the same number of
    // pixels). The result always lies in 0..1. snapPhase also catches the
    // other marker's phase.
    float snapX (float x) const;
    float snapY (float y) const;
    float snapPhase (float x, float otherPhase) const;

    // Hover tests: point editing (points, then handles, then markers),
    // the brush modes (markers only) and the grid column under the mouse.
    void updateHover (const juce::MouseEvent& e);
    void updateMarkerHover (const juce::MouseEvent& e);
    void updateHoveredCell (const juce::MouseEvent& e);

    // Inserts a snapped point under the mouse into the segment there; the new
    // point is hovered, so a press that follows drags it.
    void insertPointAt (const juce::MouseEvent& e);
    void insertPointAt (juce::Point<float> pixelPosition);

    // Replaces the grid column under the mouse with the current brush's shape
    // at the mouse height and joins it to the curve on both sides. starting
    // begins a triangle-brush stroke.
    void paintBrushStroke (const juce::MouseEvent& e, bool starting);
    void paintBrushStroke (juce::Point<float> pixelPosition, bool starting);

    // The curve's value at x (clamped to 0..1), with the curvature of the
    // segment there (0 when straight) and the position t inside it.
    float evaluate (float x, float& curvature, float& t) const;

    // The curve menu. showContextMenu opens it asynchronously through the
    // dialogs layer; buildCurveMenu and handleCurveMenuResult are its two
    // halves, so the menu can be checked and driven without opening it.
    void showContextMenu (const juce::MouseEvent& e);
    juce::PopupMenu buildCurveMenu();
    void handleCurveMenuResult (int id);

    // Height of a tension handle inside its segment, as a fraction of the
    // segment's rise: the segment shape half way along.
    static float handleHeight (float curvature);

    // Curve area: the component less 1 % of its width left and right and
    // 2.441 % of its height at top and bottom (the shaders use the same inlay).
    float curveAreaWidth() const { return 0.98f * (float) getWidth(); }
    float curveAreaHeight() const { return 0.95118f * (float) getHeight(); }
    // Pixel position to curve coordinates (x 0..1 left to right, y 0..1
    // bottom to top), unclamped, and back.
    juce::Point<float> toCurve (juce::Point<float> pixelPosition) const;
    juce::Point<float> toPixels (juce::Point<float> curvePosition) const;

    int getHoveredPoint() const { return hoveredPoint.load (std::memory_order_relaxed); }
    int getHoveredHandle() const { return hoveredHandle.load (std::memory_order_relaxed); }
    int getHoveredMarker() const { return hoveredMarker.load (std::memory_order_relaxed); }
    int getHoveredCell() const { return hoveredCell.load (std::memory_order_relaxed); }
    int getDragMode() const { return dragMode; }
    const std::string& getCurveNumber() const { return curveNumber; }
    MSEGCurveModel& getCurveModel() const { return curveModel; }

protected:
    // The bytes of a shape preset of the menu; the embedded resource of that
    // name. A test may stand in a damaged or missing resource.
    virtual const char* getShapeResource (const char* name, int& size) const;

    // Grid values taken once at the start of an operation, so that a grid
    // changed by the renderer half way through cannot mix two grids.
    struct Grid
    {
        int columns;
        int rows;
        bool snapX;
        bool snapY;
    };
    Grid readGrid() const;
    float snapX (float x, const Grid& grid) const;
    float snapY (float y, const Grid& grid) const;

    bool isPointEditing() const { return getBrushMode() == BrushMode::free; }
    // without an area there is no curve area to map the mouse into
    bool isEmpty() const { return getWidth() <= 0 || getHeight() <= 0; }
    void setHover (int point, int handle, int marker);
    void dragPoint (const juce::MouseEvent& e);
    void dragCurvature (const juce::MouseEvent& e);
    void dragPhaseMarker (const juce::MouseEvent& e);
    void endDrag();
    void applyCurveJson (const char* text, size_t size);
    void applyCurveJson (const nlohmann::json& source);
    static float evaluateCurve (const MSEGCurve& curve, float x, float& curvature, float& t);

    // look of the curve menu
    MenuFeels menuLookAndFeel;
    int dragMode = noDrag;
    MSEGCurveModel& curveModel;

    juce::Colour pointColour, lineColour, gridColour, highlightColour, lineHighlightColour,
                 leftIndicatorColour, rightIndicatorColour;

    // x limits of the dragged point, taken at the press
    float dragMaxX = 0.0f, dragMinX = 0.0f;
    // mouse y over the curve area height when a curvature drag began
    float dragStartY = 0.0f;
    float dragStartCurvature = 0.0f;
    // mouse x (curve units) minus the grabbed phase when a marker drag began
    float markerGrabOffset = 0.0f;
    // the grabbed segment's first point lies higher than its second
    bool segmentFalls = false;
    std::atomic<int> currentBrush { BrushMode::free };
    std::string curveNumber;

    // triangle-brush stroke: the line's values at the column's edges, the
    // last mouse x and column
    float strokeStartValue = 0.0f, strokeEndValue = 0.0f, strokeLastX = 0.0f;
    int strokeLastCell = 0;

    std::atomic<bool> snapToGridX { true };
    std::atomic<bool> snapToGridY { false };
    std::atomic<int> gridX { 8 };
    std::atomic<int> gridY { 4 };
    std::atomic<int> hoveredPoint { -1 };
    std::atomic<int> hoveredHandle { -1 };
    std::atomic<int> hoveredMarker { -1 };
    int draggedMarker = 0;
    std::atomic<int> hoveredCell { -1 };

    // the top-level editor that holds the OpenGL context
    juce::Component* hostComponent = nullptr;
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    QuillmarrowAudioProcessor* processor = nullptr;
    // this curve's runtime, told when a start phase moved; null for a curve
    // number outside 1..4
    MSEGEngine* curveRuntime = nullptr;

    // number of points when a point or curvature drag began: a different
    // count means the curve was replaced under the drag, which then ends
    size_t dragPointCount = 0;
    // where the right click that opened the menu was, for "Add Point"
    juce::Point<float> menuPosition;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGBaseEditor)
};

} // namespace brlg

#include "MSEGBaseEditor.h"
#include "CurveClipboard.h"
#include "engine/MSEGCurve.h"
#include "engine/MSEGCurveModel.h"
#include "engine/MSEGEngine.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/Dialogs.h"
#include "storage/Resources.h"
#include "ui/theme/ColorThemeManager.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>

namespace brlg
{

namespace
{
    using Lock = juce::SpinLock::ScopedLockType;

    // Insets of the curve area inside the component, as fractions of its
    // width (left and right) and height (top and bottom).
    constexpr float insetX = 0.01f;
    constexpr float insetY = 0.02441f;
    constexpr float areaWidth = 0.98f;
    constexpr float areaHeight = 0.95118f;

    // How close (in curve widths) a value must come to a grid line to snap:
    // about 8 pixels on the editor at its usual size.
    constexpr float snapReach = 0.017f;
    // A hover target must lie nearer than this (aspect-weighted distance).
    constexpr float hoverReach = 0.2f;
    // A marker box under the mouse counts as this far away, so a point or
    // handle within 0.05 still wins over it.
    constexpr float markerBoxDistance = 0.05f;
    constexpr float brushMarkerReach = 0.04f;
    constexpr float farAway = 1.0e9f;

    // Phase-marker boxes in curve units: each flag is 0.028 wide from its
    // phase and 0.08 high; the right one hangs 1.2 flag heights lower.
    constexpr float markerWidth = 0.028f;
    constexpr float markerHeight = 0.08f;

    bool insideMarkerBox (juce::Point<float> c, float phase, int marker)
    {
        const float k = marker == 0 ? 0.0f : 1.2f;
        const float below = 1.0f - c.y;
        return phase < c.x && c.x < phase + markerWidth
            && k * markerHeight < below && below < (k + 1.0f) * markerHeight;
    }

    float curvatureAt (const MSEGCurve& curve, size_t i)
    {
        if (curve.curves.empty())
            return 0.0f;
        return curve.curves[std::min (i, curve.curves.size() - 1)];
    }

    float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }

    // Shape presets of the menu by item id.
    const char* shapeResourceFor (int id)
    {
        switch (id)
        {
            case MSEGBaseEditor::MenuIds::triangle: return "triangle_lfo";
            case MSEGBaseEditor::MenuIds::square:   return "square_lfo";
            case MSEGBaseEditor::MenuIds::sawUp:    return "ramp_up_lfo";
            case MSEGBaseEditor::MenuIds::sawDown:  return "ramp_down_lfo";
            default: return nullptr;
        }
    }
}

MSEGBaseEditor::MSEGBaseEditor (QuillmarrowAudioProcessor& p, juce::Component& host,
                                juce::AudioProcessorValueTreeState& parameterTree, std::string number,
                                MSEGCurveModel& model)
    : curveModel (model),
      curveNumber (std::move (number)),
      hostComponent (&host),
      parameters (&parameterTree),
      processor (&p)
{
    const int index = juce::String (curveNumber).getIntValue() - 1;

    if (index >= 0 && index < (int) std::size (p.curveEngines))
        curveRuntime = &p.curveEngines[index];
}

MSEGBaseEditor::~MSEGBaseEditor() = default;

//==============================================================================
juce::Point<float> MSEGBaseEditor::toCurve (juce::Point<float> pixel) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    return { (pixel.x - insetX * w) / (areaWidth * w),
             1.0f - (pixel.y - insetY * h) / (areaHeight * h) };
}

juce::Point<float> MSEGBaseEditor::toPixels (juce::Point<float> c) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    return { insetX * w + c.x * areaWidth * w,
             insetY * h + (1.0f - c.y) * areaHeight * h };
}

float MSEGBaseEditor::handleHeight (float curvature)
{
    return MSEGCurve::shape (0.5f, curvature);
}

//==============================================================================
void MSEGBaseEditor::setGrid (int columns, int rows)
{
    columns = std::max (1, columns);
    rows = std::max (1, rows);
    gridX.store (columns, std::memory_order_relaxed);
    gridY.store (rows, std::memory_order_relaxed);
    snapToGridX.store (columns > 1, std::memory_order_relaxed);
    snapToGridY.store (rows > 1, std::memory_order_relaxed);
}

MSEGBaseEditor::Grid MSEGBaseEditor::readGrid() const
{
    return { std::max (1, gridX.load (std::memory_order_relaxed)),
             std::max (1, gridY.load (std::memory_order_relaxed)),
             snapToGridX.load (std::memory_order_relaxed),
             snapToGridY.load (std::memory_order_relaxed) };
}

float MSEGBaseEditor::snapX (float x, const Grid& grid) const
{
    if (grid.snapX)
    {
        const float r = (float) (int) ((float) grid.columns * x + 0.5f) / (float) grid.columns;

        if (std::abs (r - x) < snapReach)
            return clamp01 (r);
    }

    return clamp01 (x);
}

float MSEGBaseEditor::snapY (float y, const Grid& grid) const
{
    if (grid.snapY && getHeight() > 0)
    {
        const float r = (float) (int) ((float) grid.rows * y + 0.5f) / (float) grid.rows;
        // the same reach in pixels as in x: scaled by width over height
        const float reach = snapReach / ((float) getHeight() / (float) getWidth());

        if (std::abs (r - y) < reach)
            return clamp01 (r);
    }

    return clamp01 (y);
}

float MSEGBaseEditor::snapX (float x) const { return snapX (x, readGrid()); }
float MSEGBaseEditor::snapY (float y) const { return snapY (y, readGrid()); }

float MSEGBaseEditor::snapPhase (float x, float otherPhase) const
{
    float v = snapX (x);

    if (std::abs (v - otherPhase) < snapReach)
        v = otherPhase;

    return clamp01 (v);
}

//==============================================================================
void MSEGBaseEditor::setHover (int point, int handle, int marker)
{
    if (hoveredPoint.load() == point && hoveredHandle.load() == handle && hoveredMarker.load() == marker)
        return;

    hoveredPoint.store (point);
    hoveredHandle.store (handle);
    hoveredMarker.store (marker);

    if (point == -1 && handle == -1 && marker == -1)
        setMouseCursor (isPointEditing() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::CrosshairCursor);
    else
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    colourPhaseMarkers();
    markDirty();
}

void MSEGBaseEditor::updateHover (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;

    const auto c = toCurve (e.position);
    const float aspect = curveAreaWidth() / curveAreaHeight();
    auto distance = [&] (float tx, float ty) { return aspect * std::abs (c.x - tx) + std::abs (c.y - ty); };

    enum { none, point, handle, marker } kind = none;
    int index = -1;
    float best = farAway;

    {
        // one hold: a random redraw cannot change the points under the loop
        const Lock hold (curveModel.getLock());
        const auto& curve = curveModel.getCurveUnlocked();
        const auto& points = curve.points;
        const size_t n = points.size();

        // ties keep the earlier candidate: points before handles before
        // markers, lower indices first
        for (size_t i = 0; i < n; ++i)
        {
            const float d = distance (points[i].x, points[i].y);

            if (i == 0 || d < best)
            {
                best = d;
                kind = point;
                index = (int) i;
            }
        }

        for (size_t j = 0; j + 1 < n; ++j)
        {
            const float hx = (points[j].x + points[j + 1].x) * 0.5f;
            const float hy = points[j].y + (points[j + 1].y - points[j].y) * handleHeight (curvatureAt (curve, j));
            const float d = distance (hx, hy);

            if (d < best)
            {
                best = d;
                kind = handle;
                index = (int) j;
            }
        }

        const float phases[2] = { curve.phaseLeft, curve.phaseRight };

        for (int m = 0; m < 2; ++m)
        {
            const float d = insideMarkerBox (c, phases[m], m) ? markerBoxDistance : farAway;

            if (d < best)
            {
                best = d;
                kind = marker;
                index = m;
            }
        }
    }

    if (! (best < hoverReach))
        kind = none;

    setHover (kind == point ? index : -1, kind == handle ? index : -1, kind == marker ? index : -1);
}

void MSEGBaseEditor::updateMarkerHover (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;

    const auto c = toCurve (e.position);
    float phases[2];
    {
        const Lock hold (curveModel.getLock());
        phases[0] = curveModel.getCurveUnlocked().phaseLeft;
        phases[1] = curveModel.getCurveUnlocked().phaseRight;
    }

    // only the markers count here, as 0 inside their box; the left one wins
    // when both boxes hold the mouse
    const float left = insideMarkerBox (c, phases[0], 0) ? 0.0f : farAway;
    const float right = insideMarkerBox (c, phases[1], 1) ? 0.0f : farAway;
    const int nearer = right < left ? 1 : 0;
    const int result = std::min (left, right) < brushMarkerReach ? nearer : -1;

    if (result == hoveredMarker.load())
        return;

    hoveredPoint.store (-1);
    hoveredHandle.store (-1);
    hoveredMarker.store (result);

    if (result != -1)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (isPointEditing() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::CrosshairCursor);

    colourPhaseMarkers();
    markDirty();
}

void MSEGBaseEditor::updateHoveredCell (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;

    const int columns = readGrid().columns;
    const auto c = toCurve (e.position);
    const int cell = juce::jlimit (0, columns - 1, (int) ((float) columns * clamp01 (c.x)));

    if (hoveredCell.exchange (cell) != cell)
        markDirty();
}

//==============================================================================
void MSEGBaseEditor::mouseMove (const juce::MouseEvent& e)
{
    if (dragMode != noDrag)
        return;

    if (isPointEditing())
    {
        updateHover (e);
    }
    else
    {
        updateHoveredCell (e);
        updateMarkerHover (e);
    }
}

void MSEGBaseEditor::mouseExit (const juce::MouseEvent&)
{
    if (dragMode != noDrag)
        return;

    if (hoveredCell.load() == -1 && hoveredMarker.load() == -1 && hoveredHandle.load() == -1
        && hoveredPoint.load() == -1)
        return;

    hoveredCell.store (-1);
    hoveredMarker.store (-1);
    hoveredHandle.store (-1);
    hoveredPoint.store (-1);

    // a brush mode keeps its crosshair
    if (isPointEditing())
        setMouseCursor (juce::MouseCursor::NormalCursor);

    colourPhaseMarkers();
    markDirty();
}

void MSEGBaseEditor::mouseDown (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;

    const bool pointEditing = isPointEditing();

    auto startMarkerDrag = [this, &e] (int m)
    {
        draggedMarker = m;
        dragMode = markerDrag;
        markerGrabOffset = toCurve (e.position).x - curveModel.getPhase ((size_t) m);
    };

    if (e.mods.isLeftButtonDown())
    {
        const int p = hoveredPoint.load();
        const int h = hoveredHandle.load();
        const int m = hoveredMarker.load();

        if (! pointEditing)
        {
            if (m != -1)
                startMarkerDrag (m);
            else
                paintBrushStroke (e, getBrushMode() == BrushMode::triangle);
        }
        else if (p != -1)
        {
            // the limits are the neighbours as they are now, so the point
            // never passes one; the ends move only up and down
            const Lock hold (curveModel.getLock());
            const auto& points = curveModel.getCurveUnlocked().points;
            const size_t n = points.size();

            if ((size_t) p < n)
            {
                dragMode = pointDrag;
                dragPointCount = n;

                if (p == 0)
                    dragMinX = dragMaxX = 0.0f;
                else if ((size_t) p == n - 1)
                    dragMinX = dragMaxX = 1.0f;
                else
                {
                    dragMinX = points[(size_t) p - 1].x;
                    dragMaxX = points[(size_t) p + 1].x;
                }
            }
        }
        else if (h != -1)
        {
            const Lock hold (curveModel.getLock());
            const auto& curve = curveModel.getCurveUnlocked();
            const size_t n = curve.points.size();

            if ((size_t) h + 1 < n)
            {
                dragMode = curvatureDrag;
                dragPointCount = n;
                dragStartY = e.position.y / curveAreaHeight();
                dragStartCurvature = curvatureAt (curve, (size_t) h);
                segmentFalls = curve.points[(size_t) h].y > curve.points[(size_t) h + 1].y;
            }
        }
        else if (m != -1)
        {
            startMarkerDrag (m);
        }
    }

    if (e.mods.isRightButtonDown())
    {
        const int p = hoveredPoint.load();
        const int h = hoveredHandle.load();

        // In a brush mode a point or handle index can only be left over from
        // point editing, where the mouse last was: the click is not aimed at it.
        if (pointEditing && p > 0 && (size_t) p + 1 < curveModel.getNumPoints())
        {
            deleteHoveredPoint();
        }
        else if (pointEditing && h != -1)
        {
            bool straightened = false;
            {
                const Lock hold (curveModel.getLock());
                auto& curve = curveModel.getCurveUnlocked();

                if ((size_t) h + 1 < curve.points.size() && (size_t) h < curve.curves.size())
                {
                    curve.curves[(size_t) h] = 0.0f;
                    straightened = true;
                }
            }

            if (straightened)
                markDirty();
        }
        else
        {
            showContextMenu (e);
        }
    }
}

void MSEGBaseEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;

    if (! isPointEditing() && dragMode != markerDrag)
    {
        // a stroke is painted by the left button only
        if (e.mods.isLeftButtonDown())
        {
            paintBrushStroke (e, false);
            updateHoveredCell (e);
        }
        return;
    }

    switch (dragMode)
    {
        case pointDrag:     dragPoint (e); break;
        case curvatureDrag: dragCurvature (e); break;
        case markerDrag:    dragPhaseMarker (e); break;
        default: break;
    }
}

void MSEGBaseEditor::mouseUp (const juce::MouseEvent&)
{
    dragMode = noDrag;
}

void MSEGBaseEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isPointEditing())
        insertPointAt (e);
}

void MSEGBaseEditor::resized()
{
    markDirty();
}

//==============================================================================
void MSEGBaseEditor::endDrag()
{
    // the curve was replaced under the drag (a random redraw or a loaded
    // state): the grabbed index means nothing any more
    dragMode = noDrag;
    setHover (-1, -1, -1);
}

void MSEGBaseEditor::dragPoint (const juce::MouseEvent& e)
{
    const auto grid = readGrid();
    const auto c = toCurve (e.position);
    const float y = snapY (c.y, grid);
    float x = snapX (c.x, grid);

    if (x < dragMinX)
        x = dragMinX;
    else if (x > dragMaxX)
        x = dragMaxX;

    bool moved = false;
    {
        const Lock hold (curveModel.getLock());
        auto& points = curveModel.getCurveUnlocked().points;
        const int p = hoveredPoint.load();
        const size_t n = points.size();

        // still the point that was grabbed: same count, same neighbours
        const bool same = p >= 0 && (size_t) p < n && n == dragPointCount
                       && (p == 0 || (size_t) p == n - 1
                           || (points[(size_t) p - 1].x == dragMinX && points[(size_t) p + 1].x == dragMaxX));

        if (same)
        {
            points[(size_t) p] = { x, y };
            moved = true;
        }
    }

    if (moved)
        markDirty();
    else
        endDrag();
}

void MSEGBaseEditor::dragCurvature (const juce::MouseEvent& e)
{
    // dragging down by the curve area's height adds 1 to a rising segment's
    // curvature and takes 1 from a falling one: either way it sags
    const float s = segmentFalls ? -1.0f : 1.0f;
    const float c = juce::jlimit (-1.0f, 1.0f, (e.position.y / curveAreaHeight() - dragStartY) * s + dragStartCurvature);

    bool bent = false;
    {
        const Lock hold (curveModel.getLock());
        auto& curve = curveModel.getCurveUnlocked();
        const int h = hoveredHandle.load();

        if (h >= 0 && (size_t) h + 1 < curve.points.size() && (size_t) h < curve.curves.size()
            && curve.points.size() == dragPointCount)
        {
            curve.curves[(size_t) h] = c;
            bent = true;
        }
    }

    if (bent)
        markDirty();
    else
        endDrag();
}

void MSEGBaseEditor::dragPhaseMarker (const juce::MouseEvent& e)
{
    const int m = draggedMarker;
    const float x = toCurve (e.position).x - markerGrabOffset;
    {
        const Lock hold (curveModel.getLock());
        auto& curve = curveModel.getCurveUnlocked();
        const float other = m == 0 ? curve.phaseRight : curve.phaseLeft;
        (m == 0 ? curve.phaseLeft : curve.phaseRight) = snapPhase (x, other);
    }

    // the audio thread re-applies the offset between the two start phases
    if (curveRuntime != nullptr)
        curveRuntime->syncStereoPhase();

    layoutPhaseMarkers();
    markDirty();
}

//==============================================================================
void MSEGBaseEditor::insertPointAt (const juce::MouseEvent& e)
{
    insertPointAt (e.position);
}

void MSEGBaseEditor::insertPointAt (juce::Point<float> pixelPosition)
{
    if (isEmpty())
        return;

    const auto grid = readGrid();
    const auto c = toCurve (pixelPosition);
    const float y = snapY (c.y, grid);
    float x = snapX (c.x, grid);
    int inserted = -1;

    {
        const Lock hold (curveModel.getLock());
        auto& curve = curveModel.getCurveUnlocked();
        const size_t n = curve.points.size();

        if (n >= 2)
        {
            // right of the curve area the search would give the last point,
            // after which nothing can be inserted: search at most at x = 1
            const size_t s = std::min (curve.getSegmentIndex (std::min (c.x, 1.0f)), n - 2);

            // a grid line just beyond a nearer neighbour must not break the x order
            x = std::max (curve.points[s].x, std::min (curve.points[s + 1].x, x));
            curve.insertPoint (x, y, s + 1);
            inserted = (int) s + 1;
        }
    }

    if (inserted < 0)
        return;

    const bool markerWasHovered = hoveredMarker.exchange (-1) != -1;
    hoveredPoint.store (inserted);
    hoveredHandle.store (-1);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    if (markerWasHovered)
        colourPhaseMarkers();

    markDirty();
}

void MSEGBaseEditor::deleteHoveredPoint()
{
    {
        const Lock hold (curveModel.getLock());
        auto& curve = curveModel.getCurveUnlocked();
        const int p = hoveredPoint.load();

        // only a middle point of the curve as it is now: the ends stay
        if (p > 0 && (size_t) p + 1 < curve.points.size())
            curve.removePoint ((size_t) p);
    }

    hoveredPoint.store (-1);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    markDirty();
}

void MSEGBaseEditor::setBrushMode (int code)
{
    currentBrush.store (code);
    setMouseCursor (code == BrushMode::free ? juce::MouseCursor::NormalCursor : juce::MouseCursor::CrosshairCursor);
    curveModel.setBrushMode (code);
    markDirty();
}

void MSEGBaseEditor::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    lineColour = theme.getColour ("MSEG", "Lines" + curveNumber);
    lineHighlightColour = theme.getColour ("MSEG", "LinesHighlight" + curveNumber);
    pointColour = theme.getColour ("MSEG", "Points" + curveNumber);
    gridColour = theme.getColour ("MSEG", "Grid");
    highlightColour = theme.getColour ("MSEG", "Highlight");
    leftIndicatorColour = theme.getColour ("Knobs", "Mod Indicator");
    rightIndicatorColour = theme.getColour ("Knobs", "Mod Indicator2");
    menuLookAndFeel.updateColours();
    markDirty();
}

//==============================================================================
float MSEGBaseEditor::evaluateCurve (const MSEGCurve& curve, float x, float& curvature, float& t)
{
    curvature = 0.0f;
    t = 0.0f;
    const auto& points = curve.points;

    if (points.empty())
        return 0.0f;

    x = clamp01 (x);
    const size_t s = curve.getSegmentIndex (x);

    // beyond the last point (a curve that ends short of 1)
    if (s + 1 >= points.size())
        return points.back().y;

    const auto& a = points[s];
    const auto& b = points[s + 1];

    if (b.x - a.x < 1e-7f)
        return a.y;

    t = (x - a.x) / (b.x - a.x);
    const float c = curvatureAt (curve, s);

    if (std::abs (c) < 0.001f)
        return a.y + (b.y - a.y) * t;

    curvature = c;
    return a.y + MSEGCurve::shape (t, c) * (b.y - a.y);
}

float MSEGBaseEditor::evaluate (float x, float& curvature, float& t) const
{
    const Lock hold (curveModel.getLock());
    return evaluateCurve (curveModel.getCurveUnlocked(), x, curvature, t);
}

void MSEGBaseEditor::paintBrushStroke (const juce::MouseEvent& e, bool starting)
{
    paintBrushStroke (e.position, starting);
}

void MSEGBaseEditor::paintBrushStroke (juce::Point<float> pixelPosition, bool starting)
{
    if (isEmpty())
        return;

    const auto grid = readGrid();
    const int brush = getBrushMode();
    const auto mouse = toCurve (pixelPosition);
    // x is not snapped: the column does that
    const float x = clamp01 (mouse.x);
    const float y = snapY (mouse.y, grid);

    const int cell = juce::jlimit (0, grid.columns - 1, (int) ((float) grid.columns * x));
    const float left = clamp01 ((float) cell / (float) grid.columns);
    const float right = clamp01 ((float) (cell + 1) / (float) grid.columns);
    const float middle = (left + right) * 0.5f;

    if (starting)
    {
        strokeStartValue = y;
        strokeEndValue = y;
        strokeLastX = x;
        strokeLastCell = cell;
    }

    if (brush == BrushMode::triangle)
    {
        // moving right draws on from the previous column's end value, moving
        // left from the mouse to the start value of the column to the right
        if (strokeLastCell > cell)
        {
            strokeEndValue = strokeStartValue;
            strokeLastCell = cell;
        }
        else if (strokeLastCell < cell)
        {
            strokeStartValue = strokeEndValue;
            strokeLastCell = cell;
        }

        if (strokeLastX > x)
            strokeStartValue = y;
        else if (x > strokeLastX)
            strokeEndValue = y;

        strokeLastX = x;
    }

    MSEGPoint shape[4];
    size_t shapeSize = 0;
    auto add = [&] (float px, float py) { shape[shapeSize++] = { px, py }; };

    switch (brush)
    {
        case BrushMode::triangle:   add (left, strokeStartValue); add (right, strokeEndValue); break;
        case BrushMode::pulse:      add (left, y); add (middle, y); add (middle, 0.0f); add (right, 0.0f); break;
        case BrushMode::sawTooth:   add (left, y); add (right, 0.0f); break;
        case BrushMode::ramp:       add (left, 0.0f); add (right, y); break;
        case BrushMode::triangular: add (left, 0.0f); add (middle, y); add (right, 0.0f); break;
        default:                    add (left, y); add (right, y); break;
    }

    {
        // The whole stroke in one hold: the audio thread never sees the
        // column empty or half filled, and a redraw cannot slip in between.
        const Lock hold (curveModel.getLock());
        auto& curve = curveModel.getCurveUnlocked();

        // the old curve at the column's left edge and just behind its right
        // edge (behind a vertical edge there, the value after it)
        float leftCurvature, leftT, rightCurvature, rightT;
        const float leftValue = evaluateCurve (curve, left, leftCurvature, leftT);
        const float rightValue = evaluateCurve (curve, right + 0.000001f, rightCurvature, rightT);

        curve.removePointsInRange (left, right);

        size_t k = 0;
        while (k < curve.points.size() && curve.points[k].x < left)
            ++k;

        if (cell > 0)
        {
            curve.insertPoint (left, leftValue, k);

            // the segment into the column keeps about the bend of the part of
            // the old segment it replaces
            if (k > 0 && k - 1 < curve.curves.size())
                curve.curves[k - 1] = leftCurvature * leftT;

            ++k;
        }

        for (size_t i = 0; i < shapeSize; ++i)
            curve.insertPoint (shape[i].x, shape[i].y, k++);

        if (cell + 1 != grid.columns)
        {
            const size_t j = k;
            curve.insertPoint (right, rightValue, j);

            if (j + 1 < curve.points.size() && j < curve.curves.size())
                curve.curves[j] = (1.0f - rightT) * rightCurvature;
        }

        curve.removeDuplicatePoints();

        // Of two nearly equal points the later one survives, so a first
        // point that had a twin just right of it now sits off 0: pin it back.
        if (! curve.points.empty())
            curve.points.front().x = 0.0f;
    }

    markDirty();
}

//==============================================================================
void MSEGBaseEditor::showContextMenu (const juce::MouseEvent& e)
{
    menuPosition = e.position;

    const auto mouse = e.getScreenPosition();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 });

    Dialogs::getInstance().showMenu (buildCurveMenu(), options,
                                     [safe = juce::Component::SafePointer<MSEGBaseEditor> (this)] (int id)
                                     {
                                         if (safe != nullptr)
                                             safe->handleCurveMenuResult (id);
                                     });
}

juce::PopupMenu MSEGBaseEditor::buildCurveMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    if (isPointEditing())
    {
        menu.addItem (MenuIds::addPoint, "Add Point (Double Click)");
        menu.addSeparator();
    }

    // Submenus are drawn with their parent window's look-and-feel; one set
    // on them would only keep a reference to ours inside the open menu,
    // alive until the framework deletes the closed window, after the editor.
    juce::PopupMenu basic;
    basic.addItem (MenuIds::triangle, "Triangle");
    basic.addItem (MenuIds::sine8, "Sine 8");
    basic.addItem (MenuIds::sine16, "Sine 16");
    basic.addItem (MenuIds::square, "Square");
    basic.addItem (MenuIds::sawUp, "Saw Up");
    basic.addItem (MenuIds::sawDown, "Saw Down");
    menu.addSubMenu ("Basic Curves", basic);
    menu.addSeparator();

    menu.addItem (MenuIds::copyCurve, "Copy Curve");
    menu.addItem (MenuIds::pasteCurve, "Paste Curve", ! CurveClipboard::getInstance().isEmpty);
    menu.addSeparator();

    menu.addItem (MenuIds::mirrorX, "Mirror X");
    menu.addItem (MenuIds::mirrorY, "Mirror Y");

    juce::PopupMenu repeat;
    for (int n = MenuIds::minRepeat; n <= MenuIds::maxRepeat; ++n)
        repeat.addItem (MenuIds::repeatBase + n, juce::String (n) + "x");
    menu.addSubMenu ("Repeat", repeat);
    menu.addSeparator();

    menu.addItem (MenuIds::brushRandom, "Brush Random");
    return menu;
}

void MSEGBaseEditor::handleCurveMenuResult (int id)
{
    // Runs from the menu's callback: nothing may escape into the message loop.
    try
    {
        if (const char* name = shapeResourceFor (id))
        {
            int size = 0;
            const char* data = getShapeResource (name, size);

            if (data != nullptr && size > 0)
                applyCurveJson (data, (size_t) size);

            return;
        }

        switch (id)
        {
            case MenuIds::addPoint:
                insertPointAt (menuPosition);
                break;

            case MenuIds::sine8:
            case MenuIds::sine16:
                curveModel.setCurveData (MSEGCurve::makeSine (id == MenuIds::sine8 ? 1 : 2));
                layoutPhaseMarkers();
                markDirty();
                break;

            case MenuIds::copyCurve:
            {
                nlohmann::json copied;
                curveModel.toJson (copied);
                auto& clipboard = CurveClipboard::getInstance();
                clipboard.curveJson = std::move (copied);
                clipboard.isEmpty = false;
                break;
            }

            case MenuIds::pasteCurve:
            {
                const auto& clipboard = CurveClipboard::getInstance();

                if (! clipboard.isEmpty)
                    applyCurveJson (clipboard.curveJson);

                break;
            }

            case MenuIds::mirrorX:
                curveModel.mirrorX();
                markDirty();
                break;

            case MenuIds::mirrorY:
                curveModel.mirrorY();
                markDirty();
                break;

            case MenuIds::brushRandom:
            {
                const auto grid = readGrid();
                curveModel.applyRandomBrush (getBrushMode(), grid.columns, grid.rows);
                markDirty();
                break;
            }

            default:
                if (id >= MenuIds::repeatBase + MenuIds::minRepeat && id <= MenuIds::repeatBase + MenuIds::maxRepeat)
                {
                    curveModel.repeat (id - MenuIds::repeatBase);
                    markDirty();
                }
                break;
        }
    }
    catch (const std::exception&)
    {
        // a shape or clipboard that is not a valid curve changes nothing
    }
}

const char* MSEGBaseEditor::getShapeResource (const char* name, int& size) const
{
    return getNamedResource (name, size);
}

void MSEGBaseEditor::applyCurveJson (const char* text, size_t size)
{
    const auto parsed = nlohmann::json::parse (text, text + size, nullptr, false);

    if (! parsed.is_discarded())
        applyCurveJson (parsed);
}

void MSEGBaseEditor::applyCurveJson (const nlohmann::json& source)
{
    // checked completely into a curve of its own first; a damaged object
    // throws and the model keeps its curve
    curveModel.fromJson (source);
    layoutPhaseMarkers();
    markDirty();
}

} // namespace brlg

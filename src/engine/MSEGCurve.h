#pragma once

#include "BrushMode.h"
#include "MSEGPoint.h"
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <vector>

namespace brlg
{

// One cycle of a hand-drawn modulation shape: a polyline of points with x
// rising from 0 to 1 and y in 0..1, each segment bent by its own curvature.
// Plain data without any protection against concurrent use; MSEGCurveModel
// adds the lock.
//
// Invariants the callers keep: at least two points, x never decreasing (equal
// neighbours make a vertical edge), first x 0 and last x 1, every y in 0..1,
// and at least one entry of `curves` per segment (a trailing extra entry is
// tolerated and never read).
class MSEGCurve
{
public:
    // The most points a random redraw creates (pulse brush on a 32-column grid).
    // The model keeps this much room so that the audio thread's redraw never
    // allocates.
    static constexpr size_t maxRandomPoints = 128;

    // A straight rising line from (0, 0) to (1, 1).
    MSEGCurve();

    // Segment shape: t is the position inside the segment (0 to 1), c the
    // curvature (-1 to 1, 0 straight). shape (0, c) = 0, shape (1, c) = 1 and
    // shape (t, -c) = 1 - shape (1 - t, c).
    static float shape (float t, float c);

    // The curve's value at x (normally a phase in 0..1). Allocation-free.
    float getValueAt (float x) const;

    // The segment that contains x, the first one when x sits on a shared end,
    // and the index of the last point when x lies beyond the last point.
    size_t getSegmentIndex (float x) const;

    // Edits. None of them checks its index; see the notes in the source.
    void insertPoint (float x, float y, size_t index);
    void removePoint (size_t index);
    void removePointsInRange (float from, float to);
    void removeDuplicatePoints();

    // Copies points and curvatures, and the phases on a -1..1 scale
    // (phases[0] left, phases[1] right).
    void copyForDisplay (std::vector<MSEGPoint>& pointsOut, std::vector<float>& curvesOut, float* phases) const;

    // Writes the curve's JSON object; whatever target held before is gone.
    void toJson (nlohmann::json& target) const;

    // Reads a curve's JSON object. The source is checked completely before
    // anything changes: on a damaged object this throws (nlohmann::json::exception
    // for a missing member or a wrong type, std::invalid_argument for values
    // out of range) and the curve stays exactly as it was. Curvatures are
    // clamped to -1..1 and phases to 0..1. brushMode does not change.
    void fromJson (const nlohmann::json& source);

    // Generated shapes. makeSine: type 1 gives 8 segments, type 2 gives 16.
    static MSEGCurve makeSine (int type);
    void repeat (int count);
    void mirrorX();
    void mirrorY();

    // Replaces the points with a random layout for the brush on a gridX by
    // gridY grid (gridY < 2: free values). keepStart (brushes 10 and 20 only)
    // starts the new curve at the old one's last y. An unknown brush leaves
    // the curve unchanged. Works in place: no allocation once the vectors hold
    // maxRandomPoints.
    void randomise (int brush, int gridX, int gridY, bool keepStart);

    // Makes room for the largest random redraw (message thread only).
    void reserveForRedraw();

    float phaseLeft = 0.0f;
    float phaseRight = 0.0f;
    std::vector<MSEGPoint> points;
    std::vector<float> curves;
    int brushMode = BrushMode::free;
};

} // namespace brlg

/*
 * Wraps one MSEGCurve so the audio, message and display threads can share it: each operation takes
 * the spin lock, forwards to the curve and releases it, so a caller never sees a curve halfway
 * through an edit. fromJson parses into a separate curve before locking, and setCurveData then
 * copies into the locked curve's existing vectors. repeat and mirrorX renew the redraw room after
 * reshaping, and both randomise paths redraw in place under the same lock.
 */
#include "MSEGCurveModel.h"
#include <nlohmann/json.hpp>
#include <algorithm>

namespace brlg
{

namespace
{
    using Lock = juce::SpinLock::ScopedLockType;
}

MSEGCurveModel::MSEGCurveModel()
{
    // Reserving here lets the first per-cycle redraw on the audio thread find room for
    // maxRandomPoints without allocating.
    curve.reserveForRedraw();
}

float MSEGCurveModel::getValueAt (float x) const
{
    const Lock sl (lock);
    return curve.getValueAt (x);
}

size_t MSEGCurveModel::getSegmentIndex (float x) const
{
    const Lock sl (lock);
    return curve.getSegmentIndex (x);
}

size_t MSEGCurveModel::getNumPoints() const
{
    const Lock sl (lock);
    return curve.points.size();
}

size_t MSEGCurveModel::getNumSegments() const
{
    const Lock sl (lock);
    // The empty check keeps size() - 1 from wrapping round to a huge size_t; for example, 5 points
    // give 4 segments.
    return curve.points.empty() ? 0 : curve.points.size() - 1;
}

float MSEGCurveModel::getX (size_t i) const
{
    const Lock sl (lock);
    if (curve.points.empty())
        return 0.0f;
    // Out-of-range indices are clamped: with 3 points, i = 7 reads points[2]; the empty check
    // above keeps size() - 1 from wrapping.
    return curve.points[std::min (i, curve.points.size() - 1)].x;
}

float MSEGCurveModel::getY (size_t i) const
{
    const Lock sl (lock);
    if (curve.points.empty())
        return 0.0f;
    return curve.points[std::min (i, curve.points.size() - 1)].y;
}

float MSEGCurveModel::getCurve (size_t i) const
{
    const Lock sl (lock);
    if (curve.curves.empty())
        return 0.0f;
    return curve.curves[std::min (i, curve.curves.size() - 1)];
}

float MSEGCurveModel::getPhase (size_t channel) const
{
    const Lock sl (lock);
    // Any channel other than 0 counts as right, so channel 2 also reads phaseRight.
    return channel == 0 ? curve.phaseLeft : curve.phaseRight;
}

void MSEGCurveModel::setPhase (size_t channel, float value)
{
    const Lock sl (lock);
    (channel == 0 ? curve.phaseLeft : curve.phaseRight) = value;
}

void MSEGCurveModel::setPoint (size_t i, float x, float y)
{
    const Lock sl (lock);
    // Unlike getX, the index is not clamped here, so i must be below getNumPoints().
    curve.points[i] = { x, y };
}

void MSEGCurveModel::setCurve (size_t i, float value)
{
    const Lock sl (lock);
    curve.curves[i] = value;
}

void MSEGCurveModel::insertPoint (float x, float y, size_t index)
{
    const Lock sl (lock);
    curve.insertPoint (x, y, index);
}

void MSEGCurveModel::removePoint (size_t index)
{
    const Lock sl (lock);
    curve.removePoint (index);
}

void MSEGCurveModel::removePointsInRange (float from, float to)
{
    const Lock sl (lock);
    curve.removePointsInRange (from, to);
}

void MSEGCurveModel::removeDuplicatePoints()
{
    const Lock sl (lock);
    curve.removeDuplicatePoints();
}

void MSEGCurveModel::setCurveData (const MSEGCurve& other)
{
    const Lock sl (lock);
    // assignment reuses the vectors' storage, so the redraw room stays
    curve.points = other.points;
    curve.curves = other.curves;
    curve.phaseLeft = other.phaseLeft;
    curve.phaseRight = other.phaseRight;
}

void MSEGCurveModel::setBrushMode (int code)
{
    const Lock sl (lock);
    curve.brushMode = code;
}

int MSEGCurveModel::getBrushMode() const
{
    const Lock sl (lock);
    return curve.brushMode;
}

void MSEGCurveModel::copyForDisplay (std::vector<MSEGPoint>& points, std::vector<float>& curves, float* phases) const
{
    const Lock sl (lock);
    curve.copyForDisplay (points, curves, phases);
}

void MSEGCurveModel::toJson (nlohmann::json& target) const
{
    const Lock sl (lock);
    curve.toJson (target);
}

void MSEGCurveModel::fromJson (const nlohmann::json& source)
{
    // parse and check away from the lock; the audio thread only ever sees a
    // whole, valid curve
    MSEGCurve parsed;
    parsed.fromJson (source);
    // setCurveData takes the lock itself, so the parsed curve goes in under one hold; if fromJson
    // threw above, this line is never reached and the old curve stays.
    setCurveData (parsed);
}

void MSEGCurveModel::repeat (int count)
{
    const Lock sl (lock);
    curve.repeat (count);
    // Restores room for maxRandomPoints after the reshape, so the next audio-thread redraw still
    // does not allocate.
    curve.reserveForRedraw();
}

void MSEGCurveModel::mirrorX()
{
    const Lock sl (lock);
    curve.mirrorX();
    curve.reserveForRedraw();
}

void MSEGCurveModel::mirrorY()
{
    const Lock sl (lock);
    curve.mirrorY();
}

void MSEGCurveModel::randomise (int gridX, int gridY)
{
    const Lock sl (lock);
    // Uses the stored brush with keepStart on, so each new cycle begins at the previous cycle's
    // last y and the value carries straight across the wrap.
    curve.randomise (curve.brushMode, gridX, gridY, true);
}

void MSEGCurveModel::applyRandomBrush (int brush, int gridX, int gridY)
{
    const Lock sl (lock);
    // keepStart off: the curve starts from the chosen brush's own first value rather than the old
    // curve's end.
    curve.randomise (brush, gridX, gridY, false);
}

} // namespace brlg

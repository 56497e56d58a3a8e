#pragma once

#include "MSEGCurve.h"
#include <juce_core/juce_core.h>
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <vector>

namespace brlg
{

// One drawn curve behind a spin lock, shared by the audio thread (evaluation,
// random redraw), the message thread (editing, state, menus) and the OpenGL
// thread (display copies). Every public operation except getLock and
// getCurveUnlocked takes the lock for its whole duration.
//
// juce::SpinLock is not re-entrant: code that already holds getLock() must not
// call the locked operations below; it works on getCurveUnlocked() instead.
class MSEGCurveModel
{
public:
    MSEGCurveModel();

    float getValueAt (float x) const;
    size_t getSegmentIndex (float x) const;
    size_t getNumPoints() const;
    size_t getNumSegments() const;

    // Index-tolerant: an index beyond the end reads the last point or entry.
    float getX (size_t i) const;
    float getY (size_t i) const;
    float getCurve (size_t i) const;

    // channel 0 is the left start phase, 1 the right.
    float getPhase (size_t channel) const;
    void setPhase (size_t channel, float value);

    void setPoint (size_t i, float x, float y);
    void setCurve (size_t i, float value);
    void insertPoint (float x, float y, size_t index);
    void removePoint (size_t index);
    void removePointsInRange (float from, float to);
    void removeDuplicatePoints();

    // Takes over points, curvatures and phases of other; brushMode stays.
    void setCurveData (const MSEGCurve& other);
    void setBrushMode (int code);
    int getBrushMode() const;

    void copyForDisplay (std::vector<MSEGPoint>& points, std::vector<float>& curves, float* phases) const;

    void toJson (nlohmann::json& target) const;

    // Parses and checks the object before taking the lock; a damaged object
    // throws (see MSEGCurve::fromJson) and the model keeps its curve, so a
    // half-read curve never reaches the audio thread.
    void fromJson (const nlohmann::json& source);

    void repeat (int count);
    void mirrorX();
    void mirrorY();

    // The per-cycle redraw of the curve runtime: the stored brush, keepStart on.
    void randomise (int gridX, int gridY);
    // The menu's random curve for a chosen brush, starting from the brush's
    // own first value.
    void applyRandomBrush (int brush, int gridX, int gridY);

    // For callers that run several curve operations under one hold.
    juce::SpinLock& getLock() const { return lock; }

    // The curve itself, for a caller that holds getLock(). Replacing its
    // vectors wholesale would drop the room kept for the random redraw; edit
    // them in place or call reserveForRedraw() afterwards (message thread).
    MSEGCurve& getCurveUnlocked() { return curve; }
    const MSEGCurve& getCurveUnlocked() const { return curve; }

private:
    MSEGCurve curve;
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (MSEGCurveModel)
};

} // namespace brlg

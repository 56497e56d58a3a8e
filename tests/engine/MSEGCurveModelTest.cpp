/*
 * Tests for MSEGCurveModel: indices past the end, what setCurveData takes from another curve, JSON
 * loading, redrawing under the lock, and random redraws. Each test starts from the fixture, which
 * seeds a one-cycle sine, phases 0.25 and 0.75 and the pulse brush. The JSON tests compare the
 * whole toJson output before and after a load, so a failed load must throw and leave every member
 * as it was. The storage test holds the model's spin lock while it edits the curve directly and
 * checks the vectors' data pointers.
 */
#include "engine/MSEGCurveModel.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>

using brlg::MSEGCurve;
using brlg::MSEGCurveModel;
using nlohmann::json;
namespace BrushMode = brlg::BrushMode;

namespace
{
    // a model holding a recognisable curve, to see that a failed load leaves it
    struct MSEGCurveModelFixture : ::testing::Test
    {
        // These phases and this brush differ from the ones in validCurve and in the curves built
        // by the tests, so each check can tell which fields a call replaced.
        MSEGCurveModelFixture()
        {
            model.setCurveData (MSEGCurve::makeSine (1));
            model.setPhase (0, 0.25f);
            model.setPhase (1, 0.75f);
            model.setBrushMode (BrushMode::pulse);
        }

        // Serialising the whole model through toJson lets one string comparison cover points,
        // curves and phases together.
        std::string dump() const
        {
            json j;
            model.toJson (j);
            return j.dump();
        }

        MSEGCurveModel model;
    };

    // A valid curve: three points with x rising from 0 to 1, y within 0..1, one curve per segment,
    // and both phases. Each damaged case below breaks one of these rules.
    json validCurve()
    {
        return json::parse (R"({"curves":[{"curve":0.2},{"curve":0.0}],"phase_left":0.5,"phase_right":0.5,)"
                            R"("points":[{"x":0.0,"y":1.0},{"x":0.5,"y":0.2},{"x":1.0,"y":0.0}]})");
    }
}

TEST_F (MSEGCurveModelFixture, GettersReadTheLastEntryBeyondTheEnd)
{
    // The built curve carries phaseLeft 0.6 and the ramp brush, so the last two checks show that
    // setCurveData takes its phases but not its brush.
    model.setCurveData ([] {
        MSEGCurve c;
        c.points = { { 0, 0.1f }, { 0.4f, 0.2f }, { 1, 0.3f } };
        c.curves = { 0.5f, -0.5f };
        c.phaseLeft = 0.6f;
        c.brushMode = BrushMode::ramp;
        return c;
    }());

    EXPECT_EQ (model.getNumPoints(), 3u);
    EXPECT_EQ (model.getNumSegments(), 2u);
    EXPECT_EQ (model.getX (99), 1.0f);
    EXPECT_EQ (model.getY (99), 0.3f);
    EXPECT_EQ (model.getX (1), 0.4f);
    EXPECT_EQ (model.getCurve (99), -0.5f);
    // 1.5 lies past the last point (x 1) and gives 2, one past the last segment; 0.4 is exactly
    // point 1's x and still falls in segment 0.
    EXPECT_EQ (model.getSegmentIndex (1.5f), 2u);
    EXPECT_EQ (model.getSegmentIndex (0.4f), 0u);
    EXPECT_EQ (model.getPhase (0), 0.6f); // setCurveData takes the other's phases ...
    EXPECT_EQ (model.getBrushMode(), BrushMode::pulse); // ... but never its brush
}

TEST_F (MSEGCurveModelFixture, LoadsAValidCurveAndKeepsTheBrush)
{
    // validCurve has no brush member, and the fixture's pulse brush is expected to survive the
    // load.
    model.fromJson (validCurve());
    EXPECT_EQ (model.getNumPoints(), 3u);
    EXPECT_EQ (model.getY (1), 0.2f);
    EXPECT_EQ (model.getCurve (0), 0.2f);
    EXPECT_EQ (model.getPhase (1), 0.5f);
    EXPECT_EQ (model.getBrushMode(), BrushMode::pulse);
}

TEST_F (MSEGCurveModelFixture, DamagedObjectsThrowAndKeepTheOldCurve)
{
    // Snapshot taken before any failing load; every case is compared against it.
    const auto before = dump();
    const double nan = std::nan ("");

    struct Case { const char* what; json source; };
    std::vector<Case> cases = {
        { "not an object", json::array() },
        { "no points", json::parse (R"({"curves":[{"curve":0.0}],"phase_left":0.0,"phase_right":0.0})") },
        { "empty points", json::parse (R"({"curves":[],"phase_left":0.0,"phase_right":0.0,"points":[]})") },
        { "one point", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":0.0,"y":0.0}]})") },
        { "points not an array", json::parse (R"({"curves":[{"curve":0.0}],"points":{"x":0.0}})") },
        { "point not an object", json::parse (R"({"curves":[{"curve":0.0}],"points":[1,2]})") },
        { "string x", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":"0","y":0.0},{"x":1.0,"y":1.0}]})") },
        { "missing y", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":0.0},{"x":1.0,"y":1.0}]})") },
        { "x falls", json::parse (R"({"curves":[{"curve":0.0},{"curve":0.0}],"points":[{"x":0.0,"y":0.0},{"x":0.8,"y":1.0},{"x":0.5,"y":1.0}]})") },
        { "x beyond 1", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":0.0,"y":0.0},{"x":1.5,"y":1.0}]})") },
        { "y below 0", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":0.0,"y":-0.1},{"x":1.0,"y":1.0}]})") },
        { "no curves", json::parse (R"({"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})") },
        { "short curves", json::parse (R"({"curves":[{"curve":0.0}],"points":[{"x":0.0,"y":0.0},{"x":0.5,"y":1.0},{"x":1.0,"y":1.0}]})") },
        { "string curve", json::parse (R"({"curves":[{"curve":"0.5"}],"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})") },
        { "phase_left alone", json::parse (R"({"curves":[{"curve":0.0}],"phase_left":0.5,"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})") },
        { "string phase", json::parse (R"({"curves":[{"curve":0.0}],"phase_left":0.5,"phase_right":"x","points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]})") },
    };

    // text JSON has no NaN, but a state chunk's binary doubles do
    for (const char* member : { "x", "y", "curve", "phase_right" })
    {
        // NaN can only be put in by assignment, since JSON text cannot hold it; each copy damages
        // one member of an otherwise valid curve, named after that member.
        auto damaged = validCurve();
        if (std::string (member) == "curve")
            damaged["curves"][1]["curve"] = nan;
        else if (std::string (member) == "phase_right")
            damaged["phase_right"] = nan;
        else
            damaged["points"][1][member] = nan;
        cases.push_back ({ member, damaged });
    }
    auto infinite = validCurve();
    // INFINITY comes from cmath; an infinite curve value must be rejected just like NaN.
    infinite["curves"][0]["curve"] = INFINITY;
    cases.push_back ({ "infinite curve", infinite });

    for (const auto& k : cases)
    {
        // Each damaged source must throw, and the dump must then still equal the snapshot.
        EXPECT_ANY_THROW (model.fromJson (k.source)) << k.what;
        // the lock was released on the way out, and nothing was half-read
        EXPECT_EQ (dump(), before) << k.what;
    }
}

TEST_F (MSEGCurveModelFixture, AudioThreadRedrawReusesTheCurvesStorage)
{
    // whatever the message thread did before, the redraw must not allocate
    model.fromJson (validCurve());
    // repeat and mirrorX reshape the curve first, so the redraw starts from storage left by
    // message-thread edits rather than by a fresh load.
    model.repeat (3);
    model.mirrorX();

    for (const int brush : { BrushMode::pulse, BrushMode::free, BrushMode::triangular })
    {
        // The lock is held for the whole iteration because getCurveUnlocked hands out the curve
        // directly; unchanged data pointers after randomise show that neither vector was
        // reallocated.
        const juce::SpinLock::ScopedLockType hold (model.getLock());
        auto& curve = model.getCurveUnlocked();
        const auto* pointData = curve.points.data();
        const auto* curveData = curve.curves.data();
        curve.randomise (brush, 32, 24, true);
        EXPECT_EQ (curve.points.data(), pointData) << "brush " << brush;
        EXPECT_EQ (curve.curves.data(), curveData) << "brush " << brush;
    }
}

TEST_F (MSEGCurveModelFixture, RandomRedrawsUseTheStoredOrTheChosenBrush)
{
    // the runtime's redraw follows the stored brush and joins the last cycle
    model.setBrushMode (BrushMode::free);
    model.setCurveData ([] {
        MSEGCurve c;
        c.points = { { 0, 0 }, { 1, 0.7f } };
        return c;
    }());
    // Five points with the first y equal to the old last y (0.7) show that the new cycle starts
    // where the previous one ended.
    model.randomise (4, 2);
    EXPECT_EQ (model.getNumPoints(), 5u);
    EXPECT_EQ (model.getY (0), 0.7f);

    // the menu's brush draws its own layout and leaves the stored brush alone
    model.applyRandomBrush (BrushMode::triangular, 2, 4);
    EXPECT_EQ (model.getNumPoints(), 5u);
    EXPECT_EQ (model.getY (0), 0.0f);
    EXPECT_EQ (model.getX (1), 0.25f);
    EXPECT_EQ (model.getBrushMode(), BrushMode::free);
}

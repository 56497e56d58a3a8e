#include "MSEGCurve.h"
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace brlg
{

namespace
{
    using json = nlohmann::json;

    // A member of a curve object that must be a number; a missing member
    // throws out_of_range (from at), a wrong type throws type_error.
    double readNumber (const json& object, const char* key)
    {
        if (! object.is_object())
            throw json::type_error::create (302, std::string ("curve: expected an object holding \"") + key + "\"", nullptr);

        const auto& value = object.at (key);

        if (! value.is_number())
            throw json::type_error::create (302, std::string ("curve: \"") + key + "\" is not a number", nullptr);

        const auto number = value.get<double>();

        if (! std::isfinite (number))
            throw std::invalid_argument (std::string ("curve: \"") + key + "\" is not finite");

        return number;
    }

    const json& readArray (const json& source, const char* key)
    {
        const auto& value = source.at (key);

        if (! value.is_array())
            throw json::type_error::create (302, std::string ("curve: \"") + key + "\" is not an array", nullptr);

        return value;
    }

    void checkUnitRange (double value, const char* what)
    {
        if (value < 0.0 || value > 1.0)
            throw std::invalid_argument (std::string ("curve: ") + what + " outside 0..1");
    }
}

MSEGCurve::MSEGCurve()
    : points { { 0.0f, 0.0f }, { 1.0f, 1.0f } },
      curves { 0.0f }
{
}

float MSEGCurve::shape (float t, float c)
{
    // also catches a NaN curvature: it draws a straight segment
    if (! (std::abs ((double) c) >= 0.001))
        return t;

    // The stored range is -1..1; beyond about |c| = 8 exp (-k) overflows a
    // float and the quotient would turn into NaN, so never bend further.
    c = juce::jlimit (-1.0f, 1.0f, c);

    // 11 sets how hard a full curvature bends: at |c| = 1 the segment stays
    // within 0.5 % of its start until half way
    const float k = 11.0f * c;
    const float e = std::exp (-k);
    const double rise = std::exp ((double) (t - 1.0f) * (double) k) - (double) e;
    return (float) (rise / (1.0 - (double) e));
}

float MSEGCurve::getValueAt (float x) const
{
    const size_t n = points.size();

    if (n < 2)
        return 0.0f;

    const auto& last = points[n - 1];

    if ((double) last.x < 0.99999 || x > last.x)
        return last.y;

    // a phase that is not a number: hold the start rather than read garbage
    if (std::isnan (x))
        return points[0].y;

    auto contains = [this, x] (size_t m) { return points[m].x <= x && x <= points[m + 1].x; };

    auto search = [&] (size_t lo, size_t hi) -> size_t
    {
        if (hi < lo)
            return 0;

        while (lo <= hi)
        {
            const size_t m = lo + (hi - lo) / 2;

            // only reachable when the x order is broken; never read past the end
            if (m + 1 >= n)
                return 0;

            if (contains (m))
                return m;

            if (points[m].x > x)
            {
                if (m == lo)
                    return lo;

                hi = m - 1;
            }
            else
            {
                lo = m + 1;
            }
        }

        return 0;
    };

    const size_t mid = (n - 1) / 2;
    size_t s;

    if (contains (mid))
        s = mid;
    else if (points[mid].x > x)
        s = mid == 0 ? 0 : search (0, mid - 1);
    else
        s = search (mid + 1, n - 1);

    const auto& a = points[s];
    const auto& b = points[s + 1];
    const float dx = b.x - a.x;

    // a vertical edge yields its lower-index point
    if ((double) dx < 1e-7)
        return a.y;

    const float t = (x - a.x) / dx;
    const float c = s < curves.size() ? curves[s] : 0.0f;
    return a.y + shape (t, c) * (b.y - a.y);
}

size_t MSEGCurve::getSegmentIndex (float x) const
{
    size_t i = 0;

    while (i + 1 < points.size() && x > points[i + 1].x)
        ++i;

    return i;
}

void MSEGCurve::insertPoint (float x, float y, size_t index)
{
    // The segment before the new point keeps the curvature of the one that was
    // split; the one after it starts straight. Positions past the end append.
    points.insert (points.begin() + (std::ptrdiff_t) std::min (index, points.size()), { x, y });
    curves.insert (curves.begin() + (std::ptrdiff_t) std::min (index, curves.size()), 0.0f);
}

void MSEGCurve::removePoint (size_t index)
{
    if (index >= points.size())
        return;

    points.erase (points.begin() + (std::ptrdiff_t) index);

    if (index < curves.size())
        curves.erase (curves.begin() + (std::ptrdiff_t) index);
}

void MSEGCurve::removePointsInRange (float from, float to)
{
    size_t i = 0;

    while (i < points.size())
    {
        const float x = points[i].x;

        if (from <= x && x <= to)
        {
            points.erase (points.begin() + (std::ptrdiff_t) i);

            if (i < curves.size())
                curves.erase (curves.begin() + (std::ptrdiff_t) i);
        }
        else
        {
            ++i;
        }
    }
}

void MSEGCurve::removeDuplicatePoints()
{
    // One pass: after an erase the survivor is not compared with its new
    // neighbour, so three nearly equal points in a row end as two.
    for (size_t k = 1; k - 1 < points.size(); ++k)
    {
        if (k >= points.size())
            continue;

        if (std::abs (points[k - 1].x - points[k].x) < 0.001f
            && std::abs (points[k - 1].y - points[k].y) < 0.001f)
        {
            points.erase (points.begin() + (std::ptrdiff_t) (k - 1));

            if (k - 1 < curves.size())
                curves.erase (curves.begin() + (std::ptrdiff_t) (k - 1));
        }
    }
}

void MSEGCurve::copyForDisplay (std::vector<MSEGPoint>& pointsOut, std::vector<float>& curvesOut, float* phases) const
{
    pointsOut = points;
    curvesOut = curves;
    phases[0] = 2.0f * phaseLeft - 1.0f;
    phases[1] = 2.0f * phaseRight - 1.0f;
}

void MSEGCurve::toJson (json& target) const
{
    // Numbers go out as the doubles that hold the floats exactly, so a curve
    // read back is bit for bit the one written.
    target = nullptr;

    auto& pointArray = target["points"] = json::array();

    for (const auto& p : points)
        pointArray.push_back ({ { "x", (double) p.x }, { "y", (double) p.y } });

    auto& curveArray = target["curves"] = json::array();

    for (const auto c : curves)
        curveArray.push_back ({ { "curve", (double) c } });

    target["phase_left"] = (double) phaseLeft;
    target["phase_right"] = (double) phaseRight;
}

void MSEGCurve::fromJson (const json& source)
{
    if (! source.is_object())
        throw json::type_error::create (302, "curve: not an object", nullptr);

    std::vector<MSEGPoint> newPoints;
    std::vector<float> newCurves;

    const auto& pointArray = readArray (source, "points");
    newPoints.reserve (std::max (pointArray.size(), maxRandomPoints));

    for (const auto& element : pointArray)
    {
        const auto x = readNumber (element, "x");
        const auto y = readNumber (element, "y");
        checkUnitRange (x, "x");
        checkUnitRange (y, "y");

        if (! newPoints.empty() && (float) x < newPoints.back().x)
            throw std::invalid_argument ("curve: x decreases");

        newPoints.push_back ({ (float) x, (float) y });
    }

    if (newPoints.size() < 2)
        throw std::invalid_argument ("curve: fewer than two points");

    const auto& curveArray = readArray (source, "curves");
    newCurves.reserve (std::max (curveArray.size(), maxRandomPoints));

    for (const auto& element : curveArray)
        newCurves.push_back ((float) juce::jlimit (-1.0, 1.0, readNumber (element, "curve")));

    if (newCurves.size() < newPoints.size() - 1)
        throw std::invalid_argument ("curve: a segment has no curvature");

    // an object without "phase_left" starts both channels at 0, whatever
    // "phase_right" says
    float newLeft = 0.0f, newRight = 0.0f;

    if (source.contains ("phase_left"))
    {
        newLeft = (float) juce::jlimit (0.0, 1.0, readNumber (source, "phase_left"));
        newRight = (float) juce::jlimit (0.0, 1.0, readNumber (source, "phase_right"));
    }

    // all checked: nothing above has touched the curve
    points = std::move (newPoints);
    curves = std::move (newCurves);
    phaseLeft = newLeft;
    phaseRight = newRight;
}

MSEGCurve MSEGCurve::makeSine (int type)
{
    // Curvatures that bend each straight chord toward the sine between its
    // two points; the steep middle chords need the most.
    static constexpr float curves8[] = { -0.03f, -0.19090909f, 0.19090909f, 0.03f,
                                         -0.03f, -0.19090909f, 0.19090909f, 0.03f };
    static constexpr float curves16[] = { -0.0072727273f, -0.023636363f, -0.054545458f, -0.19818182f,
                                          0.19818182f, 0.054545458f, 0.023636363f, 0.0072727273f,
                                          -0.0072727273f, -0.023636363f, -0.054545458f, -0.19818182f,
                                          0.19818182f, 0.054545458f, 0.023636363f, 0.0072727273f };

    MSEGCurve sine;
    sine.points.clear();
    sine.curves.clear();

    const int n = type == 2 ? 16 : 8;
    const float* table = type == 2 ? curves16 : curves8;
    sine.curves.assign (table, table + n);

    for (int i = 0; i < n; ++i)
    {
        const float x = (float) i / (float) n;
        const float s = (float) std::sin ((double) (2.0f * x) * 3.141592653589793);
        sine.points.push_back ({ x, s * 0.5f + 0.5f });
    }

    sine.points.push_back ({ 1.0f, 0.5f });
    return sine;
}

void MSEGCurve::repeat (int count)
{
    if (count < 1 || points.empty())
        return;

    const float b = 1.0f / (float) count;
    const size_t n = points.size();

    std::vector<MSEGPoint> newPoints;
    std::vector<float> newCurves;
    newPoints.reserve (n * (size_t) count);
    newCurves.reserve (n * (size_t) count);

    // Each copy keeps its shape; one copy's end and the next one's start share
    // an x and are joined by a straight vertical edge.
    for (int i = 0; i < count; ++i)
    {
        for (size_t k = 0; k < n; ++k)
        {
            newPoints.push_back ({ b * points[k].x + (float) i * b, points[k].y });
            newCurves.push_back (k + 1 < n && k < curves.size() ? curves[k] : 0.0f);
        }
    }

    newCurves.pop_back();

    // assignment keeps the storage already reserved for the random redraw
    points = newPoints;
    curves = newCurves;
}

void MSEGCurve::mirrorX()
{
    if (points.empty())
        return;

    const size_t segments = points.size() - 1;

    std::reverse (points.begin(), points.end());

    for (auto& p : points)
        p.x = 1.0f - p.x;

    // shape (t, -c) = 1 - shape (1 - t, c): reversed order with the sign
    // turned mirrors every segment exactly (0 - c keeps a straight one at +0)
    curves.resize (segments, 0.0f);
    std::reverse (curves.begin(), curves.end());

    for (auto& c : curves)
        c = 0.0f - c;
}

void MSEGCurve::mirrorY()
{
    for (auto& p : points)
        p.y = 1.0f - p.y;
}

void MSEGCurve::randomise (int brush, int gridX, int gridY, bool keepStart)
{
    if (! BrushMode::isValid (brush) || gridX < 1 || points.empty())
        return;

    // the grid parameter stops at 32 columns; more would outgrow the room
    // reserved for a redraw on the audio thread
    gridX = std::min (gridX, 32);

    juce::Random random;

    auto next = [&random, gridY]
    {
        if (gridY < 2)
            return (float) random.nextDouble();

        return (float) random.nextInt (gridY + 1) / (float) gridY;
    };

    const float lastY = points.back().y;
    points.clear();
    curves.clear();

    auto add = [this] (float x, float y)
    {
        points.push_back ({ x, y });
        curves.push_back (0.0f);
    };

    const bool freeLayout = brush == BrushMode::free || brush == BrushMode::triangle;

    if (brush == BrushMode::triangular)
        add (0.0f, 0.0f);

    const float w = 1.0f / (float) gridX;
    bool firstCell = true;

    for (float x0 = 0.0f; x0 < 0.99f; x0 += w)
    {
        const float x1 = x0 + w;
        const float r = next();

        switch (brush)
        {
            case BrushMode::free:
            case BrushMode::triangle:
                if (firstCell && keepStart)
                    add (0.0f, lastY); // join the previous cycle without a jump
                else
                    add (x0, r);
                break;

            case BrushMode::square:
                add (x0, r);
                add (x1, r);
                break;

            case BrushMode::pulse:
                add (x0, r);
                add (x0 + w * 0.5f, r);
                add (x0 + w * 0.5f, 0.0f);
                add (x1, 0.0f);
                break;

            case BrushMode::sawTooth:
                add (x0, r);
                add (x1, 0.0f);
                break;

            case BrushMode::ramp:
                add (x0, 0.0f);
                add (x1, r);
                break;

            case BrushMode::triangular:
                add (x0 + w * 0.5f, r);
                add (x1, 0.0f);
                break;

            default:
                break;
        }

        firstCell = false;
    }

    if (freeLayout)
    {
        points.push_back ({ 1.0f, next() });
    }
    else
    {
        // the cells' sum of widths may miss 1 by a rounding step
        points.back().x = 1.0f;
        curves.pop_back();
    }
}

void MSEGCurve::reserveForRedraw()
{
    points.reserve (maxRandomPoints);
    curves.reserve (maxRandomPoints);
}

} // namespace brlg

#pragma once

#include <nlohmann/json.hpp>

namespace brlg
{

// The one copied curve of the process, shared by every curve editor of every
// plug-in instance the host has loaded: "Copy Curve" in one editor makes
// "Paste Curve" available in all of them. Message thread only, so it needs no
// lock of its own.
class CurveClipboard
{
public:
    // Created on first use (thread-safe), lives until the library unloads.
    static CurveClipboard& getInstance();

    // true until the first copy; never true again afterwards
    bool isEmpty = true;
    // the copied curve as a curve JSON object; null until the first copy
    nlohmann::json curveJson;

private:
    CurveClipboard() = default;

    CurveClipboard (const CurveClipboard&) = delete;
    CurveClipboard& operator= (const CurveClipboard&) = delete;
};

} // namespace brlg

#pragma once

#include "curveeditor/LineRenderer.h"
#include <juce_core/juce_core.h>

namespace brlg
{

// What the editor's renderer learns of the graphics driver when its OpenGL
// context is created: the version (the editor warns below 3.0) and the widest
// line the driver draws (the curve editors fake wide lines below 3 pixels).
struct GLCapabilities
{
    int major = 0, minor = 0;
    float maxLineWidth = 0.0f;

    // Asks the driver. Render thread, with the context current. Drivers
    // before 3.0 know no GL_MAJOR_VERSION: their version is read from the
    // GL_VERSION text instead.
    static GLCapabilities query();

    // major and minor from a GL_VERSION text such as "2.1 Mesa 20.3.5" or
    // "4.5 (Core Profile) Mesa 22.3.6"; 0, 0 when it holds no version.
    static std::pair<int, int> parseVersion (const juce::String& versionText);

    bool isTooOld() const { return major < 3; }
    LineRenderer getLineRenderer() const { return maxLineWidth < 3.0f ? LineRenderer::FakeAA : LineRenderer::Lines; }
};

} // namespace brlg

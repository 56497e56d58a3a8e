#include "editor/GLCapabilities.h"
#include "support/GLTestSurface.h"
#include <gtest/gtest.h>

using namespace brlg;

namespace
{
// Drivers before 3.0 answer GL_MAJOR_VERSION with an error; their version
// comes from the text, whatever the vendor puts around it.
TEST (GLCapabilities, ParsesTheVersionText)
{
    struct Case
    {
        const char* text;
        int major, minor;
    };
    const Case cases[] = {
        { "2.1 Mesa 20.3.5", 2, 1 },
        { "4.5 (Core Profile) Mesa 22.3.6", 4, 5 },
        { "3.0.0 - Build 10.18.10.4358", 3, 0 },
        { "OpenGL ES 3.2 V@415.0", 3, 2 },
        { "1.4", 1, 4 },
        { "", 0, 0 },
        { "unknown", 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GLCapabilities::parseVersion (c.text), std::make_pair (c.major, c.minor)) << c.text;
}

// Wide lines where the driver has them, soft bands where its widest line is
// below 3 pixels (also 2.5, which an integer query would round up to 3).
TEST (GLCapabilities, ChoosesFakeAABelowThreePixels)
{
    struct Case
    {
        float width;
        LineRenderer expected;
    };
    for (const auto& c : { Case { 0.0f, LineRenderer::FakeAA }, Case { 1.0f, LineRenderer::FakeAA },
                           Case { 2.5f, LineRenderer::FakeAA }, Case { 3.0f, LineRenderer::Lines },
                           Case { 255.0f, LineRenderer::Lines } })
    {
        GLCapabilities caps;
        caps.maxLineWidth = c.width;
        EXPECT_EQ (caps.getLineRenderer(), c.expected) << c.width;
    }
}

// Mesa's llvmpipe gives a 4.5 core context with wide lines: no warning, Lines.
TEST (GLCapabilities, LlvmpipeIsRecentAndDrawsWideLines)
{
    GLTestSurface surface;
    GLCapabilities caps;
    juce::String versionText;
    ASSERT_TRUE (surface.run ([&] (juce::OpenGLContext&)
    {
        caps = GLCapabilities::query();
        versionText = juce::String::fromUTF8 ((const char*) juce::gl::glGetString (juce::gl::GL_VERSION));
    }));
    EXPECT_EQ (GLCapabilities::parseVersion (versionText), std::make_pair (caps.major, caps.minor)) << versionText;
    EXPECT_FALSE (caps.isTooOld()) << versionText;
    EXPECT_EQ (caps.getLineRenderer(), LineRenderer::Lines) << caps.maxLineWidth;
}
} // namespace

namespace
{
// Runs only in the child process that OldDriverIsReadFromTheVersionText
// starts with Mesa pretending to be a 2.1 driver (Mesa reads the override
// once per process, before the first context).
TEST (GLCapabilitiesOnOldDriver, DISABLED_ReadsTheVersionFromTheText)
{
    GLCapabilities caps;
    bool majorQueryFailed = false;
    GLTestSurface surface;
    ASSERT_TRUE (surface.run ([&] (juce::OpenGLContext&)
    {
        using namespace juce::gl;
        GLint major = 0;
        juce::OpenGLHelpers::resetErrorState();
        glGetIntegerv (GL_MAJOR_VERSION, &major);
        majorQueryFailed = glGetError() != GL_NO_ERROR;
        caps = GLCapabilities::query();
    }));
    EXPECT_TRUE (majorQueryFailed);
    EXPECT_EQ (caps.major, 2);
    EXPECT_EQ (caps.minor, 1);
    EXPECT_TRUE (caps.isTooOld());
}

TEST (GLCapabilities, OldDriverIsReadFromTheVersionText)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { "/usr/bin/env", "MESA_GL_VERSION_OVERRIDE=2.1", self.getFullPathName(),
                                                  "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=GLCapabilitiesOnOldDriver.*" }));
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("1 test from GLCapabilitiesOnOldDriver")) << output;
}
} // namespace

#pragma once

// A graphics driver without wide lines, as some drivers are, stood in for
// the plug-in inside the host test process: while enabled, the widest line
// the driver reports (GL_LINE_WIDTH_RANGE) is 1 pixel, so the plug-in's
// editor draws its curves as soft bands (FakeAA). Everything else the
// driver answers as it is.
//
// It works because the test program itself exports glGetFloatv (see the
// host tests' CMake lines), which the bundle's reference binds to before
// the one of the GL library; the program's own definition forwards to the
// library's.
namespace narrowLineDriver
{
void enable (bool narrowLines);
// how often the plug-in asked for the line-width range so far
int lineWidthQueries();
} // namespace narrowLineDriver

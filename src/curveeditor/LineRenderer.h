#pragma once

namespace brlg
{

// How the curve editors draw lines. The editor's renderer picks one when its
// OpenGL context is created, from the widest line the driver can draw:
// Lines uses the driver's own wide lines, FakeAA draws every line as a band
// of triangles whose edges fade out in the fragment program.
enum class LineRenderer : int
{
    Lines = 0,
    FakeAA = 1
};

} // namespace brlg

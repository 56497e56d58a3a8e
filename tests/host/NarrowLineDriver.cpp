#include "NarrowLineDriver.h"
#include <algorithm>
#include <atomic>
#include <dlfcn.h>

namespace
{
std::atomic<bool> narrow { false };
std::atomic<int> queries { 0 };

// GL's own names and codes, spelled out to keep the GL headers out of the test program
using GLenum = unsigned int;
using GLfloat = float;
constexpr GLenum lineWidthRange = 0x0B22; // GL_LINE_WIDTH_RANGE (GL_SMOOTH_LINE_WIDTH_RANGE)
constexpr GLenum aliasedLineWidthRange = 0x846E;
using GetFloats = void (*) (GLenum, GLfloat*);

// The GL library's function: the bundle has loaded the library by the time
// it asks anything, so its handle is there to take.
GetFloats driversGetFloats()
{
    static const GetFloats real = []
    {
        void* library = dlopen ("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            library = dlopen ("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        return library != nullptr ? reinterpret_cast<GetFloats> (dlsym (library, "glGetFloatv")) : nullptr;
    }();
    return real;
}
} // namespace

namespace narrowLineDriver
{
void enable (bool narrowLines) { narrow.store (narrowLines); }
int lineWidthQueries() { return queries.load(); }
} // namespace narrowLineDriver

extern "C" __attribute__ ((visibility ("default"))) void glGetFloatv (GLenum name, GLfloat* data)
{
    if (auto* real = driversGetFloats())
        real (name, data);

    if (name == lineWidthRange || name == aliasedLineWidthRange)
    {
        queries.fetch_add (1);
        if (narrow.load() && data != nullptr)
            data[1] = std::min (data[1], 1.0f);
    }
}

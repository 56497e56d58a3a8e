#pragma once

#include <cstdint>

namespace brlg
{

// The hash under which an embedded resource is filed: 31 * hash + byte over
// the name, bytes taken as signed chars, modulo 2^32. The generated lookup
// switches on this value and does not compare the name again.
constexpr uint32_t resourceNameHash (const char* name) noexcept
{
    uint32_t hash = 0;

    if (name != nullptr)
        for (; *name != 0; ++name)
            hash = 31u * hash + static_cast<uint32_t> (static_cast<int32_t> (static_cast<signed char> (*name)));

    return hash;
}

// Finds an embedded file by its resource name (file name with dots and spaces
// turned into underscores, e.g. "init_patch_json"). Returns the bytes in place
// (never copied; they live as long as the library) and sets size, or returns
// nullptr and sets size to 0 for a null, empty or unknown name. No allocation,
// safe on any thread.
const char* getNamedResource (const char* name, int& size) noexcept;

} // namespace brlg

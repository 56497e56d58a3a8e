#pragma once

#include <cstddef>

// Counts heap allocations made on the calling thread while a ScopedCount is
// alive, so a test can prove that the audio code allocates nothing. Every
// operator new and (outside sanitizer builds) malloc, calloc and realloc of
// the test executable goes through the counter.
namespace allocation_guard
{
// false in builds where the sanitizers own the allocator
bool isActive();

class ScopedCount
{
public:
    ScopedCount();
    ~ScopedCount();
    size_t allocations() const;

private:
    size_t start;
};
}

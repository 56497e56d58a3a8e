/*
 * Replaces the C allocation functions and the global operator new and delete with thin wrappers
 * over glibc's own allocator, each bumping a per-thread counter while any ScopedCount lives on
 * that thread. A ScopedCount remembers the counter at construction, and allocations() returns how
 * far it has moved since. Sanitizer builds keep their own allocator, define no replacements and
 * report isActive() as false.
 */
#include "AllocationGuard.h"
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // With counting off, the wrappers below are not compiled, so a ScopedCount there always reads
 // zero.
 #define QM_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QM_COUNT_ALLOCATIONS 0
 #endif
#endif
#ifndef QM_COUNT_ALLOCATIONS
 #define QM_COUNT_ALLOCATIONS 1
#endif

namespace
{
// A depth rather than a flag, so nested ScopedCounts all count; thread_local, so other threads'
// allocations are ignored.
thread_local int countingDepth = 0;
thread_local size_t counted = 0;

inline void noteAllocation() noexcept
{
    if (countingDepth > 0)
        ++counted;
}
}

namespace allocation_guard
{
bool isActive() { return QM_COUNT_ALLOCATIONS != 0; }

ScopedCount::ScopedCount() : start (counted) { ++countingDepth; }
ScopedCount::~ScopedCount() { --countingDepth; }
// An outer count includes an inner one's: start 5, then two allocations inside a nested count,
// gives 2 for both.
size_t ScopedCount::allocations() const { return counted - start; }
}

#if QM_COUNT_ALLOCATIONS

// glibc's own allocator, under the names it exports for exactly this use
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);

void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

// Releasing is not counted; only acquisitions are.
void free (void* p) { __libc_free (p); }

int posix_memalign (void** out, size_t alignment, size_t size)
{
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
}

// operator new and delete over the counted malloc; sanitizer builds keep
// their own
void* operator new (size_t size)
{
    // A zero-byte request asks for one byte, so each new still returns a distinct non-null
    // pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }

#endif

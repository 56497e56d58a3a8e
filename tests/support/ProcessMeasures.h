#pragma once

// What the test process holds, for the tests that look for growth over
// repeated work (an editor opened and closed many times).
#include <juce_core/juce_core.h>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QM_SANITIZER_HEAP 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QM_SANITIZER_HEAP 1
 #endif
#endif
#ifdef QM_SANITIZER_HEAP
// the sanitizers' own count (declared here: not every compiler ships its header)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qmtest
{

// The threads the process runs now.
inline int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

// The memory the process holds, in kB: its resident size. The sanitizers
// keep freed memory aside to catch late uses and grow their shadow memory
// with every allocation, so that there the resident size says nothing about
// leaks; their own count of the heap bytes allocated and not yet freed
// stands in for it.
inline long memoryInUseKilobytes()
{
#ifdef QM_SANITIZER_HEAP
    return (long) (__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
#endif
}

} // namespace qmtest

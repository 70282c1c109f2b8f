#pragma once
// Every redraw frees a window's chart columns and makes new ones of about the same size. Kept
// by the heap (neither trimmed from its top nor mapped one by one) they are reused in place,
// instead of costing fresh pages that the kernel must fault in and clear on every redraw.
// Process-wide: called first thing in main.
#include <malloc.h>

namespace platform {

inline void keepFreedChartColumnsInHeap()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the most glibc allows
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

} // namespace platform

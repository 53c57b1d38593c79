#pragma once
// Counts the bytes the program holds on the heap, through replaced global operator new and delete, so
// that every library under test is measured the same way.
#include <cstddef>

namespace bench {

struct AllocationCounter {
    /// Bytes allocated and not yet freed.
    static size_t Live();
    /// The highest Live() since the last ResetPeak().
    static size_t Peak();
    /// Starts a new peak at the current Live().
    static void ResetPeak();
};

}  // namespace bench

/*
 * Replaces the global operator new and delete so that C++ allocations in the program pass through
 * Allocate and Free, which keep a running total and its highest value. The AllocationCounter
 * functions read those two atomics. To measure a call, reset the peak just before it and read the
 * peak after.
 */
#include "bench/mesh/AllocationCounter.h"
#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

// Relaxed atomics: a threaded subdivision allocates from several threads, and the figures only need
// the totals.
std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

// An alignment of 0 means the default and takes the malloc branch, where a size of 0 becomes 1 so
// that the result isn't null. For size 100 and alignment 64 the other branch asks for 128 bytes.
void* Allocate(size_t size, size_t alignment) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    // Counts the block's usable size, not the requested one, because Free gets only a pointer and
    // must subtract the same amount. fetch_add returns the old total, hence the second addition.
    const size_t now = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t high = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads high, so the loop ends once another thread has stored a peak at
    // least as large.
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
    return p;
}

void Free(void* p) {
    if (!p) return;
    live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

size_t AllocationCounter::Live() { return live.load(); }
size_t AllocationCounter::Peak() { return peak.load(); }
void AllocationCounter::ResetPeak() { peak.store(live.load()); }

}  // namespace bench

void* operator new(size_t size) { return bench::Allocate(size, 0); }
void* operator new[](size_t size) { return bench::Allocate(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return bench::Allocate(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return bench::Allocate(size, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { bench::Free(p); }
void operator delete[](void* p) noexcept { bench::Free(p); }
void operator delete(void* p, size_t) noexcept { bench::Free(p); }
void operator delete[](void* p, size_t) noexcept { bench::Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench::Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bench::Free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { bench::Free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { bench::Free(p); }

#include "bench/mesh/AllocationCounter.h"
#include <malloc.h>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

// The benchmarks run on one thread; plain counters keep the cost per allocation out of the figures.
size_t live = 0;
size_t peak = 0;

void* Allocate(size_t size, size_t alignment) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    live += malloc_usable_size(p);
    if (live > peak) peak = live;
    return p;
}

void Free(void* p) {
    if (!p) return;
    live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

size_t AllocationCounter::Live() { return live; }
size_t AllocationCounter::Peak() { return peak; }
void AllocationCounter::ResetPeak() { peak = live; }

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

#pragma once

// Arrays of a subdivision step are large and written straight after they are allocated, so their first
// touch costs one page fault per 4 KiB page, about a third of a step. Where the system grants huge pages
// on request, asking for them cuts those faults 512-fold; elsewhere the request is a no-op. Scratch
// arrays that a step throws away are kept per thread instead and reused by the next step.

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace meshx::detail {

/// Asks for huge pages under the whole 2 MiB blocks of the range; advice only, so a refusal is harmless.
inline void AdviseHugePages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    if (bytes < 2 * huge) return;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (first + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (first + bytes) & ~(huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

/// Reserves exactly `n` entries, huge-page backed where possible, before anything touches them.
template <class T>
void ReserveLarge(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    AdviseHugePages(v.data(), n * sizeof(T));
}

/// `n` entries of `value` in huge-page backed memory where possible.
template <class T>
void AssignLarge(std::vector<T>& v, std::size_t n, const T& value = T{}) {
    ReserveLarge(v, n);
    v.assign(n, value);
}

/// At least `n` entries whose contents are left as they are: for scratch that is overwritten before it
/// is read, kept across steps so that its pages are touched only once.
template <class T>
T* ScratchLarge(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) {
        ReserveLarge(v, n);
        v.resize(n);
    }
    return v.data();
}

/// Scratch kept per thread between steps stays below this; larger sets are given back after the step.
inline constexpr std::size_t kKeptScratchBytes = std::size_t{64} << 20;

/// Frees the vectors when together they hold more than `kKeptScratchBytes`.
template <class... T>
void TrimScratch(std::vector<T>&... vectors) {
    const std::size_t bytes = (... + (vectors.capacity() * sizeof(T)));
    if (bytes > kKeptScratchBytes) (..., std::vector<T>().swap(vectors));
}

}  // namespace meshx::detail

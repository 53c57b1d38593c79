#pragma once

// Arrays of a subdivision step are large and written straight after they are allocated, so their first
// touch costs a page fault per page, a large share of a step. Huge pages would cut the faults, but asking
// for them makes the kernel compact memory on the spot: measured here, a fresh process then loses more
// than warm calls gain. Scratch arrays that a step throws away are kept per thread instead and reused by
// the next step. With several threads, the pages of a new array are faulted in by all of them, each its
// own block, before it is written: one thread alone would fault them in one by one.

#include "Parallel.h"

#include "meshx/UninitializedVector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace meshx::detail {

/// Faults the pages of the range in before they are written. One thread asks the kernel to populate
/// them, about a sixth cheaper here than a fault per page; several threads write a zero into each page of
/// their own block of whole 2 MiB spans, since the populate call holds a lock that keeps them from
/// faulting in parallel. Only for storage its owner overwrites.
inline void PopulatePages(void* data, std::size_t bytes, std::int32_t threads) {
    constexpr std::uintptr_t span = std::uintptr_t{1} << 21, page = 4096;
    if (bytes < 4 * span) return;
    if (threads < 2) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
        madvise(reinterpret_cast<void*>(first), reinterpret_cast<std::uintptr_t>(data) + bytes - first,
                MADV_POPULATE_WRITE);
#endif
        return;
    }
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = begin & ~(page - 1);
    const std::uintptr_t last = begin + bytes;
    const std::int64_t spans = static_cast<std::int64_t>((last - first + span - 1) / span);
    ForEachBlock(std::min<std::int32_t>(threads, static_cast<std::int32_t>(spans)), spans,
                 [&](std::int32_t, std::int64_t from, std::int64_t to) {
                     const std::uintptr_t a = first + static_cast<std::uintptr_t>(from) * span;
                     const std::uintptr_t b = std::min(last, first + static_cast<std::uintptr_t>(to) * span);
                     // The first page may start before the range: write at the range's own first byte.
                     for (std::uintptr_t p = std::max(a, begin); p < b; p = (p & ~(page - 1)) + page)
                         *reinterpret_cast<volatile char*>(p) = 0;
                 });
}

/// Reserves exactly `n` entries before anything touches them; with several threads their pages are
/// faulted in by all of them.
template <class T, class A>
void ReserveLarge(std::vector<T, A>& v, std::size_t n, std::int32_t threads = 1) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    // Only the part beyond the entries it holds: the threads write into the pages they fault in.
    PopulatePages(v.data() + v.size(), (n - v.size()) * sizeof(T), threads);
}

/// Exactly `n` entries of `value`, in the storage `v` has when it is large enough. Storage too small
/// is given back first: its contents are not kept.
template <class T, class A>
void AssignLarge(std::vector<T, A>& v, std::size_t n, const T& value = T{}, std::int32_t threads = 1) {
    if (v.capacity() < n) std::vector<T, A>().swap(v);
    ReserveLarge(v, n, threads);
    v.assign(n, value);
}

/// Exactly `n` entries for a table that its writers fill in full. Storage large enough is kept with the
/// entries it holds left as they are, so a kept array costs no pass before it is written; new entries
/// are left unwritten where the allocator allows (zeros in a plain vector), and the threads that write
/// each block are the first to touch its pages.
template <class T, class A>
void SizeLarge(std::vector<T, A>& v, std::size_t n, std::int32_t threads = 1) {
    if (v.capacity() < n) std::vector<T, A>().swap(v);
    ReserveLarge(v, n, threads);
    v.resize(n);
}

/// At least `n` entries whose contents are left as they are: for scratch that is overwritten before it
/// is read, kept across steps so that its pages are touched only once.
template <class T>
T* ScratchLarge(UninitializedVector<T>& v, std::size_t n, std::int32_t threads = 1) {
    if (v.size() < n) SizeLarge(v, n, threads);
    return v.data();
}

/// Scratch kept per thread between steps stays below this; larger sets are given back after the step.
inline constexpr std::size_t kKeptScratchBytes = std::size_t{64} << 20;

/// Frees the vectors when together they hold more than `kKeptScratchBytes`.
template <class... Vectors>
void TrimScratch(Vectors&... vectors) {
    const std::size_t bytes = (... + (vectors.capacity() * sizeof(typename Vectors::value_type)));
    if (bytes > kKeptScratchBytes) (..., Vectors().swap(vectors));
}

/// Runs one piece of work beside the caller's, or in the caller when asked not to or when no thread
/// can be had. One piece runs at a time; `Wait` returns once it is done and throws what the work threw
/// (an allocation that failed, say); the destructor waits too.
class BackgroundTask {
public:
    explicit BackgroundTask(bool background) : inBackground(background) {}
    ~BackgroundTask() {
        if (worker.joinable()) worker.join();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void Run(std::function<void()> work) {
        Wait();
        job = std::move(work);
        if (inBackground) {
            try {
                worker = std::thread([this] {
                    try {
                        job();
                    } catch (...) {
                        failure = std::current_exception();
                    }
                });
                return;
            } catch (const std::system_error&) {
                // No thread to be had: the caller does it.
            }
        }
        job();
    }
    void Wait() {
        if (worker.joinable()) worker.join();
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

private:
    bool inBackground;
    std::function<void()> job;
    std::exception_ptr failure;
    std::thread worker;
};

}  // namespace meshx::detail

#pragma once

// Splitting a loop over threads. Blocks are contiguous and depend only on the item count and the
// thread count, so two passes over the same range see the same blocks, and a result written by
// index does not depend on which thread wrote it.

#include "WorkerPool.h"

#include <algorithm>
#include <cstdint>

namespace meshx::detail {

/// Loops shorter than this per thread run on the calling thread alone: handing a block over costs more.
inline constexpr std::int64_t kParallelGrain = std::int64_t{1} << 12;

/// How many blocks a loop of `n` items gets with `threads` threads.
inline std::int32_t BlockCount(std::int32_t threads, std::int64_t n) {
    const std::int64_t byGrain = (n + kParallelGrain - 1) / kParallelGrain;
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, byGrain)));
}

/// `count`, then one more; atomically when blocks of several threads count into the same table.
inline std::int32_t Bump(std::int32_t& count, bool shared) {
    // The builtin, because the page's standard library has no std::atomic_ref.
    return shared ? __atomic_fetch_add(&count, 1, __ATOMIC_RELAXED) : count++;
}

/// First item of block `b` of `blocks` over `n` items.
inline std::int64_t BlockBegin(std::int64_t n, std::int32_t blocks, std::int32_t b) { return n * b / blocks; }

/// Runs body(block, begin, end) for each block, on the kept threads and the calling thread. The body
/// must not throw.
template <class Body>
void ForEachBlock(std::int32_t blocks, std::int64_t n, const Body& body) {
    if (blocks <= 1) {
        body(0, std::int64_t{0}, n);
        return;
    }
    struct Loop {
        const Body* body;
        std::int64_t n;
        std::int32_t blocks;
    };
    const Loop loop{&body, n, blocks};
    RunBlocks(
        blocks,
        [](const void* context, std::int32_t b) {
            const Loop& l = *static_cast<const Loop*>(context);
            (*l.body)(b, BlockBegin(l.n, l.blocks, b), BlockBegin(l.n, l.blocks, b + 1));
        },
        &loop);
}

/// Runs body(i) for every i in [0, n), split over up to `threads` threads.
template <class Body>
void ParallelFor(std::int32_t threads, std::int64_t n, const Body& body) {
    ForEachBlock(BlockCount(threads, n), n, [&body](std::int32_t, std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i) body(static_cast<std::int32_t>(i));
    });
}

}  // namespace meshx::detail

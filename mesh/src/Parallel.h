#pragma once

// Splitting a loop over threads. Blocks are contiguous and depend only on the item count and the
// thread count, so two passes over the same range see the same blocks, and a result written by
// index does not depend on which thread wrote it.

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace meshx::detail {

/// Loops shorter than this per thread run on the calling thread alone: starting a thread costs more.
inline constexpr std::int64_t kParallelGrain = std::int64_t{1} << 15;

/// How many blocks a loop of `n` items gets with `threads` threads.
inline std::int32_t BlockCount(std::int32_t threads, std::int64_t n) {
    const std::int64_t byGrain = (n + kParallelGrain - 1) / kParallelGrain;
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, byGrain)));
}

/// First item of block `b` of `blocks` over `n` items.
inline std::int64_t BlockBegin(std::int64_t n, std::int32_t blocks, std::int32_t b) { return n * b / blocks; }

/// Runs body(block, begin, end) for each block, the calling thread taking block 0. The body must not
/// throw.
template <class Body>
void ForEachBlock(std::int32_t blocks, std::int64_t n, const Body& body) {
    if (blocks <= 1) {
        body(0, std::int64_t{0}, n);
        return;
    }
    auto run = [&body, n, blocks](std::int32_t b) { body(b, BlockBegin(n, blocks, b), BlockBegin(n, blocks, b + 1)); };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(blocks) - 1);
    std::int32_t started = 1;
    try {
        for (; started < blocks; ++started) helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread takes the blocks left.
    }
    for (std::int32_t b = started; b < blocks; ++b) run(b);
    run(0);
    for (std::thread& t : helpers) t.join();
}

/// Runs body(i) for every i in [0, n), split over up to `threads` threads.
template <class Body>
void ParallelFor(std::int32_t threads, std::int64_t n, const Body& body) {
    ForEachBlock(BlockCount(threads, n), n, [&body](std::int32_t, std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i) body(static_cast<std::int32_t>(i));
    });
}

}  // namespace meshx::detail

#pragma once

// Threads kept for the life of the process, so that a loop split over them costs a wake-up instead of
// a thread start and join: a subdivision level runs a handful of short passes, each split anew.

#include <cstdint>

namespace meshx::detail {

/// Runs run(context, b) once for every b in [0, blocks), on kept threads and the calling thread. Which
/// thread runs a block is left open: the blocks themselves are fixed by the caller. Calls made while
/// the kept threads are busy with other callers' blocks (another thread's loop, or a loop inside a
/// block) run on their calling thread alone. `run` must not throw.
void RunBlocks(std::int32_t blocks, void (*run)(const void* context, std::int32_t block), const void* context);

}  // namespace meshx::detail

#pragma once

// Working arrays kept per thread between calls, so that their pages are faulted in once. The topology
// build and a subdivision step never run at once on a thread, and the build's arrays are done with
// before a step starts, so the two share them: a one-step call then needs no pages of its own for them.

#include "meshx/UninitializedVector.h"

#include <cstdint>

namespace meshx::detail {

struct CornerScratch {
    /// Per corner: in the build, whether it is its start vertex's first occurrence; in a step, its edge type.
    UninitializedVector<std::int8_t> flags;
    /// Per corner: in the build, each outgoing corner's end position; in a step, the vertex its key names.
    UninitializedVector<std::int32_t> keys;
    /// In the build, a cursor per position and then two per vertex where the neighbour table is too small
    /// to hold them; in a step, per corner, its edge point's first vertex.
    UninitializedVector<std::int32_t> cursors;
};

/// The calling thread's scratch.
inline CornerScratch& ThreadCornerScratch() {
    thread_local CornerScratch scratch;
    return scratch;
}

}  // namespace meshx::detail

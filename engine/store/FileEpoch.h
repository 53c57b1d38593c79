#pragma once
// Which opening of the progress file a write was made in. Nothing in SQLite's files ties a write-ahead log
// to its main file, so the store does: the epoch lives in the file header's user version (page 1), every
// write of the store rewrites page 1, and so each transaction in the log carries the epoch it was made in,
// while the main file carries the epoch of what was last checkpointed into it. Each opening starts the
// next epoch and checkpoints it at once. The lowest bit marks the write that started an epoch: the file
// under it was of the epoch before.
#include <cstdint>

namespace engine {

struct FileEpoch {
    uint32_t number = 0;  ///< 0 for a file of a store that kept no epochs
    bool starts = false;  ///< the write that began `number`, made on a file of `number - 1`

    static FileEpoch FromUserVersion(uint32_t userVersion) { return {userVersion >> 1, (userVersion & 1) != 0}; }
    uint32_t userVersion() const { return number << 1 | (starts ? 1u : 0u); }
    /// The epoch of the file this write was made on.
    uint32_t base() const { return starts && number > 0 ? number - 1 : number; }
};

}  // namespace engine

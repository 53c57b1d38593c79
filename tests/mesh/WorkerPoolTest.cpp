// The kept threads: every block of every loop runs once and is finished when the loop returns, however
// loops follow each other, nest or come from several threads at once; and subdivision on them gives
// one thread's bits.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "mesh/src/Parallel.h"
#include "mesh/src/WorkerPool.h"
#include "meshx/CatmullClark.h"
#include "meshx/SubdivisionPlan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace meshx::detail {
namespace {

// Counts how often each block of a loop ran.
struct BlockCounts {
    explicit BlockCounts(std::int32_t blocks) : runs(static_cast<std::size_t>(blocks)) {}
    static void Run(const void* context, std::int32_t b) {
        auto& counts = *static_cast<const BlockCounts*>(context);
        counts.runs[static_cast<std::size_t>(b)].fetch_add(1, std::memory_order_relaxed);
    }
    // Each block once, every run finished: checked straight after the loop returned.
    bool EachOnce() const {
        for (const auto& r : runs)
            if (r.load(std::memory_order_relaxed) != 1) return false;
        return true;
    }
    mutable std::vector<std::atomic<std::int32_t>> runs;
};

TEST(WorkerPool, LoopsBackToBackRunEveryBlockOnceBeforeTheyReturn) {
    // Block counts change from loop to loop, so a thread that claims late from a finished loop, or with
    // a finished loop's count, runs a block twice or leaves one out.
    const std::int32_t blockCounts[] = {2, 8, 3, 64, 7, 100, 2, 17};
    for (int round = 0; round < 2000; ++round) {
        const std::int32_t blocks = blockCounts[round % 8];
        const BlockCounts counts(blocks);
        RunBlocks(blocks, BlockCounts::Run, &counts);
        ASSERT_TRUE(counts.EachOnce()) << "round " << round << ", " << blocks << " blocks";
    }
    // More blocks than one loop of the kept threads takes.
    const BlockCounts many(70000);
    RunBlocks(70000, BlockCounts::Run, &many);
    EXPECT_TRUE(many.EachOnce());
}

TEST(WorkerPool, LoopsFromSeveralThreadsAndInsideBlocksRunEveryBlockOnce) {
    auto nestedLoops = [](int rounds, std::atomic<int>& faults) {
        for (int round = 0; round < rounds; ++round) {
            // Each outer block runs an inner loop of its own.
            std::vector<std::atomic<std::int32_t>> inner(8 * 5);
            ForEachBlock(8, 8, [&](std::int32_t b, std::int64_t, std::int64_t) {
                const BlockCounts counts(5);
                RunBlocks(5, BlockCounts::Run, &counts);
                for (std::int32_t k = 0; k < 5; ++k)
                    inner[static_cast<std::size_t>(b * 5 + k)] += counts.runs[static_cast<std::size_t>(k)].load();
            });
            for (const auto& r : inner)
                if (r.load() != 1) faults.fetch_add(1);
        }
    };
    std::atomic<int> faults{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 5; ++t) callers.emplace_back(nestedLoops, 300, std::ref(faults));
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(faults.load(), 0);
}

TEST(WorkerPool, SubdivisionOnKeptThreadsFromSeveralCallersGivesOneThreadsBits) {
    // Large enough that every pass of the second level, the vertex points' included, is split in eight.
    const MeshX torus = testing::SeamedTorus(256, 256);
    constexpr std::int32_t steps = 2;
    MeshX single = torus;
    const MeshX expected = CatmullClark::Subdivide(single, steps);
    Options eight;
    eight.threads = 8;
    ASSERT_EQ(BlockCount(eight.threads, static_cast<std::int64_t>(torus.positions.size()) * 4), 8);
    // Three callers at once, each its own full call and plan: they share the kept threads or run alone.
    std::vector<MeshX> full(3), evaluated(3);
    std::vector<std::thread> callers;
    for (std::size_t k = 0; k < 3; ++k)
        callers.emplace_back([&, k] {
            MeshX source = torus;
            full[k] = CatmullClark::Subdivide(source, steps, eight);
            SubdivisionPlan plan(torus, steps, eight);
            for (int call = 0; call < 3; ++call) plan.Evaluate(torus, evaluated[k]);
        });
    for (std::thread& t : callers) t.join();
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        testing::ExpectSameMesh(full[k], expected);
        testing::ExpectSameMesh(evaluated[k], expected);
    }
}

}  // namespace
}  // namespace meshx::detail

// The large-array helpers behind a step: faulting pages in ahead must not touch what an array holds,
// and work done beside the caller reports its failure to it.

#include "mesh/src/LargeArrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <numeric>
#include <thread>
#include <vector>

namespace meshx::detail {
namespace {

TEST(LargeArrays, GrowingAnArrayOverThreadsKeepsItsEntries) {
    // Entries span many pages, and the new capacity many 2 MiB spans, so every thread writes pages.
    std::vector<std::int32_t> v(std::size_t{3} << 20);
    std::iota(v.begin(), v.end(), 1);
    for (std::int32_t threads : {1, 4}) {
        std::vector<std::int32_t> grown = v;
        ReserveLarge(grown, std::size_t{16} << 20, threads);
        EXPECT_EQ(grown, v) << threads << " threads";
    }
}

TEST(LargeArrays, BackgroundWorkRunsAndItsFailureReachesTheCaller) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background);
        BackgroundTask task(background);
        std::thread::id ranOn;
        task.Run([&] { ranOn = std::this_thread::get_id(); });
        task.Wait();
        EXPECT_EQ(ranOn == std::this_thread::get_id(), !background);
        if (background) {
            task.Run([] { throw std::bad_alloc(); });
            EXPECT_THROW(task.Wait(), std::bad_alloc);
            EXPECT_NO_THROW(task.Wait());
        } else {
            EXPECT_THROW(task.Run([] { throw std::bad_alloc(); }), std::bad_alloc);
        }
    }
}

}  // namespace
}  // namespace meshx::detail

// Latency of the progress store: one committed write of one key, and one read, on a real file.
#include <benchmark/benchmark.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

struct OpenStore {
    testing_support::TempDir dir;
    engine::Log log;
    std::unique_ptr<engine::Database> db = engine::Database::Open(dir / "progress.db", log);
    engine::Store store{*db};
};

void BM_StoreSetInt(benchmark::State& state) {
    OpenStore open;
    int32_t value = 0;
    for (auto _ : state) open.store.SetInt("coin", ++value);
}
// Real time: a write is mostly time spent in the kernel, which CPU time would not count.
BENCHMARK(BM_StoreSetInt)->UseRealTime();

void BM_StoreSetString(benchmark::State& state) {
    OpenStore open;
    for (auto _ : state) open.store.SetString("player_name", "Player One");
}
BENCHMARK(BM_StoreSetString)->UseRealTime();

void BM_StoreGetInt(benchmark::State& state) {
    OpenStore open;
    open.store.SetInt("coin", 57);
    for (auto _ : state) benchmark::DoNotOptimize(open.store.GetInt("coin", 0));
}
BENCHMARK(BM_StoreGetInt)->UseRealTime();

}  // namespace

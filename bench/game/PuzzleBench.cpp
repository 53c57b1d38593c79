// Making a puzzle on the device: the time to generate (and prove) one board per difficulty, over seeds
// 1 to 100, with the median and the worst seed as counters. The day's puzzle is the medium one.
#include <algorithm>
#include <chrono>
#include <vector>
#include <benchmark/benchmark.h>
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"

namespace {

constexpr int kSeeds = 100;

void BM_GeneratePuzzle(benchmark::State& state) {
    const auto difficulty = static_cast<game::rules::Difficulty>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(game::PuzzleText(game::rules::Generate(uint64_t(seed), difficulty)));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = (ms[kSeeds / 2 - 1] + ms[kSeeds / 2]) / 2;
    state.counters["worst_ms"] = ms.back();
    state.SetLabel(game::rules::DifficultyName(difficulty));
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Making a puzzle on the device: the time to generate (and prove) one board per difficulty, over seeds
// 1 to 100, with the median and the worst seed as counters. The day's puzzle is the medium one; its tail
// is also measured over every day of five years, so that it is not a figure of a hundred seeds only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"

namespace {

constexpr int kSeeds = 100;

// Milliseconds to make each seed's puzzle file, sorted.
std::vector<double> SortedTimes(const std::vector<uint64_t>& seeds, game::rules::Difficulty difficulty) {
    std::vector<double> ms;
    for (uint64_t seed : seeds) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game::PuzzleText(game::rules::Generate(seed, difficulty)));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void BM_GeneratePuzzle(benchmark::State& state) {
    const auto difficulty = static_cast<game::rules::Difficulty>(state.range(0));
    std::vector<uint64_t> seeds;
    for (int seed = 1; seed <= kSeeds; ++seed) seeds.push_back(uint64_t(seed));
    std::vector<double> ms;
    for (auto _ : state) ms = SortedTimes(seeds, difficulty);
    state.counters["median_ms"] = (ms[kSeeds / 2 - 1] + ms[kSeeds / 2]) / 2;
    state.counters["worst_ms"] = ms.back();
    state.SetLabel(game::rules::DifficultyName(difficulty));
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

// The day's puzzle of every day from 2027 to 2031: median, 99th percentile and worst.
void BM_DailyPuzzleOverFiveYears(benchmark::State& state) {
    std::vector<uint64_t> seeds;
    for (int year = 2027; year <= 2031; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
                if (const auto seed = game::rules::DailySeed(date)) seeds.push_back(*seed);
            }
    std::vector<double> ms;
    for (auto _ : state) ms = SortedTimes(seeds, game::rules::kDailyDifficulty);
    const size_t n = ms.size();
    state.counters["days"] = double(n);
    state.counters["median_ms"] = (ms[(n - 1) / 2] + ms[n / 2]) / 2;
    state.counters["p99_ms"] = ms[n * 99 / 100];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_DailyPuzzleOverFiveYears)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

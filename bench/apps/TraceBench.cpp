// The cost of the trace file's whole, unbuffered lines: one event as the game writes it (a line made and
// handed to the kernel), beside making the line alone and beside writing it through a stream buffer.
#include <fstream>
#include <benchmark/benchmark.h>
#include "apps/pourball/TraceFile.h"
#include "tests/support/TempDir.h"

namespace {

// An event of the size the game writes most: a sound with its object, volume and pitch.
engine::TraceEvent SoundEvent(int64_t frame) {
    return {static_cast<double>(frame) / 60.0, frame, "sound",
            {{"clip", "Swipe"}, {"object", "AudioManager"}, {"volume", 0.9}, {"pitch", 1.0}}};
}

void BM_TraceLineMade(benchmark::State& state) {
    int64_t frame = 0;
    for (auto _ : state) {
        const engine::TraceEvent e = SoundEvent(++frame);
        nlohmann::json line = {{"t", e.time}, {"frame", e.frame}, {"kind", e.kind}};
        line.update(e.data);
        benchmark::DoNotOptimize(line.dump());
    }
}
BENCHMARK(BM_TraceLineMade);

void BM_TraceFileWrite(benchmark::State& state) {
    testing_support::TempDir dir;
    pourball::TraceFile trace(dir / "trace.jsonl");
    int64_t frame = 0;
    for (auto _ : state) trace.Write(SoundEvent(++frame));
}
// Real time: the write is mostly time in the kernel.
BENCHMARK(BM_TraceFileWrite)->UseRealTime();

void BM_TraceStreamBuffered(benchmark::State& state) {
    testing_support::TempDir dir;
    std::ofstream out(dir / "trace.jsonl");
    int64_t frame = 0;
    for (auto _ : state) {
        const engine::TraceEvent e = SoundEvent(++frame);
        nlohmann::json line = {{"t", e.time}, {"frame", e.frame}, {"kind", e.kind}};
        line.update(e.data);
        out << line.dump() << '\n';
    }
}
BENCHMARK(BM_TraceStreamBuffered)->UseRealTime();

}  // namespace

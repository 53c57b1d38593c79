// Catmull-Clark on generated meshes: meshx against OpenMesh and CGAL, same meshes, same run.
//
// Timed: the subdivision steps only. Each library's mesh is built from the generated mesh once, and a
// fresh working copy is made before every iteration with the timer paused; meshx's copy has no topology
// tables, so their construction is inside the timing, while the peers' half-edge structures come with
// their copy. meshx_topology_ready is the same step with the source's tables built beforehand, the
// like-for-like case. Counters: faces_per_second (output faces), faces_out, and peak_MB, the highest
// heap in use while subdividing, the working input copy included, from a counting global allocator.
//
// The binary has its own main so that it can end with a table of the peers' times over ours.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include "bench/mesh/AllocationCounter.h"
#include "bench/mesh/Contender.h"
#include "bench/mesh/GeneratedMesh.h"

namespace bench {
namespace {

struct MeshCase {
    const char* name;
    GeneratedMesh (*make)();
};

const MeshCase kMeshes[] = {
    {"torus1024x512", [] { return QuadTorus(1024, 512); }},
    {"grid512x512", [] { return QuadGrid(512, 512); }},
    {"sphere130k", [] { return TriangleSphere(256, 256); }},
    {"cubesphere6x128", [] { return SeamedCubeSphere(128); }},
};
constexpr int kMeshCount = static_cast<int>(std::size(kMeshes));

struct ContenderCase {
    const char* name;
    std::unique_ptr<Contender> (*make)(const GeneratedMesh&);
};

const ContenderCase kContenders[] = {
    {"meshx", MakeMeshX},
    {"meshx_topology_ready", MakeMeshXTopologyReady},
    {"openmesh", MakeOpenMesh},
    {"cgal", MakeCgal},
};

const GeneratedMesh& Generated(int mesh) {
    static std::optional<GeneratedMesh> cache[kMeshCount];
    if (!cache[mesh]) cache[mesh] = kMeshes[mesh].make();
    return *cache[mesh];
}

void Subdivide(benchmark::State& state, int mesh, int steps, int contender) {
    std::unique_ptr<Contender> subject = kContenders[contender].make(Generated(mesh));
    size_t peakBytes = 0;
    int64_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = AllocationCounter::Live();
        subject->Prepare();
        AllocationCounter::ResetPeak();
        state.ResumeTiming();
        subject->Subdivide(steps);
        state.PauseTiming();
        peakBytes = std::max(peakBytes, AllocationCounter::Peak() - before);
        faces = subject->FaceCount();
        subject->Release();
        state.ResumeTiming();
    }
    state.counters["faces_out"] = static_cast<double>(faces);
    state.counters["faces_per_second"] =
        benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / 1e6;
}

/// Console output as usual, and each run's time kept for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    /// Each peer's time over ours; the ready column is the first step without building the source tables.
    void PrintRatios() const {
        std::printf("\n%-16s %5s %10s %10s %12s %10s %10s %10s %10s\n", "mesh", "steps", "meshx ms", "ready ms",
                    "openmesh ms", "cgal ms", "openmesh/x", "cgal/x", "best/ready");
        for (const MeshCase& mesh : kMeshes)
            for (int steps : {1, 3}) {
                auto time = [&](const char* contender) {
                    auto it = milliseconds.find(Name(mesh.name, steps, contender));
                    return it == milliseconds.end() ? std::nan("") : it->second;
                };
                const double ours = time("meshx"), ready = time("meshx_topology_ready");
                const double om = time("openmesh"), cgal = time("cgal");
                std::printf("%-16s %5d %10.2f %10.2f %12.2f %10.2f %10.2f %10.2f %10.2f\n", mesh.name, steps, ours,
                            ready, om, cgal, om / ours, cgal / ours, std::fmin(om, cgal) / ready);
            }
    }

    static std::string Name(const std::string& mesh, int steps, const std::string& contender) {
        return "CatmullClark/" + mesh + "/steps:" + std::to_string(steps) + "/" + contender;
    }

private:
    std::map<std::string, double> milliseconds;
};

void RegisterAll() {
    for (int mesh = 0; mesh < kMeshCount; ++mesh)
        for (int steps : {1, 3})
            for (int contender = 0; contender < static_cast<int>(std::size(kContenders)); ++contender)
                benchmark::RegisterBenchmark(
                    RatioReporter::Name(kMeshes[mesh].name, steps, kContenders[contender].name).c_str(),
                    [=](benchmark::State& state) { Subdivide(state, mesh, steps, contender); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    bench::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

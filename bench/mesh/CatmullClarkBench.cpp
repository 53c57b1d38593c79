// Catmull-Clark on generated meshes: meshx against OpenMesh, CGAL and OpenSubdiv, the full call of each.
//
// Freed memory goes back to the system here, so a process that has run one library hands the next one
// warm pages, and the first call in a fresh process pays a fault for every page it touches. So every
// contender and case runs in a process of its own, in shuffled order: this binary starts itself once
// per case with --case, and the child reports the first call ("cold") beside the median of the calls
// after it ("warm", timed by Google Benchmark). Peak is the most heap in use during a call, the
// working input copy included, from a counting global allocator. The closing table divides the
// fastest peer's time by meshx's, warm and cold, and shows the machine's load before and after.
//
// Flags: --meshes=a,b  --steps=1,3  --contenders=meshx,meshx_8t,...  --repetitions=N  --seed=N,
// and --case=MESH:STEPS:CONTENDER for one case in this process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include "bench/mesh/AllocationCounter.h"
#include "bench/mesh/Contender.h"
#include "bench/mesh/GeneratedMesh.h"

extern char** environ;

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

struct ContenderCase {
    const char* name;
    std::unique_ptr<Contender> (*make)(const GeneratedMesh&);
    bool peer;
};

const ContenderCase kContenders[] = {
    {"meshx", [](const GeneratedMesh& g) { return MakeMeshX(g, 1); }, false},
    {"meshx_8t", [](const GeneratedMesh& g) { return MakeMeshX(g, 8); }, false},
    {"openmesh", MakeOpenMesh, true},
    {"cgal", MakeCgal, true},
    {"opensubdiv", MakeOpenSubdiv, true},
    {"meshx_kept", [](const GeneratedMesh& g) { return MakeMeshXKept(g, 1); }, false},
    {"meshx_plan", [](const GeneratedMesh& g) { return MakeMeshXPlan(g, 1); }, false},
    {"meshx_plan_8t", [](const GeneratedMesh& g) { return MakeMeshXPlan(g, 8); }, false},
    {"osd_interpolate", MakeOpenSubdivInterpolate, false},
    {"osd_stencils_8t", [](const GeneratedMesh& g) { return MakeOpenSubdivStencils(g, 8); }, false},
    {"floor", [](const GeneratedMesh& g) { return MakeOutputFloor(g, false, 1); }, false},
    {"floor_8t", [](const GeneratedMesh& g) { return MakeOutputFloor(g, false, 8); }, false},
    {"floor_kept", [](const GeneratedMesh& g) { return MakeOutputFloor(g, true, 1); }, false},
    {"floor_kept_8t", [](const GeneratedMesh& g) { return MakeOutputFloor(g, true, 8); }, false},
};

struct Result {
    double coldMs = NAN, warmMs = NAN, peakMB = NAN;
};

std::vector<std::string> Split(const std::string& list, char separator = ',') {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// --- One case in this process ---

// Keeps the median of the repetitions; a single repetition has no median and is its own.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medianMs = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) lastMs = run.GetAdjustedRealTime();
        }
    }
    double Warm() const { return std::isnan(medianMs) ? lastMs : medianMs; }

private:
    double medianMs = NAN, lastMs = NAN;
};

int RunCase(const std::string& caseName, int repetitions) {
    const std::vector<std::string> parts = Split(caseName, ':');
    const MeshCase* mesh = nullptr;
    const ContenderCase* contender = nullptr;
    for (const MeshCase& m : kMeshes)
        if (parts.size() == 3 && parts[0] == m.name) mesh = &m;
    for (const ContenderCase& c : kContenders)
        if (parts.size() == 3 && parts[2] == c.name) contender = &c;
    if (!mesh || !contender) {
        std::fprintf(stderr, "bench: unknown case '%s'\n", caseName.c_str());
        return 2;
    }
    const int steps = std::stoi(parts[1]);
    std::unique_ptr<Contender> subject = contender->make(mesh->make());
    subject->Plan(steps);

    size_t peakBytes = 0;
    auto timedCall = [&] {
        const size_t before = AllocationCounter::Live();
        subject->Prepare();
        AllocationCounter::ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        subject->Subdivide(steps);
        const auto end = std::chrono::steady_clock::now();
        peakBytes = std::max(peakBytes, AllocationCounter::Peak() - before);
        return std::chrono::duration<double, std::milli>(end - start).count();
    };
    Result r;
    r.coldMs = timedCall();
    const int64_t faces = subject->FaceCount();
    subject->Release();

    benchmark::RegisterBenchmark(caseName.c_str(), [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            subject->Release();
            const size_t before = AllocationCounter::Live();
            subject->Prepare();
            AllocationCounter::ResetPeak();
            state.ResumeTiming();
            subject->Subdivide(steps);
            state.PauseTiming();
            peakBytes = std::max(peakBytes, AllocationCounter::Peak() - before);
            state.ResumeTiming();
        }
        state.counters["faces_out"] = static_cast<double>(faces);
    })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(repetitions);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    r.warmMs = reporter.Warm();
    r.peakMB = static_cast<double>(peakBytes) / 1e6;
    std::printf("result %.3f %.3f %.3f %lld\n", r.coldMs, r.warmMs, r.peakMB, static_cast<long long>(faces));
    return 0;
}

// --- The driver: one child per case ---

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Runs this program with --case and reads the child's result line.
Result RunChild(const std::string& caseName, int repetitions) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string caseFlag = "--case=" + caseName, repetitionFlag = "--repetitions=" + std::to_string(repetitions);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, caseFlag.data(), repetitionFlag.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    const size_t at = text.rfind("result ");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "result %lf %lf %lf", &r.coldMs, &r.warmMs, &r.peakMB);
    return r;
}

int RunAll(const std::vector<std::string>& meshes, const std::vector<int>& stepCounts,
           const std::vector<std::string>& contenders, int repetitions, unsigned seed) {
    std::vector<std::string> specs;
    for (const std::string& m : meshes)
        for (int steps : stepCounts)
            for (const std::string& c : contenders) specs.push_back(m + ":" + std::to_string(steps) + ":" + c);
    std::mt19937 shuffle(seed);
    std::shuffle(specs.begin(), specs.end(), shuffle);

    const std::string loadBefore = LoadAverage();
    std::map<std::string, Result> results;
    for (size_t i = 0; i < specs.size(); ++i) {
        std::fprintf(stderr, "[%zu/%zu] %s\n", i + 1, specs.size(), specs[i].c_str());
        results[specs[i]] = RunChild(specs[i], repetitions);
    }
    const std::string loadAfter = LoadAverage();

    std::printf("\nmilliseconds warm (median of %d) / cold (first call in a fresh process); peak heap MB\n",
                repetitions);
    std::printf("load average before: %s, after: %s; shuffle seed %u\n", loadBefore.c_str(), loadAfter.c_str(), seed);
    std::printf("%-16s %5s", "mesh", "steps");
    for (const std::string& c : contenders) std::printf(" %21s", c.c_str());
    std::printf(" %13s %13s %13s %13s\n", "best/x warm", "best/x cold", "x MB", "leanest MB");
    for (const std::string& m : meshes)
        for (int steps : stepCounts) {
            std::printf("%-16s %5d", m.c_str(), steps);
            auto result = [&](const std::string& c) { return results[m + ":" + std::to_string(steps) + ":" + c]; };
            double bestWarm = INFINITY, bestCold = INFINITY, leanest = INFINITY;
            for (const std::string& c : contenders) {
                const Result r = result(c);
                char cell[64];
                std::snprintf(cell, sizeof cell, "%.1f/%.1f", r.warmMs, r.coldMs);
                std::printf(" %21s", cell);
                for (const ContenderCase& k : kContenders)
                    if (c == k.name && k.peer) {
                        bestWarm = std::fmin(bestWarm, r.warmMs);
                        bestCold = std::fmin(bestCold, r.coldMs);
                        leanest = std::fmin(leanest, r.peakMB);
                    }
            }
            const Result ours = result("meshx");
            std::printf(" %13.2f %13.2f %13.1f %13.1f\n", bestWarm / ours.warmMs, bestCold / ours.coldMs, ours.peakMB,
                        leanest);
        }

    // The bars, each a ratio of two cells above: where a contender was not run the ratio is nan.
    std::printf("\nbars (higher is better, bar in brackets)\n%-16s %5s %12s %12s %12s %12s %12s %12s %12s %12s\n",
                "mesh", "steps", "floor/x", "peer/kept", "osd/plan", "osd8/plan8", "x/x8", "plan/plan8",
                "leanest/x", "floor8/f1");
    for (const std::string& m : meshes)
        for (int steps : stepCounts) {
            auto result = [&](const std::string& c) { return results[m + ":" + std::to_string(steps) + ":" + c]; };
            double bestWarm = INFINITY, leanest = INFINITY;
            for (const ContenderCase& k : kContenders)
                if (k.peer && std::find(contenders.begin(), contenders.end(), k.name) != contenders.end()) {
                    bestWarm = std::fmin(bestWarm, result(k.name).warmMs);
                    leanest = std::fmin(leanest, result(k.name).peakMB);
                }
            std::printf("%-16s %5d %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f\n", m.c_str(), steps,
                        2 * result("floor").coldMs / result("meshx").coldMs, bestWarm / result("meshx_kept").warmMs,
                        result("osd_interpolate").warmMs / result("meshx_plan").warmMs,
                        result("osd_stencils_8t").warmMs / result("meshx_plan_8t").warmMs,
                        result("meshx").warmMs / result("meshx_8t").warmMs,
                        result("meshx_plan").warmMs / result("meshx_plan_8t").warmMs,
                        leanest / result("meshx").peakMB, result("floor").warmMs / result("floor_8t").warmMs);
        }
    std::printf("bars: floor/x is 2 x floor cold / meshx cold [>= 1]; peer/kept the fastest peer's warm full call "
                "over meshx_kept warm [>= 4]; osd/plan and osd8/plan8 [>= 2]; x/x8 and plan/plan8 [>= 3.5 at 3 "
                "steps, 2.5 at 1]; leanest/x peak heap [>= 2 at 3 steps, 1/0.6 at 1]; floor8/f1 is the machine's own "
                "fault-and-write scaling on 8 threads\n");
    return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    std::vector<std::string> meshes, contenders;
    for (const MeshCase& m : kMeshes) meshes.push_back(m.name);
    for (const ContenderCase& c : kContenders) contenders.push_back(c.name);
    std::vector<int> stepCounts{1, 3};
    int repetitions = 3;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    std::string oneCase;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) {
            const size_t n = std::strlen(flag);
            return arg.compare(0, n, flag) == 0 ? arg.substr(n) : std::string();
        };
        if (!value("--meshes=").empty()) meshes = Split(value("--meshes="));
        else if (!value("--contenders=").empty()) contenders = Split(value("--contenders="));
        else if (!value("--steps=").empty()) {
            stepCounts.clear();
            for (const std::string& s : Split(value("--steps="))) stepCounts.push_back(std::stoi(s));
        } else if (!value("--repetitions=").empty()) repetitions = std::max(1, std::stoi(value("--repetitions=")));
        else if (!value("--seed=").empty()) seed = static_cast<unsigned>(std::stoul(value("--seed=")));
        else if (!value("--case=").empty()) oneCase = value("--case=");
        else {
            std::fprintf(stderr, "bench: unknown argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (!oneCase.empty()) {
        int benchArgc = 1;
        benchmark::Initialize(&benchArgc, argv);
        return RunCase(oneCase, repetitions);
    }
    // The meshx column must be there for the ratios.
    if (std::find(contenders.begin(), contenders.end(), "meshx") == contenders.end()) contenders.insert(contenders.begin(), "meshx");
    return RunAll(meshes, stepCounts, contenders, repetitions, seed);
}

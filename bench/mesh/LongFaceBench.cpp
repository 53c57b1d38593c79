// One OBJ face of many corners (a cylinder cap, a traced outline) read and reported as `meshx info`
// does: the time per corner stays flat as the face grows.
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include "mesh/io/ObjReader.h"
#include "meshx/MeshReport.h"

namespace {

std::string CircleFace(int corners) {
    std::string text;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        text += "v " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0\n";
    }
    text += "f";
    for (int i = 1; i <= corners; ++i) text += " " + std::to_string(i);
    text += "\n";
    return text;
}

void BM_ReadLongFace(benchmark::State& state) {
    const auto corners = static_cast<int>(state.range(0));
    const std::string text = CircleFace(corners);
    for (auto _ : state) {
        const meshx::MeshX mesh = meshx::ToMeshX(meshx::ParseObj(text, "long.obj", "long"));
        benchmark::DoNotOptimize(meshx::ReportMesh(mesh));
    }
    state.SetItemsProcessed(state.iterations() * corners);
}
BENCHMARK(BM_ReadLongFace)->Arg(160000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

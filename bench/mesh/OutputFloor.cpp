#include <sys/mman.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <thread>
#include <vector>
#include "bench/mesh/Contender.h"
#include "meshx/CatmullClark.h"

namespace bench {
namespace {

/// What the machine needs at least to hand over meshx's result: its bytes mapped, faulted in and
/// written (a fresh mapping each call, as a fresh result is), or only written where they stay mapped.
/// Each of `threads` threads writes its own contiguous part.
class OutputFloor : public Contender {
public:
    OutputFloor(const GeneratedMesh& g, bool k, int t) : generated(g), kept(k), threads(t) {}
    void Plan(int steps) override {
        // The result's own arrays, measured on one full call outside the timing.
        meshx::MeshX mesh;
        mesh.content = meshx::VertexContent::pos;
        mesh.positions = generated.positions;
        mesh.posIndices = generated.vertexPositions;
        if (!generated.uvs.empty()) {
            mesh.content = mesh.content | meshx::VertexContent::uv0;
            mesh.uvs0 = generated.uvs;
        }
        mesh.submeshes.push_back(meshx::Submesh{generated.faces});
        const meshx::MeshX r = meshx::CatmullClark::Subdivide(mesh, steps);
        faces = r.faceCount();
        bytes = r.positions.size() * sizeof(meshx::Vec3) + r.posIndices->size() * sizeof(int32_t) +
                r.uvs0.size() * sizeof(meshx::Vec2);
        for (const meshx::Submesh& s : r.submeshes)
            bytes += (s.faces.Offsets().size() + s.faces.Items().size()) * sizeof(int32_t);
        if (kept) Map();
    }
    void Prepare() override {
        if (!kept) Map();
    }
    void Subdivide(int) override {
        auto* base = static_cast<char*>(data);
        auto part = [&](int b) {
            const size_t begin = bytes * static_cast<size_t>(b) / static_cast<size_t>(threads);
            const size_t end = bytes * static_cast<size_t>(b + 1) / static_cast<size_t>(threads);
            std::memset(base + begin, 1, end - begin);
        };
        std::vector<std::thread> helpers;
        for (int b = 1; b < threads; ++b) helpers.emplace_back(part, b);
        part(0);
        for (std::thread& t : helpers) t.join();
        benchmark::DoNotOptimize(data);
    }
    int64_t FaceCount() const override { return faces; }
    void Release() override {
        if (!kept) Unmap();
    }
    ~OutputFloor() override { Unmap(); }

private:
    void Map() {
        data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (kept) std::memset(data, 0, bytes);
    }
    void Unmap() {
        if (data && data != MAP_FAILED) munmap(data, bytes);
        data = nullptr;
    }

    GeneratedMesh generated;
    bool kept;
    int threads;
    size_t bytes = 0;
    int64_t faces = 0;
    void* data = nullptr;
};

}  // namespace

std::unique_ptr<Contender> MakeOutputFloor(const GeneratedMesh& mesh, bool kept, int threads) {
    return std::make_unique<OutputFloor>(mesh, kept, threads);
}

}  // namespace bench

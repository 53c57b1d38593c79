#include "bench/mesh/Contender.h"
#include <benchmark/benchmark.h>
#include <optional>
#include "meshx/CatmullClark.h"
#include "meshx/SubdivisionPlan.h"

namespace bench {
namespace {

class MeshXContender : public Contender {
public:
    MeshXContender(const GeneratedMesh& g, int threads) {
        options.threads = threads;
        source.name = g.name;
        source.content = meshx::VertexContent::pos;
        source.positions = g.positions;
        // Faces keep their vertex indices here and reach positions through this table, so texture
        // seams stay split, unlike in the peers, which get position faces.
        source.posIndices = g.vertexPositions;
        // The content flag and the array are set together, so a mesh generated without texture
        // coordinates is described as positions only.
        if (!g.uvs.empty()) {
            source.content = source.content | meshx::VertexContent::uv0;
            source.uvs0 = g.uvs;
        }
        source.submeshes.push_back(meshx::Submesh{g.faces});
    }
    void Prepare() override { working = source; }
    void Subdivide(int steps) override {
        result = meshx::CatmullClark::Subdivide(working, steps, options);
        benchmark::DoNotOptimize(result.positions.data());
    }
    int64_t FaceCount() const override { return result.faceCount(); }
    void Release() override {
        working = meshx::MeshX();
        result = meshx::MeshX();
    }

protected:
    meshx::CatmullClark::Options options;
    meshx::MeshX source, working, result;
};

/// The full call into a result kept between calls: only the working input is dropped.
class MeshXKeptContender : public MeshXContender {
public:
    using MeshXContender::MeshXContender;
    void Subdivide(int steps) override {
        meshx::CatmullClark::Subdivide(working, steps, options, kept);
        benchmark::DoNotOptimize(kept.positions.data());
    }
    int64_t FaceCount() const override { return kept.faceCount(); }
    void Release() override { working = meshx::MeshX(); }

private:
    meshx::MeshX kept;
};

/// Positions only, from a plan made once, into arrays kept between calls.
class MeshXPlanContender : public MeshXContender {
public:
    using MeshXContender::MeshXContender;
    void Plan(int steps) override { plan.emplace(source, steps, options); }
    void Prepare() override {}
    void Subdivide(int) override {
        plan->Evaluate(source, out, meshx::VertexContent::pos);
        benchmark::DoNotOptimize(out.positions.data());
    }
    int64_t FaceCount() const override { return plan->Topology().faceCount(); }
    void Release() override {}

private:
    std::optional<meshx::SubdivisionPlan> plan;
    meshx::MeshX out;
};

}  // namespace

std::unique_ptr<Contender> MakeMeshX(const GeneratedMesh& mesh, int threads) {
    return std::make_unique<MeshXContender>(mesh, threads);
}

std::unique_ptr<Contender> MakeMeshXKept(const GeneratedMesh& mesh, int threads) {
    return std::make_unique<MeshXKeptContender>(mesh, threads);
}

std::unique_ptr<Contender> MakeMeshXPlan(const GeneratedMesh& mesh, int threads) {
    return std::make_unique<MeshXPlanContender>(mesh, threads);
}

}  // namespace bench

/*
 * Runs meshx's Catmull-Clark from a working copy into a separate result mesh, which is where the
 * face count is read.
 */
#include "bench/mesh/Contender.h"
#include <benchmark/benchmark.h>
#include "meshx/CatmullClark.h"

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

private:
    meshx::CatmullClark::Options options;
    meshx::MeshX source, working, result;
};

}  // namespace

std::unique_ptr<Contender> MakeMeshX(const GeneratedMesh& mesh, int threads) {
    return std::make_unique<MeshXContender>(mesh, threads);
}

}  // namespace bench

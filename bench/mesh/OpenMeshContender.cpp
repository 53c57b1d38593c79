/*
 * Runs OpenMesh's uniform Catmull-Clark in place on a copy of a polygon mesh that the constructor
 * fills once.
 */
#include <benchmark/benchmark.h>
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/CatmullClarkT.hh>
#include "bench/mesh/Contender.h"

namespace bench {
namespace {

class OpenMeshContender : public Contender {
public:
    using Mesh = OpenMesh::PolyMesh_ArrayKernelT<>;

    explicit OpenMeshContender(const GeneratedMesh& g) {
        AddGeneratedMesh(source, g, [](meshx::Vec3 p) { return Mesh::Point(p.x, p.y, p.z); });
    }
    void Prepare() override { working = source; }
    void Subdivide(int steps) override {
        OpenMesh::Subdivider::Uniform::CatmullClarkT<Mesh> subdivider;
        // Attaching adds the properties the subdivider works with to the mesh, and detaching
        // removes them, so the steps have to run between the two calls.
        subdivider.attach(working);
        subdivider(static_cast<size_t>(steps));
        subdivider.detach();
        benchmark::DoNotOptimize(working.n_faces());
    }
    int64_t FaceCount() const override { return static_cast<int64_t>(working.n_faces()); }
    // Assigning an empty mesh drops the refined one, while the source stays for the next Prepare.
    void Release() override { working = Mesh(); }

private:
    Mesh source, working;
};

}  // namespace

std::unique_ptr<Contender> MakeOpenMesh(const GeneratedMesh& mesh) { return std::make_unique<OpenMeshContender>(mesh); }

}  // namespace bench

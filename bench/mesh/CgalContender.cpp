/*
 * Refines a double-precision CGAL surface mesh in place, working on a copy of an input mesh that
 * is built once and kept unrefined.
 */
#include <benchmark/benchmark.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/subdivision_method_3.h>
#include "bench/mesh/Contender.h"

namespace bench {
namespace {

class CgalContender : public Contender {
public:
    using Kernel = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

    explicit CgalContender(const GeneratedMesh& g) {
        AddGeneratedMesh(source, g, [](meshx::Vec3 p) { return Kernel::Point_3(p.x, p.y, p.z); });
    }
    // Subdivision overwrites the working mesh, so without this copy a second run would start from
    // faces that are already refined, four times as many per step for quads.
    void Prepare() override { working = source; }
    void Subdivide(int steps) override {
        CGAL::Subdivision_method_3::CatmullClark_subdivision(working, CGAL::parameters::number_of_iterations(steps));
        benchmark::DoNotOptimize(working.number_of_faces());
    }
    int64_t FaceCount() const override { return static_cast<int64_t>(working.number_of_faces()); }
    void Release() override { working = Mesh(); }

private:
    Mesh source, working;
};

}  // namespace

std::unique_ptr<Contender> MakeCgal(const GeneratedMesh& mesh) { return std::make_unique<CgalContender>(mesh); }

}  // namespace bench

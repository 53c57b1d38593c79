/*
 * Refines the generated positions with OpenSubdiv's Far layer. The constructor keeps flat face
 * lists and positions; Subdivide builds a refiner from them, refines the topology and fills one
 * buffer with the points of all levels back to back. FaceCount reads that refiner, so it is valid
 * only after Subdivide and before Release.
 */
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#include <benchmark/benchmark.h>
#include <memory>
#include "bench/mesh/Contender.h"

namespace bench {
namespace {

namespace Far = OpenSubdiv::Far;
namespace Sdc = OpenSubdiv::Sdc;

// A position as the primvar refiner wants it.
struct Point {
    float x, y, z;
    // The refiner clears a target point and then adds weighted source points to it, so the sum
    // must start from zero.
    void Clear() { x = y = z = 0.0f; }
    void AddWithWeight(const Point& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
};

/// OpenSubdiv's uniform refinement with its Catmull-Clark scheme, boundaries smoothed along the edge as
/// meshx's normal option does. The full call: the refiner built from the face lists, the topology
/// refined, and the positions of every level interpolated.
class OpenSubdivContender : public Contender {
public:
    explicit OpenSubdivContender(const GeneratedMesh& g) : faces(g.PositionFaces()) {
        for (meshx::Vec3 p : g.positions) positions.push_back(Point{p.x, p.y, p.z});
        for (int32_t f = 0; f < faces.Count(); ++f) lengths.push_back(faces.Length(f));
    }
    // Nothing needs copying, because Subdivide only reads the stored lists and makes a new refiner
    // each time.
    void Prepare() override {}
    void Subdivide(int steps) override {
        Far::TopologyDescriptor descriptor;
        descriptor.numVertices = static_cast<int>(positions.size());
        descriptor.numFaces = faces.Count();
        descriptor.numVertsPerFace = lengths.data();
        descriptor.vertIndicesPerFace = faces.Items().data();
        Sdc::Options scheme;
        scheme.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
        using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
        refiner.reset(Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, scheme)));
        refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(steps));
        // Room for all levels including the base: a cube refined once needs 8 + 26 = 34 points.
        points.resize(static_cast<size_t>(refiner->GetNumVerticesTotal()));
        std::copy(positions.begin(), positions.end(), points.begin());
        Far::PrimvarRefiner primvars(*refiner);
        Point* source = points.data();
        for (int level = 1; level <= steps; ++level) {
            // Each level starts right after the one before it: for that cube level 1 starts at 8
            // and level 2 at 34.
            Point* target = source + refiner->GetLevel(level - 1).GetNumVertices();
            primvars.Interpolate(level, source, target);
            source = target;
        }
        benchmark::DoNotOptimize(points.data());
    }
    int64_t FaceCount() const override {
        return refiner->GetLevel(refiner->GetMaxLevel()).GetNumFaces();
    }
    void Release() override {
        refiner.reset();
        // The swap gives the memory back; clear would keep the capacity, and the next timed run
        // would skip the allocation.
        std::vector<Point>().swap(points);
    }

private:
    meshx::RaggedArray<int32_t> faces;
    std::vector<int> lengths;
    std::vector<Point> positions;
    std::unique_ptr<Far::TopologyRefiner> refiner;
    std::vector<Point> points;
};

}  // namespace

std::unique_ptr<Contender> MakeOpenSubdiv(const GeneratedMesh& mesh) {
    return std::make_unique<OpenSubdivContender>(mesh);
}

}  // namespace bench

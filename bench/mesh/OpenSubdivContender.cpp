#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/stencilTable.h>
#include <opensubdiv/far/stencilTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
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
    void Prepare() override {}
    /// The refiner of the face lists with the positions' topology refined `steps` times.
    std::unique_ptr<Far::TopologyRefiner> Refine(int steps) const {
        Far::TopologyDescriptor descriptor;
        descriptor.numVertices = static_cast<int>(positions.size());
        descriptor.numFaces = faces.Count();
        descriptor.numVertsPerFace = lengths.data();
        descriptor.vertIndicesPerFace = faces.Items().data();
        Sdc::Options scheme;
        scheme.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
        using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
        std::unique_ptr<Far::TopologyRefiner> refined(
            Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, scheme)));
        refined->RefineUniform(Far::TopologyRefiner::UniformOptions(steps));
        return refined;
    }
    const std::vector<Point>& Positions() const { return positions; }
    void Subdivide(int steps) override {
        refiner = Refine(steps);
        points.resize(static_cast<size_t>(refiner->GetNumVerticesTotal()));
        std::copy(positions.begin(), positions.end(), points.begin());
        Far::PrimvarRefiner primvars(*refiner);
        Point* source = points.data();
        for (int level = 1; level <= steps; ++level) {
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
        std::vector<Point>().swap(points);
    }

private:
    meshx::RaggedArray<int32_t> faces;
    std::vector<int> lengths;
    std::vector<Point> positions;
    std::unique_ptr<Far::TopologyRefiner> refiner;
    std::vector<Point> points;
};

/// The refiner built and refined once; each call only interpolates the positions of every level, the
/// buffer kept.
class InterpolateContender : public Contender {
public:
    explicit InterpolateContender(const GeneratedMesh& g) : full(g) {}
    void Plan(int steps) override {
        refiner = full.Refine(steps);
        points.resize(static_cast<size_t>(refiner->GetNumVerticesTotal()));
        std::copy(full.Positions().begin(), full.Positions().end(), points.begin());
    }
    void Prepare() override {}
    void Subdivide(int steps) override {
        Far::PrimvarRefiner primvars(*refiner);
        Point* source = points.data();
        for (int level = 1; level <= steps; ++level) {
            Point* target = source + refiner->GetLevel(level - 1).GetNumVertices();
            primvars.Interpolate(level, source, target);
            source = target;
        }
        benchmark::DoNotOptimize(points.data());
    }
    int64_t FaceCount() const override { return refiner->GetLevel(refiner->GetMaxLevel()).GetNumFaces(); }
    void Release() override {}

private:
    OpenSubdivContender full;
    std::unique_ptr<Far::TopologyRefiner> refiner;
    std::vector<Point> points;
};

/// The last level's stencils from the base positions, made once; each call evaluates them, each
/// thread its own contiguous range.
class StencilContender : public Contender {
public:
    StencilContender(const GeneratedMesh& g, int t) : full(g), threads(t) {}
    void Plan(int steps) override {
        refiner = full.Refine(steps);
        Far::StencilTableFactory::Options options;
        options.generateIntermediateLevels = false;
        options.generateOffsets = true;
        table.reset(Far::StencilTableFactory::Create(*refiner, options));
        points.resize(static_cast<size_t>(table->GetNumStencils()));
    }
    void Prepare() override {}
    void Subdivide(int) override {
        const int n = table->GetNumStencils();
        const Point* base = full.Positions().data();
        auto range = [&](int b) { table->UpdateValues(base, points.data(), n * b / threads, n * (b + 1) / threads); };
        std::vector<std::thread> helpers;
        for (int b = 1; b < threads; ++b) helpers.emplace_back(range, b);
        range(0);
        for (std::thread& t : helpers) t.join();
        benchmark::DoNotOptimize(points.data());
    }
    int64_t FaceCount() const override { return refiner->GetLevel(refiner->GetMaxLevel()).GetNumFaces(); }
    void Release() override {}

private:
    OpenSubdivContender full;
    int threads;
    std::unique_ptr<Far::TopologyRefiner> refiner;
    std::unique_ptr<const Far::StencilTable> table;
    std::vector<Point> points;
};

}  // namespace

std::unique_ptr<Contender> MakeOpenSubdiv(const GeneratedMesh& mesh) {
    return std::make_unique<OpenSubdivContender>(mesh);
}

std::unique_ptr<Contender> MakeOpenSubdivInterpolate(const GeneratedMesh& mesh) {
    return std::make_unique<InterpolateContender>(mesh);
}

std::unique_ptr<Contender> MakeOpenSubdivStencils(const GeneratedMesh& mesh, int threads) {
    return std::make_unique<StencilContender>(mesh, threads);
}

}  // namespace bench

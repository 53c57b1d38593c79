// A step split over threads gives the same bits as one thread.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meshx {
namespace {

TEST(Threads, StepsEqualOneThreadBitForBit) {
    const MeshX torus = testing::SeamedTorus(160, 112);
    MeshX single = torus;
    const MeshX expected = CatmullClark::Subdivide(single, 2);
    for (std::int32_t threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        MeshX source = torus;
        Options options;
        options.threads = threads;
        testing::ExpectSameMesh(CatmullClark::Subdivide(source, 2, options), expected);
    }
}

TEST(Threads, NonManifoldMeshesToo) {
    // A fin along every cell's first edge: the links run one way there.
    MeshX torus = testing::SeamedTorus(128, 96);
    RaggedArray<std::int32_t>& quads = torus.submeshes[0].faces;
    const std::int32_t cells = quads.Count();
    for (std::int32_t f = 0; f < cells; ++f) {
        const auto q = quads[f];
        quads.Add({q[1], q[0], q[3]});
    }
    MeshX single = torus;
    const MeshX expected = CatmullClark::Subdivide(single, 2);
    MeshX source = torus;
    Options options;
    options.threads = 5;
    testing::ExpectSameMesh(CatmullClark::Subdivide(source, 2, options), expected);
    // The neighbour search of the first step was split too: every link, one-way ones included, is the
    // one a single thread finds.
    std::int32_t oneWay = 0;
    for (const Edge e : single.IterAllEdges()) {
        ASSERT_EQ(source.GetNeighbor(e), single.GetNeighbor(e));
        const Edge n = single.GetNeighbor(e);
        oneWay += n != Edge::Invalid && single.GetNeighbor(n) != e;
    }
    EXPECT_GT(oneWay, 0);
}

}  // namespace
}  // namespace meshx

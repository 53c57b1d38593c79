// A step split over threads gives the same bits as one thread.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meshx {
namespace {

// A closed torus of nx x ny cells with a texture seam round one side; the cells of the second half
// are split into triangles in a submesh of their own. Large enough that every loop of a step is split.
MeshX SeamedTorus(std::int32_t nx, std::int32_t ny) {
    std::vector<Vec3> p;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i < nx; ++i) {
            const float u = 6.2831853f * static_cast<float>(i) / static_cast<float>(nx);
            const float v = 6.2831853f * static_cast<float>(j) / static_cast<float>(ny);
            p.push_back({(2.0f + 0.7f * std::cos(v)) * std::cos(u), (2.0f + 0.7f * std::cos(v)) * std::sin(u),
                         0.7f * std::sin(v)});
        }
    // Vertex (i, j) for i in 0..nx, column nx repeating column 0's positions with its own uvs.
    std::vector<Vertex> v;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i <= nx; ++i) {
            Vertex x = testing::VertexAt((i % nx) + nx * j, p[static_cast<std::size_t>((i % nx) + nx * j)]);
            x.uv0 = {static_cast<float>(i) / static_cast<float>(nx), static_cast<float>(j) / static_cast<float>(ny)};
            x.normal = {x.uv0.x, 1.0f, x.uv0.y};
            x.tangent = {1.0f, x.uv0.y, 0.5f};
            v.push_back(x);
        }
    auto at = [&](std::int32_t i, std::int32_t j) { return i + (nx + 1) * (j % ny); };
    RaggedArray<std::int32_t> quads, triangles;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i < nx; ++i) {
            const std::int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (j < ny / 2) {
                quads.Add({a, b, c, d});
            } else {
                triangles.Add({a, b, c});
                triangles.Add({a, c, d});
            }
        }
    const VertexContent content = VertexContent::pos | VertexContent::normal | VertexContent::tangent |
                                  VertexContent::uv0;
    return testing::BuildMesh(content, p, v, {quads, triangles}, "torus");
}

TEST(Threads, StepsEqualOneThreadBitForBit) {
    const MeshX torus = SeamedTorus(160, 112);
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
    MeshX torus = SeamedTorus(128, 96);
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

// A step split over threads gives the same bits as one thread.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace meshx {
namespace {

// Copies of a mesh's faces side by side, each on positions and vertices of its own, positions only:
// enough corners for the topology build to split over threads.
MeshX Tiled(const MeshX& mesh, std::int32_t copies) {
    MeshX tiled;
    tiled.name = mesh.name;
    tiled.content = VertexContent::pos;
    const auto P = static_cast<std::int32_t>(mesh.positions.size());
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    const auto V = static_cast<std::int32_t>(pis.size());
    std::vector<std::int32_t> tiledPis;
    tiled.submeshes.resize(mesh.submeshes.size());
    for (std::int32_t k = 0; k < copies; ++k) {
        tiled.positions.insert(tiled.positions.end(), mesh.positions.begin(), mesh.positions.end());
        for (const std::int32_t p : pis) tiledPis.push_back(p + k * P);
        for (std::size_t s = 0; s < mesh.submeshes.size(); ++s)
            for (std::int32_t f = 0; f < mesh.submeshes[s].faces.Count(); ++f) {
                std::vector<std::int32_t> face;
                for (const std::int32_t v : mesh.submeshes[s].faces[f]) face.push_back(v + k * V);
                tiled.submeshes[s].faces.Add(std::span<const std::int32_t>(face));
            }
    }
    tiled.posIndices = std::move(tiledPis);
    return tiled;
}

TEST(Threads, TheTopologyBuiltOverThreadsIsOneThreads) {
    // The full call builds its source's helpers split over its threads: lists, walk orders and links
    // must be the ones a single thread builds, for every kind of mesh the catalogue holds.
    for (const testing::CatalogueMesh& entry : testing::Catalogue()) {
        SCOPED_TRACE(entry.label);
        std::int64_t corners = 0;
        for (const Submesh& s : entry.mesh.submeshes) corners += s.faces.ItemCount();
        if (corners == 0) continue;
        const MeshX tiled = Tiled(entry.mesh, static_cast<std::int32_t>(6 * 4096 / corners + 1));
        MeshX single = tiled, split = tiled;
        const MeshX expected = CatmullClark::Subdivide(single, 1);
        Options options;
        options.threads = 8;
        testing::ExpectSameMesh(CatmullClark::Subdivide(split, 1, options), expected);
        ASSERT_TRUE(split.helpersInited());
        EXPECT_EQ(split.positionVertices->Offsets(), single.positionVertices->Offsets());
        EXPECT_EQ(split.positionVertices->Items(), single.positionVertices->Items());
        EXPECT_EQ(split.vertexEdges->Offsets(), single.vertexEdges->Offsets());
        EXPECT_EQ(split.vertexEdges->Items(), single.vertexEdges->Items());
        for (const Edge e : single.IterAllEdges()) ASSERT_EQ(split.GetNeighbor(e), single.GetNeighbor(e));
    }
}

TEST(Threads, AVertexOutOfRangeIsNamedInFaceOrder) {
    // Faces in several blocks name vertices out of range; the first in order is the one reported.
    MeshX torus = testing::SeamedTorus(160, 112);
    RaggedArray<std::int32_t>& quads = torus.submeshes[0].faces;
    const std::int32_t faces = quads.Count();
    std::vector<std::int32_t> items = quads.Items();
    const std::vector<std::int32_t> offsets = quads.Offsets();
    items[static_cast<std::size_t>(offsets[static_cast<std::size_t>(faces - 5)])] = -7;
    items[static_cast<std::size_t>(offsets[static_cast<std::size_t>(faces / 2)] + 2)] = torus.vertexCount() + 3;
    quads = RaggedArray<std::int32_t>::FromParts(std::vector<std::int32_t>(offsets), std::move(items));
    Options options;
    options.threads = 8;
    try {
        CatmullClark::Subdivide(torus, 1, options);
        FAIL() << "no error";
    } catch (const IndexOutOfRange& e) {
        const std::string expected = "InitHelpers: vertex index " + std::to_string(torus.vertexCount() + 3) +
                                     " out of range [0, " + std::to_string(torus.vertexCount()) + ") in face " +
                                     std::to_string(faces / 2) + " of submesh 0";
        EXPECT_EQ(e.what(), expected);
    }
}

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

#include "MeshCatalogue.h"

#include "meshx/MeshX.h"

#include <gtest/gtest.h>

namespace meshx {
namespace {

using Ints = std::vector<std::int32_t>;

struct MergeCase {
    Ints triangles;
    RaggedArray<std::int32_t> faces;
};

TEST(Topology, TrianglesMergeIntoQuadsPairByPair) {
    const MergeCase cases[] = {
        {{0, 1, 2, 2, 1, 3}, {{2, 0, 1, 3}}},                          // entry 2
        {{0, 1, 2, 3, 2, 1}, {{2, 0, 1, 3}}},                          // entry 0
        {{0, 1, 2, 0, 2, 3}, {{0, 1, 2, 3}}},                          // entry 5: a fan comes back as it was
        {{0, 1, 2, 3, 4, 5}, {{0, 1, 2}, {3, 4, 5}}},                  // no shared edge
        {{0, 1, 2, 0, 2, 3, 4, 5, 6}, {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}}},  // odd count
        {{0, 1, 2, 0, 2, 3, 7, 8, 9, 1, 2, 3}, {{0, 1, 2}, {0, 2, 3}, {7, 8, 9}, {1, 2, 3}}},  // one bad pair
        {{}, {}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.triangles));
        EXPECT_EQ(MeshX::TrianglesToFaces(c.triangles), c.faces);
    }
}

// Triangle (0, 1, 2) and a second one whose new corner 3 sits at place j and whose other two corners
// run the edge opposite corner i of the first the other way: entry 3i + j, and no earlier entry, fits.
TEST(Topology, EveryQuadVariantMerges) {
    const MergeCase cases[] = {
        {{0, 1, 2, 3, 2, 1}, {{2, 0, 1, 3}}},  // i 0, j 0
        {{0, 1, 2, 1, 3, 2}, {{2, 0, 1, 3}}},  // i 0, j 1
        {{0, 1, 2, 2, 1, 3}, {{2, 0, 1, 3}}},  // i 0, j 2
        {{0, 1, 2, 3, 0, 2}, {{0, 1, 2, 3}}},  // i 1, j 0
        {{0, 1, 2, 2, 3, 0}, {{0, 1, 2, 3}}},  // i 1, j 1
        {{0, 1, 2, 0, 2, 3}, {{0, 1, 2, 3}}},  // i 1, j 2
        {{0, 1, 2, 3, 1, 0}, {{1, 2, 0, 3}}},  // i 2, j 0
        {{0, 1, 2, 0, 3, 1}, {{1, 2, 0, 3}}},  // i 2, j 1
        {{0, 1, 2, 1, 0, 3}, {{1, 2, 0, 3}}},  // i 2, j 2
        {{0, 1, 2, 1, 2, 3}, {{0, 1, 2}, {1, 2, 3}}},  // shared edge run the same way: no quad
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.triangles));
        EXPECT_EQ(MeshX::TrianglesToFaces(c.triangles), c.faces);
    }
}

TEST(Topology, QuadsSurviveATripThroughTriangles) {
    const RaggedArray<std::int32_t> quads{{4, 5, 6, 7}, {0, 1, 2, 3}, {9, 3, 2, 8}};
    const Ints triangles = MeshX::FacesToTriangles(quads);
    EXPECT_EQ(triangles, (Ints{4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3, 9, 3, 2, 9, 2, 8}));
    EXPECT_EQ(MeshX::TrianglesToFaces(triangles), quads);
    EXPECT_EQ(MeshX::FacesToTriangles(RaggedArray<std::int32_t>{{1, 2}, {0, 1, 2, 3, 4}}), (Ints{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST(Topology, IncompleteTriangleIsRefused) {
    EXPECT_THROW(MeshX::TrianglesToFaces(Ints{0, 1, 2, 3}), IndexOutOfRange);
}

TEST(Topology, NextInFaceWraps) {
    const Ints face{4, 7, 9};
    EXPECT_EQ(MeshX::GetNextInFace(face, 4, -1), 9);
    EXPECT_EQ(MeshX::GetNextInFace(face, 9, 1), 4);
    EXPECT_EQ(MeshX::GetNextInFace(face, 7, -3), 7);
    EXPECT_EQ(MeshX::GetNextInFace(face, 5, 1), 4);  // absent: from index -1
    EXPECT_THROW(MeshX::GetNextInFace(face, 4, -5), IndexOutOfRange);
    EXPECT_EQ(MeshX::GetIndexInFace(face, 9), 2);
    EXPECT_EQ(MeshX::GetIndexInFace(face, 1), -1);
}

TEST(Topology, EdgeEndFollowsTheFirstOccurrence) {
    MeshX m = testing::UnitSquare();
    m.submeshes[0].faces = RaggedArray<std::int32_t>{{0, 1, 2, 1, 3}};
    EXPECT_EQ(m.GetEdgeVertexIndices(Edge{{0, 0}, 3}), (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_EQ(m.GetEdgeVertexIndices(Edge{{0, 0}, 4}), (std::array<std::int32_t, 2>{3, 0}));
    EXPECT_EQ(m.GetNextInFace(Edge{{0, 0}, 0}, -1), (Edge{{0, 0}, 4}));
    m.InitHelpers();
    EXPECT_EQ((*m.vertexEdges)[1].size(), 1u);  // the repeated vertex counts once
}

TEST(Topology, EdgeTypesFollowTheFacesWhateverTablesAreKept) {
    // One submesh or several, and faces that repeat a vertex (a long one too) or do not: the kinds of
    // tables the helpers keep differ, the edges they describe must not.
    std::vector<testing::CatalogueMesh> meshes = testing::Catalogue();
    MeshX repeats = testing::UnitSquare();
    repeats.submeshes[0].faces = RaggedArray<std::int32_t>{{0, 1, 2, 1, 3}, {3, 1, 0}};
    meshes.push_back({"short repeats", repeats});
    Ints around;
    for (std::int32_t i = 0; i < 20; ++i) around.push_back(i % 4);
    repeats.submeshes[0].faces = RaggedArray<std::int32_t>{};
    repeats.submeshes[0].faces.Add(std::span<const std::int32_t>(around));
    repeats.submeshes[0].faces.Add({1, 0, 3});
    meshes.push_back({"long repeats", repeats});
    for (testing::CatalogueMesh& c : meshes) {
        SCOPED_TRACE(c.label);
        MeshX& m = c.mesh;
        m.InitHelpers();
        for (Edge e : m.IterAllEdges()) {
            const Edge n = m.GetNeighbor(e);
            const auto [a, b] = m.GetEdgeVertexIndices(e);
            EdgeType expected = EdgeType::boundary;
            if (n != Edge::Invalid) {
                const auto [c0, d] = m.GetEdgeVertexIndices(n);
                const auto& pis = *m.posIndices;
                EXPECT_EQ(pis[a], pis[d]);
                EXPECT_EQ(pis[b], pis[c0]);
                expected = a > c0 ? EdgeType::back : static_cast<EdgeType>((a != d ? 1 : 0) + (b != c0 ? 2 : 0));
            }
            EXPECT_EQ(m.GetEdgeType(e), expected);
        }
    }
}

TEST(Topology, WalksVisitFacesAndEdgesInOrder) {
    MeshX m = testing::UnitSquare();
    m.submeshes = {Submesh{{{0, 1, 2}}}, Submesh{}, Submesh{{{2, 3}, {3, 0, 1}}}};
    std::vector<Face> faces;
    for (Face f : m.IterAllFaces()) faces.push_back(f);
    EXPECT_EQ(faces, (std::vector<Face>{{0, 0}, {2, 0}, {2, 1}}));
    std::vector<Edge> edges;
    for (Edge e : m.IterAllEdges()) edges.push_back(e);
    ASSERT_EQ(edges.size(), 8u);
    EXPECT_EQ(edges[2], (Edge{{0, 0}, 2}));
    EXPECT_EQ(edges[3], (Edge{{2, 0}, 0}));
    EXPECT_EQ(edges[7], (Edge{{2, 1}, 2}));
    EXPECT_EQ(m.GetFaceVertexIndices({2, 1})[1], 0);
    EXPECT_THROW(m.GetFaceVertexIndices({1, 0}), IndexOutOfRange);
}

// Two quads side by side: positions 0-1-2-3 and 1-4-5-2. The right quad uses `right` for its
// vertices at positions 1 and 2.
MeshX TwoQuads(std::int32_t rightAt1, std::int32_t rightAt2, bool flipRight = false) {
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    std::vector<Vertex> v;
    for (std::int32_t k = 0; k < 6; ++k) v.push_back(testing::VertexAt(k, p[static_cast<std::size_t>(k)]));
    v.push_back(testing::VertexAt(1));  // 6
    v.push_back(testing::VertexAt(2));  // 7
    RaggedArray<std::int32_t> faces{{0, 1, 2, 3}};
    if (flipRight) faces.Add({rightAt1, rightAt2, 5, 4});
    else faces.Add({rightAt1, 4, 5, rightAt2});
    return testing::BuildMesh(VertexContent::pos, p, v, {faces});
}

struct SeamCase {
    std::int32_t at1, at2;
    EdgeType leftType;  // of the left quad's edge 1 (1 -> 2)
};

TEST(Topology, NeighboursMeetAcrossSeams) {
    const SeamCase cases[] = {
        {1, 2, EdgeType::solid},              // shared vertices at both ends
        {6, 2, EdgeType::seam0},              // split at the left edge's start
        {1, 7, EdgeType::seam1},              // split at its end
        {6, 7, static_cast<EdgeType>(3)},     // split at both
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.at1) + "," + std::to_string(c.at2));
        MeshX m = TwoQuads(c.at1, c.at2);
        m.InitHelpers();
        const Edge left{{0, 0}, 1}, right{{0, 1}, 3};
        EXPECT_EQ(m.GetNeighbor(left), right);
        EXPECT_EQ(m.GetNeighbor(right), left);
        EXPECT_EQ(m.GetEdgeType(left), c.leftType);
        EXPECT_EQ(m.GetEdgeType(right), EdgeType::back);  // starts at the higher vertex index
        EXPECT_EQ(m.GetEdgeType(Edge{{0, 0}, 0}), EdgeType::boundary);
    }
}

TEST(Topology, LoneFaceHasOnlyBoundaryEdges) {
    MeshX m = testing::UnitSquare();
    m.InitHelpers();
    for (Edge e : m.IterAllEdges()) {
        EXPECT_FALSE(m.GetNeighbor(e).IsValid());
        EXPECT_EQ(m.GetEdgeType(e), EdgeType::boundary);
    }
}

TEST(Topology, OppositeWindingIsNoNeighbour) {
    MeshX m = TwoQuads(1, 2, true);
    m.InitHelpers();
    for (Edge e : m.IterAllEdges()) {
        EXPECT_FALSE(m.GetNeighbor(e).IsValid());
        EXPECT_EQ(m.GetEdgeType(e), EdgeType::boundary);
    }
}

TEST(Topology, HelpersListVerticesAndEdges) {
    MeshX m = TwoQuads(6, 2);
    m.InitHelpers();
    EXPECT_EQ(Ints((*m.positionVertices)[1].begin(), (*m.positionVertices)[1].end()), (Ints{1, 6}));
    EXPECT_EQ(Ints((*m.positionVertices)[2].begin(), (*m.positionVertices)[2].end()), (Ints{2, 7}));
    const auto at2 = (*m.vertexEdges)[2];
    EXPECT_EQ(std::vector<Edge>(at2.begin(), at2.end()), (std::vector<Edge>{{{0, 0}, 2}, {{0, 1}, 3}}));
    EXPECT_TRUE((*m.vertexEdges)[7].empty());
}

TEST(Topology, ThirdFaceAlongAnEdgeTakesThePartnerOver) {
    // Faces 0 and 2 both run 1 -> 0; face 1 runs 0 -> 1. Edge (0,0) pairs first with face 1; face 2's
    // edge then finds face 1 as well and takes it over.
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    std::vector<Vertex> v;
    for (std::int32_t k = 0; k < 5; ++k) v.push_back(testing::VertexAt(k));
    MeshX m = testing::BuildMesh(VertexContent::pos, p, v, {RaggedArray<std::int32_t>{{1, 0, 2}, {0, 1, 3}, {1, 0, 4}}});
    m.InitHelpers();
    EXPECT_EQ(m.GetNeighbor({{0, 0}, 0}), (Edge{{0, 1}, 0}));
    EXPECT_EQ(m.GetNeighbor({{0, 2}, 0}), (Edge{{0, 1}, 0}));
    EXPECT_EQ(m.GetNeighbor({{0, 1}, 0}), (Edge{{0, 2}, 0}));
}

}  // namespace
}  // namespace meshx

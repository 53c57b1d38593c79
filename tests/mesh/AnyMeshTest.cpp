// Meshes that real files bring: faces welded along a shared edge without sharing vertices, and faces
// whose corners repeat a position.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

namespace meshx {
namespace {

using CC = CatmullClark;
using Faces = RaggedArray<std::int32_t>;

const std::vector<Vec3> kPoints{{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, 0, 1}, {1, 1, 0}};

// One vertex per corner at the given positions, uv0.x numbering the vertices.
MeshX Unshared(const std::vector<std::vector<std::int32_t>>& facePositions) {
    std::vector<Vertex> v;
    Faces faces;
    for (const auto& f : facePositions) {
        std::vector<std::int32_t> face;
        for (std::int32_t pi : f) {
            Vertex x = testing::VertexAt(pi, kPoints[static_cast<std::size_t>(pi)]);
            x.uv0 = Vec2{static_cast<float>(v.size()), 0.5f};
            face.push_back(static_cast<std::int32_t>(v.size()));
            v.push_back(x);
        }
        faces.Add(face);
    }
    return testing::BuildMesh(VertexContent::pos | VertexContent::uv0, kPoints, v, {faces}, "fin");
}

// Three triangles along the edge between positions 0 and 1, each with its own copies of the edge's
// vertices: the third takes the first one's partner over.
MeshX Fin() { return Unshared({{0, 1, 2}, {1, 0, 3}, {1, 0, 4}}); }

TEST(AnyMesh, WeldedFinSubdivides) {
    for (std::int32_t steps = 1; steps <= 3; ++steps) {
        SCOPED_TRACE(steps);
        MeshX fin = Fin();
        MeshX r = CC::Subdivide(fin, steps);
        EXPECT_EQ(r.submeshes[0].faces.Count(), 9 << (2 * (steps - 1)));
        r.InitHelpers();
        testing::ExpectValidMesh(r);
    }
}

TEST(AnyMesh, FinSidesMeetAtOneEdgePointWithTheirOwnTextureCoordinates) {
    MeshX fin = Fin();
    const MeshX r = CC::Subdivide(fin);
    // Child 0 of triangle t is (corner 0, point of edge 0, face point, point of edge 2).
    const Faces& quads = r.submeshes[0].faces;
    std::vector<std::int32_t> edgeVertex, edgePosition;
    for (std::int32_t t = 0; t < 3; ++t) {
        const std::int32_t v = quads[3 * t][1];
        edgeVertex.push_back(v);
        edgePosition.push_back((*r.posIndices)[static_cast<std::size_t>(v)]);
        // Each side's vertex holds the midpoint of its own corners' uvs: vertices 3t and 3t + 1.
        EXPECT_EQ(r.uvs0[static_cast<std::size_t>(v)].x, static_cast<float>(6 * t + 1) / 2.0f);
    }
    EXPECT_EQ(edgePosition[0], edgePosition[1]);
    EXPECT_EQ(edgePosition[0], edgePosition[2]);
    EXPECT_NE(edgeVertex[0], edgeVertex[1]);
    EXPECT_NE(edgeVertex[1], edgeVertex[2]);
    EXPECT_NE(edgeVertex[0], edgeVertex[2]);
}

TEST(AnyMesh, RepeatedCornersCollapseOrDrop) {
    // A quad with two corners at position 1 (separate vertices), a triangle with two corners at
    // position 0, a face of one position only, and a clean triangle.
    MeshX m = Unshared({{0, 1, 1, 5}, {0, 0, 2}, {3, 3, 3}, {1, 0, 3}});
    const std::vector<std::int32_t> clean(m.submeshes[0].faces[3].begin(), m.submeshes[0].faces[3].end());
    const RepeatedCorners counts = CC::CollapseRepeatedCorners(m);
    EXPECT_EQ(counts.collapsed, 1);
    EXPECT_EQ(counts.dropped, 2);
    EXPECT_EQ(m.submeshes[0].faces, (Faces{{0, 1, 3}, {clean[0], clean[1], clean[2]}}));
    const RepeatedCorners again = CC::CollapseRepeatedCorners(m);
    EXPECT_EQ(again.collapsed + again.dropped, 0);
}

TEST(AnyMesh, SubdivisionCollapsesRepeatedCornersFirst) {
    // The middle triangle has two corners at position 0; left in, its zero-length edge pairs with
    // itself and its other edges take the outer triangles' partners over.
    MeshX repeated = Unshared({{0, 1, 2}, {1, 0, 0}, {0, 1, 3}});
    MeshX dropped = repeated;
    dropped.submeshes[0].faces = Faces{{0, 1, 2}, {6, 7, 8}};
    const MeshX r = CC::Subdivide(repeated, 2);
    testing::ExpectSameMesh(r, CC::Subdivide(dropped, 2));
    // With its helpers built beforehand, the source's helpers follow its new faces.
    MeshX prepared = Unshared({{0, 1, 2}, {1, 0, 0}, {0, 1, 3}});
    prepared.InitHelpers();
    testing::ExpectSameMesh(CC::Subdivide(prepared, 2), r);
    testing::ExpectValidMesh(prepared);
}

}  // namespace
}  // namespace meshx

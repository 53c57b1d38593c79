#include "MeshInvariants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace meshx::testing {

namespace {

using VC = VertexContentMethods;

// Compares bytes instead of using ==, so +0 and -0 differ and a NaN equals an identical NaN. It
// stops at the first difference to keep the log short.
template <class T>
void ExpectSameBits(const std::vector<T>& a, const std::vector<T>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            ADD_FAILURE() << what << " differ at " << i;
            return;
        }
}

}  // namespace

void ExpectValidMesh(const MeshX& m) {
    ASSERT_TRUE(m.posIndices.has_value());
    const std::size_t V = m.posIndices->size(), P = m.positions.size();
    EXPECT_FALSE(m.buildMode);
    for (std::int32_t pi : *m.posIndices) {
        ASSERT_TRUE(pi >= 0 && static_cast<std::size_t>(pi) < P);
    }
    EXPECT_EQ(m.normals.size(), VC::HasNormal(m.content) ? (m.normalPerPosition ? P : V) : 0u);
    EXPECT_EQ(m.tangents.size(), VC::HasTangent(m.content) ? V : 0u);
    EXPECT_EQ(m.uvs0.size(), VC::HasUV0(m.content) ? V : 0u);
    EXPECT_EQ(m.uvs1.size(), VC::HasUV1(m.content) ? V : 0u);
    EXPECT_EQ(m.uvs2.size(), VC::HasUV2(m.content) ? V : 0u);
    EXPECT_EQ(m.uvs3.size(), VC::HasUV3(m.content) ? V : 0u);
    EXPECT_EQ(m.colors.size(), VC::HasColor(m.content) ? V : 0u);
    for (const Submesh& s : m.submeshes)
        for (std::int32_t v : s.faces.Items()) {
            ASSERT_TRUE(v >= 0 && static_cast<std::size_t>(v) < V);
        }
    if (!m.helpersInited()) return;

    const auto& pv = *m.positionVertices;
    ASSERT_EQ(static_cast<std::size_t>(pv.Count()), P);
    std::size_t listed = 0;
    for (std::int32_t p = 0; p < pv.Count(); ++p) {
        std::int32_t last = -1;
        for (std::int32_t v : pv[p]) {
            EXPECT_EQ((*m.posIndices)[static_cast<std::size_t>(v)], p);
            EXPECT_GT(v, last);
            last = v;
            ++listed;
        }
    }
    EXPECT_EQ(listed, V);
    const auto& ve = *m.vertexEdges;
    ASSERT_EQ(static_cast<std::size_t>(ve.Count()), V);
    for (std::int32_t v = 0; v < ve.Count(); ++v)
        for (Edge e : ve[v]) {
            EXPECT_EQ(m.GetEdgeVertexIndices(e)[0], v);
            EXPECT_EQ(MeshX::GetIndexInFace(m.GetFaceVertexIndices(e.face), v), e.index);
        }
    for (Edge e : m.IterAllEdges()) {
        const Edge n = m.GetNeighbor(e);
        const EdgeType t = m.GetEdgeType(e);
        if (!n.IsValid()) {
            EXPECT_EQ(t, EdgeType::boundary);
            continue;
        }
        const auto ab = m.GetEdgeVertexIndices(e), cd = m.GetEdgeVertexIndices(n);
        const auto& pis = *m.posIndices;
        // A neighbour runs between the same positions the other way.
        EXPECT_EQ(pis[static_cast<std::size_t>(ab[0])], pis[static_cast<std::size_t>(cd[1])]);
        EXPECT_EQ(pis[static_cast<std::size_t>(ab[1])], pis[static_cast<std::size_t>(cd[0])]);
        if (m.GetNeighbor(n) == e && !(n == e) && ab[0] != cd[0]) {
            EXPECT_NE(t == EdgeType::back, m.GetEdgeType(n) == EdgeType::back);  // one half of a pair is back
        }
    }
}

void ExpectSameMesh(const MeshX& a, const MeshX& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.normalPerPosition, b.normalPerPosition);
    ASSERT_EQ(a.posIndices.has_value(), b.posIndices.has_value());
    if (a.posIndices) {
        EXPECT_EQ(*a.posIndices, *b.posIndices);
    }
    ExpectSameBits(a.positions, b.positions, "positions");
    ExpectSameBits(a.normals, b.normals, "normals");
    ExpectSameBits(a.tangents, b.tangents, "tangents");
    ExpectSameBits(a.uvs0, b.uvs0, "uvs0");
    ExpectSameBits(a.uvs1, b.uvs1, "uvs1");
    ExpectSameBits(a.uvs2, b.uvs2, "uvs2");
    ExpectSameBits(a.uvs3, b.uvs3, "uvs3");
    ExpectSameBits(a.colors, b.colors, "colors");
    EXPECT_EQ(a.creases, b.creases);
    EXPECT_EQ(a.sharpCorners, b.sharpCorners);
    ASSERT_EQ(a.submeshes.size(), b.submeshes.size());
    for (std::size_t s = 0; s < a.submeshes.size(); ++s) EXPECT_EQ(a.submeshes[s], b.submeshes[s]) << "submesh " << s;
}

}  // namespace meshx::testing

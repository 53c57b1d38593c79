#include "meshx/MeshX.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meshx {
namespace {

// A unit box of 24 vertices, four per side, each side two consecutive triangles over its diagonal.
TriangleMeshArrays Box() {
    TriangleMeshArrays t;
    t.name = "Box";
    const std::int32_t sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<std::int32_t> triangles;
    for (const auto& side : sides) {
        const auto base = static_cast<std::int32_t>(t.positions.size());
        // The bits of a corner number are its coordinates: bit 0 is x, bit 1 is y and bit 2 is z,
        // so corner 6 is (0, 1, 1).
        for (std::int32_t k : side)
            t.positions.push_back({static_cast<float>(k & 1), static_cast<float>((k >> 1) & 1), static_cast<float>((k >> 2) & 1)});
        // `base` was read before the side's vertices were added, so the second side gets 4 5 6 and
        // 4 6 7, two triangles that share the diagonal 4-6.
        for (std::int32_t k : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + k);
    }
    t.submeshes.push_back(triangles);
    return t;
}

TEST(Convert, BoxWeldsToEightPositionsAndSixQuads) {
    const MeshX m(Box());
    EXPECT_EQ(m.positions.size(), 8u);
    EXPECT_EQ(m.vertexCount(), 24);
    EXPECT_EQ(m.content, VertexContent::pos);
    ASSERT_EQ(m.submeshes.size(), 1u);
    EXPECT_EQ(m.submeshes[0].faces.Count(), 6);
    EXPECT_EQ(m.submeshes[0].faces[1][0], 4);
    EXPECT_EQ(m.name, "Box");
    EXPECT_FALSE(m.buildMode);
    EXPECT_FALSE(m.helpersInited());
    // Positions in order of first use.
    EXPECT_EQ(m.positions[1], (Vec3{0, 1, 0}));
    // Vertex 8 opens the third side at corner 0, which the first side has already made position 0.
    EXPECT_EQ((*m.posIndices)[8], 0);
}

TEST(Convert, SignedZerosWeldAndNaNNeverDoes) {
    TriangleMeshArrays t;
    const float nan = std::nanf("");
    t.positions = {{0, -0.0f, 1}, {-0.0f, 0, 1}, {nan, 0, 0}, {nan, 0, 0}, {0, 0, 1}};
    const MeshX m(t);
    // Vertices 0, 1 and 4 are equal whatever the sign of their zeros. NaN equals nothing, itself
    // included, so vertices 2 and 3 get a position each.
    EXPECT_EQ(*m.posIndices, (std::vector<std::int32_t>{0, 0, 1, 2, 0}));
    EXPECT_TRUE(std::signbit(m.positions[0].y));  // the first use is kept
}

TEST(Convert, AttributesNeedOneEntryPerVertex) {
    TriangleMeshArrays t = Box();
    t.normals = std::vector<Vec3>(23, Vec3{0, 0, 1});  // one short
    t.tangents = std::vector<Vec4>(24, Vec4{1, 0, 0, -1});
    t.uvs[2] = std::vector<Vec2>(24, Vec2{0.5f, 0.25f});
    const MeshX m(t);
    EXPECT_EQ(m.content, VertexContent::pos | VertexContent::tangent | VertexContent::uv2);
    const TriangleMeshArrays back = m.ConvertToTriangleMeshArrays();
    // A dropped attribute comes back as absent, not as an empty array.
    EXPECT_FALSE(back.normals.has_value());
    ASSERT_TRUE(back.tangents.has_value());
    EXPECT_EQ((*back.tangents)[5], (Vec4{1, 0, 0, 1}));  // w comes back as 1
    EXPECT_EQ(back.uvs[2], t.uvs[2]);
    EXPECT_FALSE(back.uvs[0].has_value());
    EXPECT_EQ(back.positions, t.positions);
    EXPECT_EQ(back.submeshes, t.submeshes);
    EXPECT_EQ(back.name, "Box");
}

TEST(Convert, ColoursGoInAndComeBackPerVertex) {
    TriangleMeshArrays t = Box();
    std::vector<Vec4> colors;
    for (std::int32_t v = 0; v < 24; ++v) colors.push_back({static_cast<float>(v) / 24, 0.5f, 1, 0.75f});
    t.colors = std::vector<Vec4>(23);  // one short: not carried
    EXPECT_EQ(MeshX(t).content, VertexContent::pos);
    t.colors = colors;
    const MeshX m(t);
    EXPECT_EQ(m.content, VertexContent::pos | VertexContent::color);
    EXPECT_EQ(m.GetVertex(7, VertexContent::full).color, colors[7]);
    EXPECT_EQ(m.ConvertToTriangleMeshArrays().colors, colors);
}

TEST(Convert, NormalsPerPositionSpreadToTheirVertices) {
    TriangleMeshArrays t = Box();
    std::vector<Vec3> normals(24);
    // Sides 0 to 2 point along x and sides 3 to 5 along y, so the merged normals are uneven: two x
    // and one y add up to (2, 1, 0), whose length is sqrt(5).
    for (std::size_t v = 0; v < 24; ++v) normals[v] = Vec3{v < 12 ? 1.0f : 0.0f, v < 12 ? 0.0f : 1.0f, 0};
    t.normals = normals;
    MeshX m(t);
    m.MakeNormalPerPosition();
    const TriangleMeshArrays back = m.ConvertToTriangleMeshArrays();
    ASSERT_TRUE(back.normals.has_value());
    // After merging, `m.normals` is indexed by position, so the expected value is found through
    // the vertex's position index.
    for (std::size_t v = 0; v < 24; ++v)
        EXPECT_EQ((*back.normals)[v], m.normals[static_cast<std::size_t>((*m.posIndices)[v])]);
    // Corner 0 has two vertices of the first kind (sides 0 and 2) and one of the second (side 4).
    EXPECT_NEAR((*back.normals)[0].x, 2.0f / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR((*back.normals)[0].y, 1.0f / std::sqrt(5.0f), 1e-6f);
}

}  // namespace
}  // namespace meshx

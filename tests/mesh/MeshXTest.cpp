#include "MeshCatalogue.h"

#include "meshx/MeshX.h"

#include <gtest/gtest.h>

namespace meshx {
namespace {

constexpr VertexContent kPosNormal = VertexContent::pos | VertexContent::normal;

Vertex Full(float k) {
    Vertex v;
    v.position = {k, k + 1, k + 2};
    v.normal = {0, 0, k};
    v.tangent = {k, 0, 0};
    v.uv0 = {k, 1};
    v.uv1 = {k, 2};
    v.uv2 = {k, 3};
    v.uv3 = {k, 4};
    v.color = {k, 5, 6, 0.5f};
    return v;
}

// Throws `E` with a message that starts with `operation`.
template <class E, class F>
void ExpectError(F&& f, const std::string& operation) {
    try {
        f();
        ADD_FAILURE() << "no error from " << operation;
    } catch (const E& e) {
        // Searching backwards from 0 can match only at the front, so this is a prefix test: 0 on
        // success, npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(operation + ":", 0), 0u) << e.what();
    }
}

TEST(MeshX, EmptyMeshHasNoVertices) {
    MeshX m;
    // -1 marks a mesh that was not started; right after StartBuilding the count is 0.
    EXPECT_EQ(m.vertexCount(), -1);
    EXPECT_EQ(m.content, VertexContent::none);
    EXPECT_FALSE(m.buildMode);
    EXPECT_FALSE(m.normalPerPosition);
    EXPECT_FALSE(m.helpersInited());
}

TEST(MeshX, GetVertexReadsOnlyMaskAndContent) {
    MeshX m;
    m.content = VertexContent::pos | VertexContent::tangent | VertexContent::uv1;
    m.StartBuilding();
    m.AddVertex(Full(1), true);
    m.AddVertex(Full(2), true);
    m.FinishBuilding();

    const Vertex none = m.GetVertex(1, VertexContent::none);
    EXPECT_EQ(none, testing::VertexAt(1));
    const Vertex full = m.GetVertex(1, VertexContent::full);
    EXPECT_EQ(full.position, (Vec3{2, 3, 4}));
    EXPECT_EQ(full.tangent, (Vec3{2, 0, 0}));
    EXPECT_EQ(full.uv1, (Vec2{2, 2}));
    EXPECT_EQ(full.normal, Vec3{});  // not in content
    EXPECT_EQ(full.uv0, Vec2{});
    EXPECT_EQ(full.uv3, Vec2{});
    EXPECT_EQ(full.color, Vec4{});
    const Vertex uvOnly = m.GetVertex(0, VertexContent::uv1 | VertexContent::normal);
    EXPECT_EQ(uvOnly.position, Vec3{});
    EXPECT_EQ(uvOnly.uv1, (Vec2{1, 2}));
}

TEST(MeshX, GetPositionCarriesNormalOnlyWhenStoredPerPosition) {
    for (bool perPosition : {false, true}) {
        SCOPED_TRACE(perPosition);
        MeshX m;
        m.content = VertexContent::full;
        m.normalPerPosition = perPosition;
        m.StartBuilding();
        m.AddVertex(Full(3), true);
        m.FinishBuilding();
        const Vertex p = m.GetPosition(0);
        EXPECT_EQ(p.position, (Vec3{3, 4, 5}));
        EXPECT_EQ(p.normal, perPosition ? (Vec3{0, 0, 3}) : Vec3{});
        EXPECT_EQ(p.tangent, Vec3{});
        EXPECT_EQ(p.uv0, Vec2{});
        EXPECT_EQ(p.uv3, Vec2{});
        EXPECT_EQ(p.color, Vec4{});
    }
}

TEST(MeshX, AddVertexMakesOrReusesPositions) {
    MeshX m;
    m.content = VertexContent::pos;
    m.StartBuilding();
    Vertex v = Full(1);
    EXPECT_EQ(m.AddVertex(v, true), 0);
    EXPECT_EQ(m.AddVertex(v, true), 1);  // equal position, still a new one
    v.posIndex = 0;
    // With false the vertex takes the position named by posIndex, so there are three vertices on
    // two positions.
    EXPECT_EQ(m.AddVertex(v, false), 2);
    m.FinishBuilding();
    EXPECT_EQ(m.positions.size(), 2u);
    EXPECT_EQ(*m.posIndices, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(m.vertexCount(), 3);
}

TEST(MeshX, NormalsGoWithPositionsOrVertices) {
    for (bool perPosition : {false, true}) {
        SCOPED_TRACE(perPosition);
        MeshX m;
        m.content = kPosNormal;
        m.normalPerPosition = perPosition;
        m.StartBuilding();
        m.AddPosition(Full(1));
        EXPECT_EQ(m.normals.size(), perPosition ? 1u : 0u);
        Vertex v = Full(2);
        v.posIndex = 0;
        m.AddVertex(v, false);
        EXPECT_EQ(m.normals.size(), 1u);
        // Per position, the (0, 0, 1) from AddPosition stays and the vertex's own normal is
        // dropped. Per vertex, AddPosition stored none, so (0, 0, 2) is the first entry.
        EXPECT_EQ(m.normals[0], perPosition ? (Vec3{0, 0, 1}) : (Vec3{0, 0, 2}));
        m.FinishBuilding();
    }
}

TEST(MeshX, SetVertexOverwritesPositionOnRequest) {
    MeshX m;
    m.content = VertexContent::full;
    m.StartBuilding();
    m.AddVertex(Full(1), true);
    m.AddVertex(Full(2), true);
    m.FinishBuilding();
    Vertex v = Full(7);
    v.posIndex = 0;
    // Repoints vertex 1 at position 0 and writes its other attributes, but leaves the coordinates
    // alone.
    m.SetVertex(1, v, false);
    EXPECT_EQ(m.positions[0], (Vec3{1, 2, 3}));
    EXPECT_EQ(m.GetVertex(1, VertexContent::full).uv2, (Vec2{7, 3}));
    EXPECT_EQ((*m.posIndices)[1], 0);
    // With true the coordinates are written too, and vertex 0, which shares the position, moves
    // along.
    m.SetVertex(1, v, true);
    EXPECT_EQ(m.positions[0], (Vec3{7, 8, 9}));
}

TEST(MeshX, FailuresNameTheOperation) {
    MeshX m = testing::UnitSquare();
    ExpectError<InvalidOperation>([&] { m.AddPosition(Vertex{}); }, "AddPosition");
    ExpectError<InvalidOperation>([&] { m.AddVertex(Vertex{}, true); }, "AddVertex");
    ExpectError<IndexOutOfRange>([&] { m.GetVertex(4, VertexContent::full); }, "GetVertex");
    ExpectError<IndexOutOfRange>([&] { m.GetPosition(-1); }, "GetPosition");
    ExpectError<IndexOutOfRange>([&] { m.SetPosition(9, Vertex{}); }, "SetPosition");
    ExpectError<IndexOutOfRange>([&] { m.SetVertex(5, Vertex{}, false); }, "SetVertex");
    ExpectError<InvalidOperation>([&] { m.GetNeighbor(Edge{}); }, "GetNeighbor");
    m.StartBuilding();
    // StartBuilding has emptied the positions, so there is none to reuse yet.
    ExpectError<IndexOutOfRange>([&] { m.AddVertex(testing::VertexAt(3), false); }, "AddVertex");
}

TEST(MeshX, MakeNormalPerPositionAveragesAndNormalises) {
    MeshX m;
    m.content = kPosNormal;
    m.StartBuilding();
    // up and down share position 0 and cancel out, which must give a zero normal. tilted has
    // length 5, so (0, 3, 4) becomes (0, 0.6, 0.8).
    const Vertex up = testing::VertexAt(0, {0, 0, 0}, {0, 0, 1});
    const Vertex down = testing::VertexAt(0, {}, {0, 0, -1});
    const Vertex tilted = testing::VertexAt(0, {1, 0, 0}, {0, 3, 4});
    m.AddVertex(up, true);
    m.AddVertex(down, false);
    m.AddVertex(tilted, true);
    m.AddPosition(testing::VertexAt(0, {2, 0, 0}));  // used by no vertex
    m.FinishBuilding();

    m.MakeNormalPerPosition();  // builds the helpers itself
    EXPECT_TRUE(m.helpersInited());
    EXPECT_TRUE(m.normalPerPosition);
    EXPECT_EQ(m.normals, (std::vector<Vec3>{{0, 0, 0}, {0, 0.6f, 0.8f}, {0, 0, 0}}));
    // This is not unit length, so a second averaging pass would change it; keeping it shows that
    // the repeated call does nothing.
    m.normals[1] = {5, 5, 5};
    m.MakeNormalPerPosition();
    EXPECT_EQ(m.normals[1], (Vec3{5, 5, 5}));
}

TEST(MeshX, StartBuildingDropsVertexDataAndKeepsFaces) {
    MeshX m = testing::UnitSquare(VertexContent::full);
    m.StartBuilding();
    EXPECT_TRUE(m.buildMode);
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.positions.empty());
    EXPECT_TRUE(m.normals.empty());
    EXPECT_TRUE(m.uvs3.empty());
    // The faces stay, although their indices refer to no vertex until vertices are added again.
    EXPECT_EQ(m.submeshes.size(), 1u);
    EXPECT_EQ(m.name, "Square");
}

TEST(MeshX, GetVerticesReadsEveryAttribute) {
    const MeshX m = testing::UnitSquare(VertexContent::full);
    const std::int32_t indices[] = {2, 0, 2};
    const std::vector<Vertex> vs = m.GetVertices(indices);
    ASSERT_EQ(vs.size(), 3u);
    EXPECT_EQ(vs[0], m.GetVertex(2, VertexContent::full));
    EXPECT_EQ(vs[1], m.GetVertex(0, VertexContent::full));
    EXPECT_EQ(vs[2], vs[0]);
}

}  // namespace
}  // namespace meshx

/*
 * Checks the passage between the engine's triangle meshes and the polygon meshes that subdivision
 * works on, then subdivision of objects in a scene. Conversion inwards welds equal positions and
 * joins triangle pairs into quads; conversion outwards fans the faces into triangles again. The
 * scene tests work through an object's mesh filter, whose shared mesh is replaced by a subdivided
 * one while the source mesh stays as it was. There the order of calls counts: the filter gets its
 * mesh before the subdividing component is added.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "mesh/engine/EngineMesh.h"
#include "mesh/engine/EngineSubdivision.h"
#include "mesh/engine/MeshFilter.h"
#include "mesh/engine/Subdivision.h"
#include "mesh/engine/SubdivisionCache.h"
#include "meshx/Error.h"

namespace meshx {
namespace {

using engine::TriangleMesh;

// A box of 24 vertices, four per side, each side's two triangles consecutive and sharing its diagonal.
TriangleMesh Box() {
    TriangleMesh box;
    box.name = "Box";
    const engine::Vec3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<int32_t> triangles;
    for (const auto& side : sides) {
        // Taken before the side's vertices are added, so the indices below point at this side's
        // own four: the second side has `first` = 4 and triangles 4 5 6 and 4 6 7.
        const int32_t first = box.vertexCount();
        for (int c : side) {
            box.vertices.push_back(corners[c]);
            // The copies of a corner on three sides agree in position and uv, yet they must stay
            // separate vertices: the tests expect 24.
            box.uv[0].push_back({static_cast<float>(c), 0});
        }
        // The two triangles run along the diagonal 0-2 in opposite directions, as neighbours with
        // the same winding do, so they can be joined into the quad 0 1 2 3.
        for (int32_t i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }
    box.submeshes.push_back(triangles);
    return box;
}

// Copies the faces of submesh `s` into plain vectors, which compare directly with the expected
// lists. `s` must be a valid submesh index, as it is not checked.
std::vector<std::vector<int32_t>> FacesOf(const MeshX& mesh, size_t s) {
    std::vector<std::vector<int32_t>> out;
    const RaggedArray<int32_t>& faces = mesh.submeshes[s].faces;
    for (int32_t f = 0; f < faces.Count(); ++f) out.emplace_back(faces[f].begin(), faces[f].end());
    return out;
}

TEST(Bridge, BoxOf24VerticesWeldsTo8PositionsAndSixQuads) {
    MeshX mesh = MeshFromEngine(Box());
    EXPECT_EQ(mesh.positions.size(), 8u);
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_EQ(mesh.name, "Box");
    EXPECT_EQ(mesh.content, VertexContent::pos | VertexContent::uv0);
    ASSERT_EQ(mesh.submeshes.size(), 1u);
    const auto faces = FacesOf(mesh, 0);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces[0], (std::vector<int32_t>{0, 1, 2, 3}));
    // The sixth side starts at vertex 5 * 4 = 20, so faces keep the order of the sides and refer
    // to vertices, not to welded positions.
    EXPECT_EQ(faces[5], (std::vector<int32_t>{20, 21, 22, 23}));
    // Positions in order of first use: the first side's corners 0, 3, 2, 1.
    EXPECT_EQ(mesh.positions[1], (Vec3{-1, 1, -1}));
    EXPECT_EQ((*mesh.posIndices)[4], 4);   // corner 4 of the second side is new
    EXPECT_EQ((*mesh.posIndices)[8], 0);   // the third side starts at corner 0 again
}

TEST(Bridge, WeldingIsExact) {
    TriangleMesh mesh;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mesh.vertices = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {0, 0, 1e-7f}, {nan, 0, 0}, {nan, 0, 0}, {0, 0, 0}};
    mesh.submeshes = {{0, 1, 2, 3, 4, 5}};
    MeshX welded = MeshFromEngine(mesh);
    // Vertices 0, 1 and 5 share a position because -0.0 equals 0.0. Vertex 2 is only 1e-7 away but
    // gets its own, as there is no tolerance, and the two NaN vertices stay apart because NaN is
    // unequal even to itself.
    EXPECT_EQ(*welded.posIndices, (std::vector<int32_t>{0, 0, 1, 2, 3, 0}));
    EXPECT_EQ(welded.positions.size(), 4u);
}

TEST(Bridge, AttributesCountOnlyWithOneEntryPerVertex) {
    TriangleMesh mesh = Box();
    mesh.normals.assign(23, {0, 0, 1});  // one short
    mesh.tangents.assign(24, {1, 0, 0, -1});
    MeshX x = MeshFromEngine(mesh);
    EXPECT_EQ(x.content, VertexContent::pos | VertexContent::tangent | VertexContent::uv0);
    TriangleMesh back = ConvertToMesh(x);
    // 23 normals cannot be matched to 24 vertices, so the whole attribute is dropped, not padded.
    EXPECT_TRUE(back.normals.empty());
    EXPECT_TRUE(back.uv[1].empty());
    ASSERT_EQ(back.tangents.size(), 24u);
    // w is not kept: it comes back as 1.
    EXPECT_EQ(back.tangents[7], (engine::Vec4{1, 0, 0, 1}));
    EXPECT_EQ(back.uv[0], mesh.uv[0]);
}

TEST(Bridge, ConvertToMeshKeepsVerticesAndFansFaces) {
    MeshX x = MeshFromEngine(Box());
    TriangleMesh back = ConvertToMesh(x);
    EXPECT_EQ(back.name, "Box");
    EXPECT_EQ(back.vertices, Box().vertices);
    // Fanning the quad 0 1 2 3 from its first corner gives 0 1 2 and 0 2 3, the very pattern Box
    // writes, so the index lists match exactly. A fan from another corner would fail here.
    EXPECT_EQ(back.submeshes, Box().submeshes);
}

TEST(Bridge, NormalsPerPositionGoOutToEveryVertex) {
    TriangleMesh mesh = Box();
    for (int32_t v = 0; v < mesh.vertexCount(); ++v) mesh.normals.push_back({v < 4 ? 1.0f : 0.0f, 0, 0});
    MeshX x = MeshFromEngine(mesh);
    // From here on normals are stored by position and no longer by vertex, so the conversion back
    // has to look each one up through the position indices.
    x.MakeNormalPerPosition();
    TriangleMesh back = ConvertToMesh(x);
    ASSERT_EQ(back.normals.size(), 24u);
    // Vertex 0 shares its position with two vertices of other sides whose normal is zero; the unit-length
    // mean of (1,0,0), (0,0,0), (0,0,0) is (1,0,0), and every vertex at that position gets it.
    const int32_t p = (*x.posIndices)[0];
    for (int32_t v = 0; v < 24; ++v)
        if ((*x.posIndices)[v] == p) {
            EXPECT_EQ(back.normals[v], (engine::Vec3{1, 0, 0}));
        }
}

TEST(Bridge, TraceWritesOneInfoMessagePerLine) {
    TriangleMesh quad;
    quad.name = "Quad";
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, -2.5f}, {0, 1, 0}};
    quad.submeshes = {{0, 1, 2, 0, 2, 3}};
    engine::TraceBus bus;
    engine::Log log(&bus);
    log.SetEcho(false);
    std::vector<std::string> lines;
    // Subscribed before Trace runs, so that `lines` collects the messages in the order they are
    // sent.
    bus.Subscribe([&](const engine::TraceEvent& e) {
        EXPECT_EQ(e.data["level"], "info");
        EXPECT_EQ(e.data["module"], "meshx");
        lines.push_back(e.data["message"]);
    });
    Trace(MeshFromEngine(quad), log);
    // Coordinates have four decimals, and vertices show just their position index because this
    // mesh has no other attributes. The two triangles appear as the one face 0 1 2 3, since they
    // were joined on conversion.
    EXPECT_EQ(lines, (std::vector<std::string>{"Positions:", "    0: (0.0000, 0.0000, 0.0000)",
                                               "    1: (1.0000, 0.0000, 0.0000)", "    2: (1.0000, 1.0000, -2.5000)",
                                               "    3: (0.0000, 1.0000, 0.0000)", "Vertices:", "    0: pos 0",
                                               "    1: pos 1", "    2: pos 2", "    3: pos 3", "Faces:",
                                               " Submesh: 0", "    0: 0 1 2 3"}));
}

TEST(Bridge, SubdividesAnEngineMesh) {
    TriangleMesh quad;
    quad.name = "Quad";
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.submeshes = {{0, 1, 2, 0, 2, 3}};
    TriangleMesh smooth = Subdivide(quad, 1);
    EXPECT_EQ(smooth.name, "Quad/s1");
    // Four corners, one face point and four edge points make 9 vertices. The four child quads
    // become two triangles each, hence 4 * 6 indices below.
    EXPECT_EQ(smooth.vertexCount(), 9);
    ASSERT_EQ(smooth.subMeshCount(), 1);
    EXPECT_EQ(smooth.submeshes[0].size(), 4u * 6u);
    // A boundary corner moves to the mean of itself and the two neighbouring edge midpoints: (0,
    // 0, 0), (0.5, 0, 0) and (0, 0.5, 0) give (1/6, 1/6, 0).
    EXPECT_EQ(smooth.vertices[0], (engine::Vec3{1.0f / 6.0f, 1.0f / 6.0f, 0}));
    EXPECT_EQ(Subdivide(quad, 2).name, "Quad/s2");
}

class SceneObjectSubdivision : public testing::Test {
protected:
    engine::World world;
    // Refers to an object inside `world`, so it must be declared after it: members are initialised
    // in the order of declaration.
    engine::GameObject& cube = world.scene().CreateObject("Cube");
};

TEST_F(SceneObjectSubdivision, ReplacesTheDisplayedMeshAndLeavesTheOldOne) {
    auto original = std::make_shared<const TriangleMesh>(Box());
    MeshFilter& filter = cube.AddComponent<MeshFilter>();
    filter.sharedMesh = original;
    // `filter` is still used after this second component is added, so the test relies on
    // components keeping their address when others join the object.
    const engine::MeshRenderer& renderer = cube.AddComponent<engine::MeshRenderer>();
    Subdivide(&cube, 1);
    // The source mesh is const and other objects may show it too, so the filter must point to a
    // new mesh. The checks on `original` below confirm that the old one kept its vertices and
    // name.
    ASSERT_NE(filter.sharedMesh, original);
    // The renderer draws what the filter holds: there is one mesh component.
    EXPECT_EQ(renderer.mesh(), filter.sharedMesh);
    EXPECT_EQ(filter.sharedMesh->name, "Box/s1");
    // 24 source vertices, 6 face points and two vertices for each of the 12 seamed edges: 24 + 6 +
    // 24 = 54.
    EXPECT_EQ(filter.sharedMesh->vertexCount(), 54);
    EXPECT_EQ(original->vertexCount(), 24);
    EXPECT_EQ(original->name, "Box");
}

TEST_F(SceneObjectSubdivision, TheBehaviourRoundsWhatItsObjectShowsOncePerSourceMesh) {
    auto cage = std::make_shared<const TriangleMesh>(Box());
    // Sets up an object in the order the behaviour needs: the filter already holds the cage when
    // Subdivision is added, because that component acts at once.
    auto show = [&](engine::GameObject& object) -> const engine::MeshRenderer& {
        object.AddComponent<MeshFilter>().sharedMesh = cage;
        const auto& renderer = object.AddComponent<engine::MeshRenderer>();
        object.AddComponent<Subdivision>();  // wakes now, with one step
        return renderer;
    };
    const engine::MeshRenderer& first = show(cube);
    const engine::MeshRenderer& second = show(world.scene().CreateObject("Cube2"));
    ASSERT_NE(first.mesh(), nullptr);
    EXPECT_EQ(first.mesh()->name, "Box/s1");
    EXPECT_EQ(first.mesh()->vertexCount(), 54);
    // Copies share one subdivided mesh, so it is built and uploaded once.
    EXPECT_EQ(second.mesh(), first.mesh());
    // The cache belongs to the world, and its single entry shows that the second object found the
    // mesh made for the first.
    EXPECT_EQ(SubdivisionCache::In(world).size(), 1u);
    EXPECT_EQ(cage->vertexCount(), 24);
}

TEST_F(SceneObjectSubdivision, BelowOneIterationNothingHappens) {
    // With no iterations the call returns before it looks at the object, so even null passes here.
    EXPECT_NO_THROW(Subdivide(nullptr, 0));
    Subdivide(&cube, 0);  // no mesh filter, yet no error
    EXPECT_EQ(cube.GetComponent<MeshFilter>(), nullptr);
}

TEST_F(SceneObjectSubdivision, CheckMeshFilterRejectsThreeCases) {
    // The cube goes through its states in turn, first without a filter and then with an empty one,
    // so the blocks cannot change places. Each ADD_FAILURE is reached only if nothing was thrown;
    // without it a check that stopped throwing would go unnoticed.
    try {
        CheckMeshFilter(nullptr);
        ADD_FAILURE();
    } catch (const AbsentObject& e) {
        EXPECT_STREQ(e.what(), "No object specified");
    }
    try {
        Subdivide(&cube, 1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No mesh filter found for Cube");
    }
    cube.AddComponent<MeshFilter>();
    try {
        Subdivide(&cube, 1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No mesh set to Cube");
    }
}

}  // namespace
}  // namespace meshx

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

#include <set>

#include <thread>
#include <vector>

namespace meshx {
namespace {

using CC = CatmullClark;
using Quads = RaggedArray<std::int32_t>;

// Goes through the position indices because vertices and positions are numbered apart: at a seam
// several vertices share one position. `v` must be a valid vertex index.
Vec3 PositionOfVertex(const MeshX& m, std::int32_t v) {
    return m.positions[static_cast<std::size_t>((*m.posIndices)[static_cast<std::size_t>(v)])];
}

// Allows 1e-6 per component for values such as 1/3 that have no exact float. Halves and points
// that must stay put are compared exactly elsewhere.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(CatmullClark, UnitSquareGivesFourQuads) {
    MeshX square = testing::UnitSquare();
    const MeshX r = CC::Subdivide(square);
    EXPECT_EQ(r.positions.size(), 9u);
    EXPECT_EQ(r.vertexCount(), 9);
    // Vertices 0 to 3 are the corners, 4 is the face point and 5 to 8 are the edge points. Child i
    // of a quad keeps its source corner in slot i, as corner 1 in the second slot of 5 1 6 4, so
    // the children are turned the same way as their parent.
    EXPECT_EQ(r.submeshes[0].faces, (Quads{{0, 5, 4, 8}, {5, 1, 6, 4}, {4, 6, 2, 7}, {8, 4, 7, 3}}));
    EXPECT_EQ(PositionOfVertex(r, 4), (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(PositionOfVertex(r, 5), (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(PositionOfVertex(r, 6), (Vec3{1, 0.5f, 0}));
    EXPECT_EQ(PositionOfVertex(r, 7), (Vec3{0.5f, 1, 0}));
    EXPECT_EQ(PositionOfVertex(r, 8), (Vec3{0, 0.5f, 0}));
    // The corner becomes the mean of itself and the midpoints (0.5, 0, 0) and (0, 0.5, 0), that is
    // (1/6, 1/6, 0).
    ExpectNear(r.positions[0], Vec3{1.0f / 6, 1.0f / 6, 0});
    EXPECT_TRUE(r.normalPerPosition);
    EXPECT_FALSE(r.helpersInited());
    EXPECT_TRUE(square.helpersInited());  // the source was prepared in place
}

TEST(CatmullClark, FixedOptionsKeepTheSquaresCorners) {
    // Both options must agree here, because each corner of the square belongs to a single face.
    // Points that are kept are not recomputed into something merely close, so the comparison is
    // exact.
    for (auto b : {BoundaryInterpolation::fixCorners, BoundaryInterpolation::fixBoundaries}) {
        MeshX square = testing::UnitSquare();
        const MeshX r = CC::Subdivide(square, Options{b});
        EXPECT_EQ(r.positions[0], (Vec3{0, 0, 0}));
        EXPECT_EQ(r.positions[2], (Vec3{1, 1, 0}));
    }
}

TEST(CatmullClark, TriangleGivesThreeQuads) {
    MeshX triangle = testing::SingleTriangle();
    const MeshX r = CC::Subdivide(triangle);
    // A triangle's children are not rotated as a quad's are: each starts at its source corner,
    // followed by edge point, face point (3) and edge point.
    EXPECT_EQ(r.submeshes[0].faces, (Quads{{0, 4, 3, 6}, {1, 5, 3, 4}, {2, 6, 3, 5}}));
    ExpectNear(PositionOfVertex(r, 3), Vec3{1.0f / 3, 1.0f / 3, 0});
    EXPECT_EQ(PositionOfVertex(r, 5), (Vec3{0.5f, 0.5f, 0}));
}

TEST(CatmullClark, SeamedBoxMovesCornersByFacesAndEdges) {
    MeshX box = testing::SeamedBox(VertexContent::pos | VertexContent::uv0);
    const MeshX r = CC::Subdivide(box);
    // 8 corners, 6 face points and 12 edge points make 26 positions. The vertices number 24 + 6 +
    // 2 * 12 = 54, since an edge point on a seam needs one vertex for each side's uv.
    EXPECT_EQ(r.positions.size(), 26u);
    EXPECT_EQ(r.vertexCount(), 54);
    EXPECT_EQ(r.submeshes[0].faces.Count(), 24);
    // Corner (0,0,0): F = (1/3, 1/3, 1/3), R = (1/6, 1/6, 1/6), own weight 0: (F + 2R) / 3.
    ExpectNear(r.positions[0], Vec3{2.0f / 9, 2.0f / 9, 2.0f / 9});
    // The opposite corner mirrors the first: 1 - 2/9 = 7/9.
    ExpectNear(r.positions[7], Vec3{7.0f / 9, 7.0f / 9, 7.0f / 9});
    testing::ExpectValidMesh(r);
}

TEST(CatmullClark, SeamsKeepEachSidesTextureCoordinates) {
    MeshX box = testing::SeamedBox(VertexContent::pos | VertexContent::uv0);
    const MeshX r = CC::Subdivide(box);
    // Child i of side f: (corner, edge point, face point, edge point) rotated; every edge point vertex
    // carries the midpoint of its own side's corner uvs, i.e. one coordinate 0.5 and one 0 or 1.
    for (std::int32_t q = 0; q < r.submeshes[0].faces.Count(); ++q) {
        for (std::int32_t v : r.submeshes[0].faces[q]) {
            if (v < 30) continue;  // source vertices and face points
            const Vec2 uv = r.uvs0[static_cast<std::size_t>(v)];
            // Comparing the two tests with != is an exclusive or: exactly one coordinate may be
            // 0.5, which rules out a face point's (0.5, 0.5).
            const bool half = (uv.x == 0.5f) != (uv.y == 0.5f);
            const bool edge = uv.x == 0 || uv.x == 1 || uv.y == 0 || uv.y == 1;
            EXPECT_TRUE(half && edge) << v << ": " << uv.x << ", " << uv.y;
        }
    }
    // 24 source vertices + 6 face points, then 12 edge points of two vertices each.
    EXPECT_EQ(r.uvs0.size(), 54u);
    EXPECT_EQ(r.uvs0[24], (Vec2{0.5f, 0.5f}));
    // The first edge point: side 0's edge (0,0,0) -> (0,1,0), whose partner is side 4's edge back.
    // One position carries side 0's midpoint uv first, then side 4's.
    EXPECT_EQ((*r.posIndices)[30], 14);
    // Position 14 follows the 8 corners and 6 face points. Both vertices must refer to it,
    // otherwise the surface would split open along the seam.
    EXPECT_EQ((*r.posIndices)[31], 14);
    EXPECT_EQ(r.uvs0[30], (Vec2{0.5f, 0}));
    EXPECT_EQ(r.uvs0[31], (Vec2{0, 0.5f}));
    // (2M + F1 + F2) / 4 with M (0, 0.5, 0) and the face points (0.5, 0.5, 0) and (0, 0.5, 0.5).
    ExpectNear(r.positions[14], Vec3{0.125f, 0.5f, 0.125f});
}

TEST(CatmullClark, ColoursFollowTheTextureCoordinatesRules) {
    MeshX box = testing::SeamedBox(VertexContent::pos | VertexContent::color);
    const MeshX r = CC::Subdivide(box);
    const auto mean = [](std::initializer_list<Vec4> cs) {
        Vec4 sum;
        for (const Vec4& c : cs) sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z, sum.w + c.w};
        const auto n = static_cast<float>(cs.size());
        return Vec4{sum.x / n, sum.y / n, sum.z / n, sum.w / n};
    };
    const auto color = [&](std::int32_t v) { return box.colors[static_cast<std::size_t>(v)]; };
    ASSERT_EQ(r.colors.size(), 54u);
    // Source vertices keep theirs; a face point takes its corners' mean.
    for (std::int32_t v = 0; v < 24; ++v) EXPECT_EQ(r.colors[static_cast<std::size_t>(v)], color(v));
    const auto side = box.submeshes[0].faces[0];
    EXPECT_EQ(r.colors[24], mean({color(side[0]), color(side[1]), color(side[2]), color(side[3])}));
    // Every edge is a seam: the first edge point's two vertices hold each side's own midpoint.
    const Edge first{{0, 0}, 0};
    const auto ends = box.GetEdgeVertexIndices(first), across = box.GetEdgeVertexIndices(box.GetNeighbor(first));
    EXPECT_EQ(r.colors[30], mean({color(ends[0]), color(ends[1])}));
    EXPECT_EQ(r.colors[31], mean({color(across[0]), color(across[1])}));
    EXPECT_NE(r.colors[30], r.colors[31]);
}

TEST(CatmullClark, SolidEdgesBlendColoursWithTheFacePoints) {
    // Two quads sharing one edge whose vertices they share: its edge point is (2M + F1 + F2) / 4.
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    std::vector<Vertex> v;
    for (std::int32_t k = 0; k < 6; ++k) {
        Vertex x = testing::VertexAt(k, p[static_cast<std::size_t>(k)]);
        x.color = {static_cast<float>(k), 0, 1, 1};
        v.push_back(x);
    }
    MeshX m = testing::BuildMesh(VertexContent::pos | VertexContent::color, p, v, {Quads{{0, 1, 2, 3}, {1, 4, 5, 2}}});
    const MeshX r = CC::Subdivide(m);
    // Face points (0+1+2+3)/4 = 1.5 and (1+4+5+2)/4 = 3; the shared edge 1-2 has midpoint 1.5.
    EXPECT_EQ(r.colors[6], (Vec4{1.5f, 0, 1, 1}));
    EXPECT_EQ(r.colors[7], (Vec4{3, 0, 1, 1}));
    bool found = false;
    for (std::size_t k = 8; k < r.colors.size(); ++k) found = found || r.colors[k] == Vec4{(3 + 1.5f + 3) / 4, 0, 1, 1};
    EXPECT_TRUE(found);
}

TEST(CatmullClark, StepsNameTheResult) {
    MeshX cube = testing::SeamedBox();
    cube.name = "Cube";
    // The call without a step count appends a bare "/s"; the one with a count appends the number,
    // once for the whole run and not once per step.
    EXPECT_EQ(CC::Subdivide(cube).name, "Cube/s");
    const MeshX twice = CC::Subdivide(cube, 2);
    EXPECT_EQ(twice.name, "Cube/s2");
    // Each step turns a quad into four: 6, 24, 96.
    EXPECT_EQ(twice.submeshes[0].faces.Count(), 96);
    MeshX untouched = testing::SeamedBox();
    // With zero steps nothing is prepared either: the result equals the source, name included, and
    // the source stays without helpers.
    const MeshX zero = CC::Subdivide(untouched, 0);
    EXPECT_EQ(zero.name, "Box");
    EXPECT_FALSE(untouched.helpersInited());
    testing::ExpectSameMesh(zero, testing::SeamedBox());
}

TEST(CatmullClark, StepHookHearsEachStepBeforeAndAfter) {
    MeshX cube = testing::SeamedBox();
    std::vector<StepProgress> heard;
    const MeshX result = CC::Subdivide(cube, 3, {}, [&](const StepProgress& p) { heard.push_back(p); });
    const std::int64_t facesIn[] = {6, 24, 96};
    ASSERT_EQ(heard.size(), 6u);
    // Calls come in pairs, so i / 2 is the step counted from 0 and an odd i is the call after it.
    // For i = 3 that means step 2, 24 faces in, done.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].step, static_cast<std::int32_t>(i / 2) + 1);
        EXPECT_EQ(heard[i].steps, 3);
        EXPECT_EQ(heard[i].facesIn, facesIn[i / 2]);
        EXPECT_EQ(heard[i].done, i % 2 == 1);
    }
    MeshX again = testing::SeamedBox();
    // Listening must not change the result. A fresh box is used because the first call has already
    // prepared `cube`.
    testing::ExpectSameMesh(result, CC::Subdivide(again, 3));
}

TEST(CatmullClark, FixCornersKeepsOnlySingleCornerPoints) {
    // Two quads side by side: 0-1-4-3 and 1-2-5-4, the lower boundary bent at position 1, which has two
    // face corners.
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    std::vector<Vertex> v;
    for (std::int32_t k = 0; k < 6; ++k) v.push_back(testing::VertexAt(k));
    const MeshX m = testing::BuildMesh(VertexContent::pos, p, v, {Quads{{0, 1, 4, 3}, {1, 2, 5, 4}}});
    // `m` stays as built, and `source` is reset from it before the second call, since Subdivide
    // changes the mesh it is given.
    MeshX source = m;
    const MeshX r = CC::Subdivide(source, Options{BoundaryInterpolation::fixCorners});
    EXPECT_EQ(r.positions[0], p[0]);
    EXPECT_EQ(r.positions[2], p[2]);
    // (P + M1 + M2) / 3 with the midpoints (0.5, 0, 0) and (1.5, 0.25, 0).
    ExpectNear(r.positions[1], Vec3{1, 0.25f / 3, 0});
    source = m;
    const MeshX smooth = CC::Subdivide(source);
    // The option matters only for points with a single face corner. Position 1 lies in both quads,
    // so it moves along the boundary in the same way under either setting, while position 0 now
    // moves too.
    EXPECT_EQ(smooth.positions[1], r.positions[1]);
    EXPECT_NE(smooth.positions[0], p[0]);
}

TEST(CatmullClark, HardEdgesAreMergedBeforeTheFirstStep) {
    MeshX box = testing::SeamedBox(VertexContent::pos | VertexContent::normal);
    // The first twelve vertices point along +x and the others along -x, so vertices that share a
    // position can disagree, which is what makes an edge hard.
    for (std::size_t k = 0; k < box.normals.size(); ++k) box.normals[k] = Vec3{k < 12 ? 1.0f : -1.0f, 0, 0};
    const MeshX r = CC::Subdivide(box);
    // The source itself is changed: its 24 normals become 8, one per position. A caller who still
    // needs the hard edges has to keep a copy.
    EXPECT_TRUE(box.normalPerPosition);
    EXPECT_EQ(box.normals.size(), 8u);
    EXPECT_TRUE(r.normalPerPosition);
    EXPECT_EQ(r.normals.size(), r.positions.size());
}

TEST(CatmullClark, UnusedPositionKeepsItsPlace) {
    MeshX m = testing::UnitSquare();
    m.StartBuilding();
    for (Vec3 q : std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {7, 8, 9}})
        m.AddVertex(testing::VertexAt(0, q), true);
    m.FinishBuilding();
    const MeshX r = CC::Subdivide(m);
    // No face touches (7, 8, 9), so there are no neighbours to average and it must come through as
    // it is. Dropping it would shift the positions after it.
    EXPECT_EQ(r.positions[4], (Vec3{7, 8, 9}));
}

TEST(CatmullClark, KeysPackSubmeshFaceAndEdge) {
    EXPECT_EQ(CC::GetFacePointKey(1, 2), 259u);
    EXPECT_EQ(CC::GetEdgePointKey(1, 2, 3), 1038u);
    EXPECT_EQ(CC::GetFacePointKey(Face{1, 2}), 259u);
    EXPECT_EQ(CC::GetEdgePointKey(Edge{{1, 2}, 3}), 1038u);
    EXPECT_EQ(CC::GetEdgePointKey(0, 5, 200), 2960u);  // a wide face's edge index fills the submesh bits
    // Past 32 bits a key keeps its high bits rather than wrapping onto a low face's key.
    EXPECT_EQ(CC::GetFacePointKey(3, 1 << 25), (std::uint64_t{1} << 32) + 7u);
    EXPECT_EQ(CC::GetEdgePointKey(3, 1 << 23, 2), (std::uint64_t{1} << 32) + 28u);
    EXPECT_EQ(CC::keyMaxSubmeshFaces, 8388608);
    EXPECT_EQ(static_cast<int>(CC::maskVertex), 252);
    EXPECT_EQ(static_cast<int>(CC::maskPosition), 3);
}

// Every face point and edge point of `m` gets its own key under `KeyLayout::For`.
void ExpectDistinctKeys(const MeshX& m) {
    const CC::KeyLayout keys = CC::KeyLayout::For(m);
    std::set<CC::PointKey> seen;
    std::size_t points = 0;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(m.submeshes.size()); ++s)
        for (std::int32_t f = 0; f < m.submeshes[s].faces.Count(); ++f) {
            seen.insert(keys.FacePoint(s, f));
            for (std::int32_t e = 0; e < m.submeshes[s].faces.Length(f); ++e) seen.insert(keys.EdgePoint(s, f, e));
            points += 1 + static_cast<std::size_t>(m.submeshes[s].faces.Length(f));
        }
    EXPECT_EQ(seen.size(), points);
}

TEST(CatmullClark, KeyLayoutWidensOnlyBeyondTheNarrowBounds) {
    struct Case {
        const char* label;
        std::int32_t submeshes, faceLength, submeshBits, edgeBits;
    };
    const Case cases[] = {
        {"one quad", 1, 4, 6, 2},           {"one submesh of 256-gons", 1, 256, 6, 2},
        {"one 257-gon", 1, 257, 6, 3},      {"64 submeshes of quads", 64, 4, 6, 2},
        {"65 submeshes", 65, 4, 7, 2},      {"two submeshes with a pentagon", 2, 5, 6, 3},
        {"three of 300 corners", 3, 300, 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MeshX m = testing::UnitSquare();
        std::vector<std::int32_t> ring(static_cast<std::size_t>(c.faceLength));
        for (std::size_t k = 0; k < ring.size(); ++k) ring[k] = static_cast<std::int32_t>(k % 4);
        m.submeshes.assign(static_cast<std::size_t>(c.submeshes), Submesh{});
        for (Submesh& s : m.submeshes) {
            s.faces.Add(ring);
            s.faces.Add(ring);
        }
        const CC::KeyLayout keys = CC::KeyLayout::For(m);
        EXPECT_EQ(keys.submeshBits, c.submeshBits);
        EXPECT_EQ(keys.edgeBits, c.edgeBits);
        ExpectDistinctKeys(m);
    }
}

TEST(CatmullClark, FaceKeysPastTheNarrowFaceBoundStayApart) {
    // In 32 bits the edge keys of face 8388608 wrapped onto those of face 0.
    const CC::KeyLayout narrow;
    const std::int32_t past = CC::keyMaxSubmeshFaces;
    EXPECT_NE(narrow.EdgePoint(0, past, 1), narrow.EdgePoint(0, 0, 1));
    EXPECT_EQ(narrow.EdgePoint(0, past, 1) & 0xffffffffu, narrow.EdgePoint(0, 0, 1));
    EXPECT_NE(narrow.FacePoint(0, 4 * past), narrow.FacePoint(0, 0));
    EXPECT_EQ(narrow.Bits(past), 32);
    EXPECT_EQ(narrow.Bits(std::int64_t{past} + 1), 33);
}

TEST(CatmullClark, MeshesPastTheNarrowKeysSubdivide) {
    MeshX many = testing::UnitSquare();
    many.submeshes.resize(65);
    EXPECT_NO_THROW(CC::CheckForVertexKeys(many));
    EXPECT_EQ(CC::Subdivide(many).faceCount(), 4);

    MeshX pentagons = testing::UnitSquare();
    pentagons.submeshes = {Submesh{Quads{{0, 1, 2, 3, 0}}}, Submesh{Quads{{0, 1, 2}}}};
    EXPECT_NO_THROW(CC::CheckForVertexKeys(pentagons));

    MeshX huge = testing::UnitSquare();
    std::vector<std::int32_t> ring(257, 0);
    huge.submeshes[0].faces.Add(ring);
    EXPECT_NO_THROW(CC::CheckForVertexKeys(huge));

    MeshX crowded = testing::UnitSquare();
    crowded.submeshes[0].faces = RaggedArray<std::int32_t>::FromParts(
        std::vector<std::int32_t>(static_cast<std::size_t>(CC::keyMaxSubmeshFaces) + 2, 0), {});
    EXPECT_NO_THROW(CC::CheckForVertexKeys(crowded));
}

TEST(CatmullClark, OutputTheCallerKeepsEqualsTheReturnedOne) {
    // One output mesh through the whole catalogue: whatever it held before must not show.
    MeshX out;
    for (std::int32_t steps = 1; steps <= 3; ++steps)
        for (auto& [label, mesh] : testing::Catalogue()) {
            SCOPED_TRACE(label + ", steps " + std::to_string(steps));
            MeshX a = mesh, b = mesh;
            const MeshX expected = CC::Subdivide(a, steps);
            CC::Subdivide(b, steps, {}, out);
            testing::ExpectSameMesh(out, expected);
            EXPECT_FALSE(out.helpersInited());
            out.InitHelpers();
            testing::ExpectValidMesh(out);
        }
}

TEST(CatmullClark, ARepeatedCallWritesIntoTheSameArrays) {
    const MeshX torus = testing::SeamedTorus(40, 30);
    for (std::int32_t steps : {1, 3}) {
        SCOPED_TRACE(steps);
        MeshX source = torus, out;
        CC::Subdivide(source, steps, {}, out);
        const Vec3* positions = out.positions.data();
        const Vec2* uvs = out.uvs0.data();
        const std::int32_t* faces = out.submeshes[1].faces.Items().data();
        const std::int32_t* pis = out.posIndices->data();
        MeshX again = torus;
        CC::Subdivide(again, steps, {}, out);
        EXPECT_EQ(out.positions.data(), positions);
        EXPECT_EQ(out.uvs0.data(), uvs);
        EXPECT_EQ(out.submeshes[1].faces.Items().data(), faces);
        EXPECT_EQ(out.posIndices->data(), pis);
    }
    MeshX square = testing::UnitSquare();
    EXPECT_THROW(CC::Subdivide(square, 1, {}, square), InvalidOperation);
}

TEST(CatmullClark, CatalogueResultsAreValid) {
    for (auto& [label, mesh] : testing::Catalogue()) {
        SCOPED_TRACE(label);
        MeshX m = mesh;
        MeshX once = CC::Subdivide(m);
        // A face with n corners gives n quads, so the quads must equal the corners of the source:
        // a triangle and a square would give 3 + 4 = 7.
        std::int32_t corners = 0, quads = 0;
        for (const Submesh& s : m.submeshes) corners += s.faces.ItemCount();
        for (const Submesh& s : once.submeshes) {
            quads += s.faces.Count();
            for (std::int32_t f = 0; f < s.faces.Count(); ++f) EXPECT_EQ(s.faces.Length(f), 4);
        }
        EXPECT_EQ(quads, corners);
        MeshX twice = CC::Subdivide(once);
        // Subdivide returns its result without helpers, so they are built before the mesh is
        // checked.
        twice.InitHelpers();
        testing::ExpectValidMesh(twice);
    }
}

// Working arrays are kept per thread from one call to the next; nothing a larger mesh left in them may
// show in a later result. A new thread starts without any.
TEST(CatmullClark, ResultsDoNotDependOnEarlierCalls) {
    for (const testing::CatalogueMesh& entry : testing::Catalogue()) {
        SCOPED_TRACE(entry.label);
        MeshX fresh;
        // `fresh` is written by the new thread through a reference, so the join has to come before
        // it is read. Made without leftover arrays, it is the reference for the comparison below.
        std::thread([&] {
            MeshX source = entry.mesh;
            fresh = CC::Subdivide(source, 2);
        }).join();
        // Four steps take the box from 6 to 1536 quads, enough to leave large arrays behind on
        // this thread before the entry is subdivided again.
        MeshX larger = testing::SeamedBox(VertexContent::full);
        CC::Subdivide(larger, 4);
        MeshX source = entry.mesh;
        testing::ExpectSameMesh(CC::Subdivide(source, 2), fresh);
    }
}

}  // namespace
}  // namespace meshx

// Semi-sharp creases against values worked out by hand on a unit cube of shared vertices.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"
#include "meshx/SubdivisionPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meshx {
namespace {

using CC = CatmullClark;

// Corner k at (k & 1, k >> 1 & 1, k >> 2 & 1); one vertex per corner, so every edge is solid.
MeshX SolidCube() {
    std::vector<Vec3> p;
    std::vector<Vertex> v;
    for (std::int32_t k = 0; k < 8; ++k) {
        p.push_back({static_cast<float>(k & 1), static_cast<float>((k >> 1) & 1), static_cast<float>((k >> 2) & 1)});
        v.push_back(testing::VertexAt(k, p.back()));
    }
    const RaggedArray<std::int32_t> faces{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return testing::BuildMesh(VertexContent::pos, p, v, {faces}, "cube");
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

// Result positions of the corner (0,0,0) and of the edge points of its edges to (1,0,0), (0,1,0)
// and (0,0,1): the second corner of child 0 of the faces y=0, z=0 and x=0.
struct AtOrigin {
    Vec3 corner, x, y, z;
};
AtOrigin PointsAtOrigin(MeshX cube) {
    const MeshX r = CC::Subdivide(cube);
    auto edgePoint = [&](std::int32_t face) {
        const std::int32_t v = r.submeshes[0].faces[4 * face][1];
        return r.positions[static_cast<std::size_t>((*r.posIndices)[static_cast<std::size_t>(v)])];
    };
    return {r.positions[0], edgePoint(2), edgePoint(0), edgePoint(4)};
}

constexpr float kSmoothCorner = 2.0f / 9;          // (F + 2R) / 3 at a corner of three faces
constexpr Vec3 kSmoothEdgeX{0.5f, 0.125f, 0.125f};  // (2M + F1 + F2) / 4 on the edge to (1,0,0)

TEST(Crease, WithoutCreasesTheCubeIsSmooth) {
    const AtOrigin o = PointsAtOrigin(SolidCube());
    ExpectNear(o.corner, {kSmoothCorner, kSmoothCorner, kSmoothCorner});
    ExpectNear(o.x, kSmoothEdgeX);
}

TEST(Crease, OneSharpEdgeGivesItsMidpointAndLeavesItsEndsSmooth) {
    MeshX cube = SolidCube();
    cube.creases = {{1, 0, 10.0f}};
    const AtOrigin o = PointsAtOrigin(cube);
    ExpectNear(o.x, {0.5f, 0, 0});
    // One sharp edge at a point is a dart: the smooth rule.
    ExpectNear(o.corner, {kSmoothCorner, kSmoothCorner, kSmoothCorner});
    ExpectNear(o.y, {0.125f, 0.5f, 0.125f});
}

TEST(Crease, TwoSharpEdgesMoveTheirPointAlongThem) {
    MeshX cube = SolidCube();
    cube.creases = {{0, 1, 10.0f}, {0, 2, 10.0f}};
    // (P + M1 + M2) / 3, today's boundary rule.
    ExpectNear(PointsAtOrigin(cube).corner, {1.0f / 6, 1.0f / 6, 0});
}

TEST(Crease, ThreeSharpEdgesOrASharpCornerKeepThePoint) {
    MeshX cube = SolidCube();
    cube.creases = {{0, 1, 10.0f}, {0, 2, 10.0f}, {0, 4, 10.0f}};
    ExpectNear(PointsAtOrigin(cube).corner, {0, 0, 0});
    MeshX cornered = SolidCube();
    cornered.sharpCorners = {{0, 10.0f}};
    const AtOrigin o = PointsAtOrigin(cornered);
    ExpectNear(o.corner, {0, 0, 0});
    ExpectNear(o.x, kSmoothEdgeX);  // its edges stay smooth
}

TEST(Crease, FractionalSharpnessBlendsTheRules) {
    MeshX edge = SolidCube();
    edge.creases = {{0, 1, 0.5f}};
    // Halfway between the smooth edge point and the midpoint.
    ExpectNear(PointsAtOrigin(edge).x, {0.5f, 0.0625f, 0.0625f});

    MeshX crease = SolidCube();
    crease.creases = {{0, 1, 0.5f}, {0, 2, 0.5f}};
    // A crease now and smooth after the step: half the crease rule, half the smooth one.
    ExpectNear(PointsAtOrigin(crease).corner, {0.5f / 6 + 0.5f * kSmoothCorner, 0.5f / 6 + 0.5f * kSmoothCorner,
                                               0.5f * kSmoothCorner});

    MeshX corner = SolidCube();
    corner.sharpCorners = {{0, 0.25f}};
    const float c = 0.75f * kSmoothCorner;
    ExpectNear(PointsAtOrigin(corner).corner, {c, c, c});
}

TEST(Crease, SharpnessDropsByOneEachStep) {
    MeshX cube = SolidCube();
    cube.creases = {{0, 1, 1.5f}, {2, 3, 10.0f}, {4, 5, 1.0f}};
    cube.sharpCorners = {{7, 2.0f}, {6, 0.5f}};
    MeshX source = cube;
    const MeshX r = CC::Subdivide(source);
    // The crease of 1.5 and the fully sharp one go on in both halves; the one of 1 and the corner of
    // 0.5 are spent.
    ASSERT_EQ(r.creases.size(), 4u);
    std::int32_t halves = 0, full = 0;
    for (const Crease& c : r.creases) {
        halves += c.sharpness == 0.5f && (c.a == 0 || c.b == 1);
        full += c.sharpness == 10.0f && (c.a == 2 || c.b == 3);
    }
    EXPECT_EQ(halves, 2);
    EXPECT_EQ(full, 2);
    EXPECT_EQ(r.sharpCorners, (std::vector<SharpCorner>{{7, 1.0f}}));
    // Two steps of the 1.5 crease equal one step of the 0.5 crease on the once-subdivided mesh.
    MeshX again = r, twice = cube;
    testing::ExpectSameMesh(CC::Subdivide(twice, 2), [&] {
        MeshX once = CC::Subdivide(again);
        once.name = "cube/s2";
        return once;
    }());
}

TEST(Crease, SharpnessZeroGivesTheSmoothResultBitForBit) {
    for (auto& [label, mesh] : testing::Catalogue()) {
        SCOPED_TRACE(label);
        MeshX plain = mesh, creased = mesh;
        for (std::int32_t p = 0; p + 1 < static_cast<std::int32_t>(mesh.positions.size()); ++p)
            creased.creases.push_back({p, p + 1, 0.0f});
        creased.sharpCorners = {{0, 0.0f}};
        testing::ExpectSameMesh(CC::Subdivide(creased, 2), CC::Subdivide(plain, 2));
    }
}

TEST(Crease, APlanEvaluatesCreasesAsTheFullCall) {
    MeshX cube = SolidCube();
    cube.creases = {{0, 1, 2.5f}, {0, 2, 0.75f}, {1, 3, 10.0f}};
    cube.sharpCorners = {{7, 1.5f}};
    for (std::int32_t steps = 1; steps <= 3; ++steps) {
        SCOPED_TRACE(steps);
        SubdivisionPlan plan(cube, steps, {});
        MeshX out, source = cube;
        plan.Evaluate(cube, out);
        testing::ExpectSameMesh(out, CC::Subdivide(source, steps));
    }
}

TEST(Crease, AnAngleMarksTheEdgesWhoseFacesMeetMoreSharply) {
    MeshX cube = SolidCube();
    EXPECT_EQ(cube.MarkCreasesOverAngle(100.0f), 0);
    EXPECT_EQ(cube.MarkCreasesOverAngle(89.0f), 12);
    for (const Crease& c : cube.creases) EXPECT_EQ(c.sharpness, 10.0f);
    // Every corner of the cube then meets three sharp edges and stays.
    const MeshX r = CC::Subdivide(cube);
    for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(r.positions[p], cube.positions[p]);
    // A flat grid has no edge over any angle.
    MeshX grid = testing::Catalogue()[4].mesh;
    ASSERT_EQ(testing::Catalogue()[4].label, "open grid");
    EXPECT_EQ(grid.MarkCreasesOverAngle(60.0f), 0);
}

TEST(Crease, APositionOutOfRangeIsRefused) {
    MeshX cube = SolidCube();
    cube.creases = {{0, 8, 1.0f}};
    EXPECT_THROW(CC::Subdivide(cube), IndexOutOfRange);
    MeshX cornered = SolidCube();
    cornered.sharpCorners = {{-1, 1.0f}};
    EXPECT_THROW(CC::Subdivide(cornered), IndexOutOfRange);
}

}  // namespace
}  // namespace meshx

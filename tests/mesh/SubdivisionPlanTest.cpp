// A plan's evaluation against the full call, which it must match bit for bit.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"

#include "meshx/CatmullClark.h"
#include "meshx/SubdivisionPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace meshx {
namespace {

using CC = CatmullClark;

constexpr BoundaryInterpolation kBoundaryOptions[] = {BoundaryInterpolation::normal, BoundaryInterpolation::fixCorners,
                                                      BoundaryInterpolation::fixBoundaries};

// New values on the same faces: every attribute moved by an amount that varies with the index.
MeshX Moved(MeshX m, float t) {
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const float k = static_cast<float>(i % 7);
        m.positions[i] = {m.positions[i].x * (1 + t) + k * t, m.positions[i].y - t, m.positions[i].z + std::sin(k + t)};
    }
    for (Vec3& n : m.normals) n = {n.y + t, n.z, n.x - t};
    for (Vec3& n : m.tangents) n = {n.z, n.x + t, n.y};
    for (auto* uvs : {&m.uvs0, &m.uvs1, &m.uvs2, &m.uvs3})
        for (Vec2& uv : *uvs) uv = {uv.y + t, uv.x * t};
    for (Vec4& c : m.colors) c = {c.w, c.x * t, c.y + t, c.z};
    return m;
}

// The full call on a copy of `base`.
MeshX FullCall(const MeshX& base, std::int32_t steps, Options options) {
    MeshX source = base;
    return CC::Subdivide(source, steps, options);
}

TEST(SubdivisionPlan, EvaluateEqualsTheFullCallOverTheCatalogue) {
    for (auto& [label, mesh] : testing::Catalogue()) {
        for (BoundaryInterpolation b : kBoundaryOptions) {
            for (std::int32_t steps = 0; steps <= 3; ++steps) {
                SCOPED_TRACE(label + ", boundary " + std::to_string(static_cast<int>(b)) + ", steps " +
                             std::to_string(steps));
                const Options options{b};
                SubdivisionPlan plan(mesh, steps, options);
                MeshX out;
                plan.Evaluate(mesh, out);
                testing::ExpectSameMesh(out, FullCall(mesh, steps, options));
                // Again with new values into the same arrays.
                const MeshX moved = Moved(mesh, 0.375f);
                plan.Evaluate(moved, out);
                testing::ExpectSameMesh(out, FullCall(moved, steps, options));
            }
        }
    }
}

TEST(SubdivisionPlan, ThreadsGiveTheSameBitsAndReuseTheCallersArrays) {
    // The second size splits its levels over the threads at positions that are no multiple of 64.
    for (const auto& [nx, ny] : {std::pair{160, 112}, std::pair{157, 101}}) {
        for (std::int32_t steps = 1; steps <= 2; ++steps) {
            const MeshX torus = testing::SeamedTorus(nx, ny);
            const MeshX expected = FullCall(torus, steps, {});
            const MeshX moved = Moved(torus, -0.25f);
            const MeshX expectedMoved = FullCall(moved, steps, {});
            for (std::int32_t threads : {1, 8}) {
                SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + ", " + std::to_string(steps) + " steps, " +
                             std::to_string(threads) + " threads");
                Options options;
                options.threads = threads;
                SubdivisionPlan plan(torus, steps, options);
                MeshX out;
                plan.Evaluate(torus, out);
                testing::ExpectSameMesh(out, expected);
                const Vec3* positions = out.positions.data();
                const Vec2* uvs = out.uvs0.data();
                plan.Evaluate(moved, out);
                testing::ExpectSameMesh(out, expectedMoved);
                EXPECT_EQ(out.positions.data(), positions);
                EXPECT_EQ(out.uvs0.data(), uvs);
            }
        }
    }
}

TEST(SubdivisionPlan, TopologyIsTheFullCallsAndTheCallersMeshIsLeftAlone) {
    MeshX mesh = testing::Catalogue()[0].mesh;  // per-vertex normals, no helpers
    const MeshX before = mesh;
    const SubdivisionPlan plan(mesh, 2, {});
    testing::ExpectSameMesh(mesh, before);
    EXPECT_FALSE(mesh.helpersInited());
    const MeshX full = FullCall(mesh, 2, {});
    EXPECT_EQ(plan.Topology().name, full.name);
    EXPECT_EQ(*plan.Topology().posIndices, *full.posIndices);
    EXPECT_EQ(plan.Topology().submeshes, full.submeshes);
    EXPECT_TRUE(plan.Topology().positions.empty());
}

TEST(SubdivisionPlan, AMaskLeavesTheOtherAttributesAsTheyWere) {
    const MeshX box = testing::SeamedBox(VertexContent::full);
    SubdivisionPlan plan(box, 2, {});
    MeshX out;
    plan.Evaluate(box, out);
    const MeshX moved = Moved(box, 0.5f);
    plan.Evaluate(moved, out, VertexContent::pos);
    const MeshX expected = FullCall(box, 2, {}), expectedMoved = FullCall(moved, 2, {});
    EXPECT_EQ(out.positions, expectedMoved.positions);
    EXPECT_EQ(out.normals, expected.normals);
    EXPECT_EQ(out.uvs0, expected.uvs0);
    EXPECT_EQ(out.colors, expected.colors);
}

TEST(SubdivisionPlan, ABaseOfOtherCountsIsRefused) {
    const MeshX box = testing::SeamedBox(VertexContent::pos | VertexContent::uv0);
    SubdivisionPlan plan(box, 1, {});
    MeshX out;
    EXPECT_THROW(plan.Evaluate(testing::UnitSquare(VertexContent::pos | VertexContent::uv0), out), InvalidOperation);
    EXPECT_THROW(plan.Evaluate(testing::SeamedBox(VertexContent::pos), out), InvalidOperation);
}

}  // namespace
}  // namespace meshx

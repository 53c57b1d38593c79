/*
 * Checks how a set of vectors or vertices is reduced to one weighted mean. Plain vectors,
 * positions and texture coordinates are divided by the sum of the weights, while normals and
 * tangents come out at unit length or as zero. Which attributes of an averaged vertex are filled
 * depends on both the mesh's content flags and the mask passed in.
 */
#include "MeshCatalogue.h"

#include "meshx/MeshX.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meshx {
namespace {

TEST(Average, VectorsTakeTheWeightedMean) {
    const Vec3 one[] = {{1, 2, 3}};
    const float two[] = {2.0f};
    EXPECT_EQ(MeshX::AverageVectors(one, two), (Vec3{1, 2, 3}));
    const Vec3 ps[] = {{0, 0, 0}, {4, 8, -4}};
    const float weights[] = {3.0f, 1.0f, 99.0f};  // longer than needed: read as far as needed
    // The weights used sum to 4, so x is (3 * 0 + 1 * 4) / 4 = 1. Had the spare 99 entered the
    // sum, the result would be close to zero.
    EXPECT_EQ(MeshX::AverageVectors(ps, weights), (Vec3{1, 2, -1}));
    EXPECT_EQ(MeshX::AverageVectors(ps), (Vec3{2, 4, -2}));
    const float shortWeights[] = {1.0f};
    EXPECT_THROW(MeshX::AverageVectors(ps, shortWeights), IndexOutOfRange);
    // With nothing to average the result is NaN, not an exception, so callers must rule out empty
    // input themselves.
    EXPECT_TRUE(std::isnan(MeshX::AverageVectors(std::span<const Vec3>{}).x));
}

TEST(Average, VerticesMeanPositionsAndNormaliseDirections) {
    MeshX m;
    m.content = VertexContent::pos | VertexContent::normal | VertexContent::tangent | VertexContent::uv0;
    Vertex vs[] = {testing::VertexAt(0, {0, 0, 0}, {0, 0, 2}), testing::VertexAt(0, {2, 4, 6}, {0, 0, 2})};
    vs[0].tangent = {3, 0, 0};
    vs[1].tangent = {0, 4, 0};
    vs[0].uv0 = {0, 1};
    vs[1].uv0 = {1, 0};
    vs[0].uv1 = vs[1].uv1 = {5, 5};
    const Vertex a = m.Average(vs, VertexContent::full);
    EXPECT_EQ(a.posIndex, -1);
    EXPECT_EQ(a.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(a.normal, (Vec3{0, 0, 1}));
    // The mean (1.5, 2, 0) has length 2.5, which gives (0.6, 0.8, 0). Normalising each tangent
    // before adding would give equal x and y instead.
    EXPECT_EQ(a.tangent, (Vec3{0.6f, 0.8f, 0}));
    EXPECT_EQ(a.uv0, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(a.uv1, Vec2{});  // not in the mesh's content, whatever the mask

    const Vertex masked = m.Average(vs, VertexContent::uv0);
    EXPECT_EQ(masked.position, Vec3{});
    EXPECT_EQ(masked.normal, Vec3{});
    EXPECT_EQ(masked.uv0, (Vec2{0.5f, 0.5f}));

    const float weights[] = {3.0f, 1.0f};
    EXPECT_EQ(m.Average(vs, VertexContent::pos, weights).position, (Vec3{0.5f, 1, 1.5f}));
    const float cancel[] = {1.0f, -1.0f};
    // The weights sum to 0 while the weighted y is 0 - 4 = -4, so the division gives an infinity.
    EXPECT_TRUE(std::isinf(m.Average(vs, VertexContent::pos, cancel).position.y));
}

TEST(Average, EmptyInputGivesNaNPointsAndZeroDirections) {
    MeshX m;
    m.content = VertexContent::full;
    const Vertex a = m.Average(std::span<const Vertex>{}, VertexContent::full);
    EXPECT_TRUE(std::isnan(a.position.x));
    EXPECT_TRUE(std::isnan(a.uv2.y));
    EXPECT_EQ(a.normal, Vec3{});
    EXPECT_EQ(a.tangent, Vec3{});
}

TEST(Average, ShortDirectionsBecomeZero) {
    MeshX m;
    m.content = VertexContent::normal;
    // The mean has length 0.0000045, too short to count as a direction, so it becomes zero and not
    // (1, 0, 0).
    const Vertex tiny[] = {testing::VertexAt(0, {}, {0.000005f, 0, 0}), testing::VertexAt(0, {}, {0.000004f, 0, 0})};
    EXPECT_EQ(m.Average(tiny, VertexContent::full).normal, Vec3{});
    // A NaN component makes the length NaN as well; the result must still be zero, so that the NaN
    // does not spread.
    const Vertex nan[] = {testing::VertexAt(0, {}, {std::nanf(""), 1, 0})};
    EXPECT_EQ(m.Average(nan, VertexContent::full).normal, Vec3{});
}

}  // namespace
}  // namespace meshx

#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct ShapeCase {
    const char* name;
    std::function<TriangleMesh()> make;
    size_t vertices, triangles;
    bool closed;
};

const ShapeCase kShapes[] = {
    {"Cube", [] { return Primitives::Cube(); }, 24, 12, true},
    {"Quad", [] { return Primitives::Quad(); }, 4, 2, false},
    // 17 rings of 25 (the seam doubled); 2 per cell less the collapsed ones at each pole.
    {"Sphere", [] { return Primitives::Sphere(24, 16); }, 425, 720, true},
    // Side 2 x 25, each cap a centre and 24; 48 side triangles and 24 per cap.
    {"Cylinder", [] { return Primitives::Cylinder(24); }, 100, 96, true},
    {"RoundedCube", [] { return Primitives::RoundedCube(0.1f, 6); }, 294, 432, true},
};

Vec3 Corner(const TriangleMesh& mesh, size_t t, int k) {
    return mesh.vertices[static_cast<size_t>(mesh.submeshes[0][3 * t + static_cast<size_t>(k)])];
}

TEST(Primitives, CountsAndPerVertexData) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = c.make();
        EXPECT_EQ(mesh.name, c.name);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        ASSERT_EQ(mesh.subMeshCount(), 1);
        EXPECT_EQ(mesh.submeshes[0].size(), 3 * c.triangles);
        EXPECT_TRUE(mesh.HasPerVertex(mesh.normals));
        EXPECT_TRUE(mesh.HasPerVertex(mesh.uv[0]));
        for (int32_t i : mesh.submeshes[0]) ASSERT_TRUE(i >= 0 && i < mesh.vertexCount());
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            EXPECT_NEAR(mesh.normals[v].Length(), 1.0f, 1e-5f);
            const Vec2 uv = mesh.uv[0][v];
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
    }
}

TEST(Primitives, FitTheUnitCubeAndReachItsFaces) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = c.make();
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (Vec3 p : mesh.vertices) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        EXPECT_NEAR(lo.x, -0.5f, 1e-5f);
        EXPECT_NEAR(hi.x, 0.5f, 1e-5f);
        EXPECT_NEAR(lo.y, -0.5f, 1e-5f);
        EXPECT_NEAR(hi.y, 0.5f, 1e-5f);
        const float depth = c.closed ? 0.5f : 0.0f;
        EXPECT_NEAR(lo.z, -depth, 1e-5f);
        EXPECT_NEAR(hi.z, depth, 1e-5f);
    }
}

// Cross(b - a, c - a) points out of the surface and the same way as the normals at the corners.
TEST(Primitives, TrianglesFaceOutwardsAlongTheirNormals) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = c.make();
        for (size_t t = 0; t < mesh.submeshes[0].size() / 3; ++t) {
            const Vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), cc = Corner(mesh, t, 2);
            const Vec3 cross = Vec3::Cross(b - a, cc - a);
            ASSERT_GT(cross.Length(), 1e-6f) << "triangle " << t << " has no area";
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = mesh.normals[static_cast<size_t>(mesh.submeshes[0][3 * t + static_cast<size_t>(k)])];
                ASSERT_GT(Vec3::Dot(cross, n), 0.0f) << "triangle " << t;
            }
            if (c.closed) {
                ASSERT_GT(Vec3::Dot(cross, (a + b + cc) / 3.0f), 0.0f) << "triangle " << t;
            }
        }
        if (!c.closed) {
            EXPECT_EQ(mesh.normals[0], (Vec3{0, 0, -1}));
        }
    }
}

// Closed and consistently wound: every edge, taken by the positions at its ends, is walked once each way.
TEST(Primitives, ClosedShapesAreWatertight) {
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(Vec3{}));
    for (const ShapeCase& c : kShapes) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = c.make();
        std::map<std::pair<Key, Key>, int> directed;
        for (size_t t = 0; t < mesh.submeshes[0].size() / 3; ++t)
            for (int k = 0; k < 3; ++k) ++directed[{key(Corner(mesh, t, k)), key(Corner(mesh, t, (k + 1) % 3))}];
        for (const auto& [edge, count] : directed) {
            ASSERT_EQ(count, 1);
            auto back = directed.find({edge.second, edge.first});
            ASSERT_TRUE(back != directed.end());
        }
    }
}

TEST(Primitives, RoundedCubeKeepsItsRadiusFromTheInnerBox) {
    const TriangleMesh mesh = Primitives::RoundedCube(0.1f, 4);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 p = mesh.vertices[v];
        const Vec3 core{std::clamp(p.x, -0.4f, 0.4f), std::clamp(p.y, -0.4f, 0.4f), std::clamp(p.z, -0.4f, 0.4f)};
        EXPECT_NEAR((p - core).Length(), 0.1f, 1e-5f);
        EXPECT_NEAR(Vec3::Dot((p - core).Normalized(), mesh.normals[v]), 1.0f, 1e-5f);
    }
    // The corner of a face grid is pulled onto the sphere around the inner box's corner.
    const float corner = 0.4f + 0.1f / std::sqrt(3.0f);
    EXPECT_NEAR(mesh.vertices[0].x, corner, 1e-5f);
    EXPECT_NEAR(std::abs(mesh.vertices[0].y), corner, 1e-5f);
    EXPECT_NEAR(std::abs(mesh.vertices[0].z), corner, 1e-5f);
}

TEST(Primitives, CubeFacesAreFlat) {
    const TriangleMesh mesh = Primitives::Cube();
    // The first face is +x: four corners on x = 0.5, all with the face's normal.
    for (size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(mesh.vertices[v].x, 0.5f);
        EXPECT_EQ(mesh.normals[v], (Vec3{1, 0, 0}));
    }
}

TEST(Primitives, SharedShapesAreBuiltOnce) {
    EXPECT_EQ(Primitives::Get(PrimitiveType::Cube), Primitives::Get(PrimitiveType::Cube));
    EXPECT_EQ(Primitives::Get(PrimitiveType::Sphere)->name, "Sphere");
    EXPECT_EQ(Primitives::Get(PrimitiveType::RoundedCube)->vertexCount(), 294);
}

// Closed profiles: a capsule-like solid, and a cup whose wall has a thickness (outside up, rim, inside down).
struct LatheCase {
    const char* name;
    std::vector<Vec2> profile;
    size_t rings;  // profile points that are not poles
};

const LatheCase kLathes[] = {
    {"Puck", {{0, 0}, {0.4f, 0}, {0.5f, 0.1f}, {0.5f, 0.9f}, {0.4f, 1}, {0, 1}}, 4},
    {"Cup", {{0, -0.9f}, {0.5f, -0.9f}, {0.7f, 0.4f}, {0.6f, 0.45f}, {0.5f, -0.7f}, {0, -0.7f}}, 4},
};

TEST(Primitives, LatheIsOneClosedSurfaceOfQuadPairsFacingOutwards) {
    for (const LatheCase& c : kLathes) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = Primitives::Lathe(c.name, c.profile, 8);
        EXPECT_EQ(mesh.name, c.name);
        // One vertex per position: 8 per ring and one per pole, so subdivision sees one surface.
        ASSERT_EQ(mesh.vertices.size(), c.rings * 8 + 2);
        const auto& tris = mesh.submeshes[0];
        // Between rings two triangles per step; each pole four quads of two steps.
        ASSERT_EQ(tris.size(), 3 * ((c.rings - 1) * 16 + 2 * 8));
        EXPECT_TRUE(mesh.HasPerVertex(mesh.normals));
        std::map<std::pair<int32_t, int32_t>, int> directed;
        for (size_t t = 0; t < tris.size() / 3; ++t) {
            const Vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), cc = Corner(mesh, t, 2);
            const Vec3 cross = Vec3::Cross(b - a, cc - a);
            ASSERT_GT(cross.Length(), 1e-6f) << "triangle " << t;
            for (int k = 0; k < 3; ++k) {
                const auto v = static_cast<size_t>(tris[3 * t + static_cast<size_t>(k)]);
                ASSERT_NEAR(mesh.normals[v].Length(), 1.0f, 1e-5f);
                ASSERT_GT(Vec3::Dot(cross, mesh.normals[v]), 0.0f) << "triangle " << t;
                ++directed[{tris[3 * t + static_cast<size_t>(k)], tris[3 * t + static_cast<size_t>((k + 1) % 3)]}];
            }
        }
        for (const auto& [edge, count] : directed) {
            ASSERT_EQ(count, 1);
            ASSERT_EQ(directed.count({edge.second, edge.first}), 1u);
        }
        // Triangles 2k and 2k + 1 share an edge walked both ways: together they are one quad.
        for (size_t t = 0; t + 1 < tris.size() / 3; t += 2) {
            int shared = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    shared += tris[3 * t + i] == tris[3 * (t + 1) + (j + 1) % 3] &&
                              tris[3 * t + (i + 1) % 3] == tris[3 * (t + 1) + j];
            ASSERT_EQ(shared, 1) << "triangles " << t << " and " << t + 1;
        }
    }
}

}  // namespace
}  // namespace engine

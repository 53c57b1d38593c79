/*
 * Builds triangle meshes in code: flat and rounded boxes, a sphere, a capped cylinder, a quad and
 * a surface of revolution. Each builder pushes its vertices in a fixed order and works out
 * triangle indices from that order, so a change to a vertex loop must be matched in the index
 * arithmetic that follows it. Get keeps one shared, immutable copy of each named shape, while the
 * other public functions return a fresh mesh that belongs to the caller.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

int32_t Index(size_t i) { return static_cast<int32_t>(i); }

// Grows positions, normals and channel 0 together. TriangleMesh counts an array of another length
// as missing, so a vertex pushed without its normal or uv would drop that attribute for the whole
// mesh.
void AddVertex(TriangleMesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv[0].push_back(uv);
}

// Needs submesh 0 to exist already. The indices are absolute within the mesh, not relative to a
// face or ring.
void AddTriangle(TriangleMesh& mesh, int32_t a, int32_t b, int32_t c) {
    mesh.submeshes[0].insert(mesh.submeshes[0].end(), {a, b, c});
}

TriangleMesh Empty(const char* name) {
    TriangleMesh mesh;
    mesh.name = name;
    mesh.submeshes.resize(1);
    return mesh;
}

// A cube of `segments` by `segments` cells per face whose points are pulled onto a box with edges
// rounded by `radius`: the point moves to the nearest point of the inner box, then `radius` out along
// the direction it came from. A radius of 0 leaves the flat cube with one normal per face.
TriangleMesh Box(const char* name, float radius, int segments) {
    assert(segments >= 1 && radius >= 0 && radius <= 0.5f);
    TriangleMesh mesh = Empty(name);
    // Half the side of the inner box: a radius of 0.1 leaves 0.4, and a radius of 0.5 shrinks it
    // to the origin, which turns the box into a sphere.
    const float inner = 0.5f - radius;
    struct Face { Vec3 normal, u; };
    constexpr std::array<Face, 6> kFaces = {{{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}},
                                             {{0, 1, 0}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}},
                                             {{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}}}};
    // Points per edge, one more than cells: 6 segments give 7, so 49 vertices per face.
    const auto side = static_cast<size_t>(segments) + 1;
    const float step = 1.0f / static_cast<float>(segments);
    for (const Face& face : kFaces) {
        // Cross(u, v) == normal, so cells wound u then v face outwards.
        const Vec3 v = Vec3::Cross(face.normal, face.u);
        // Faces share no vertices, even along common edges, so each grid is indexed from its own
        // first vertex.
        const size_t first = mesh.vertices.size();
        for (size_t j = 0; j < side; ++j) {
            for (size_t i = 0; i < side; ++i) {
                const Vec2 uv{static_cast<float>(i) * step, static_cast<float>(j) * step};
                const Vec3 flat = face.normal * 0.5f + face.u * (uv.x - 0.5f) + v * (uv.y - 0.5f);
                // With no radius the inner box reaches the surface, so flat - core would be zero
                // and have no direction to normalise.
                if (radius == 0) {
                    AddVertex(mesh, flat, face.normal, uv);
                    continue;
                }
                // With radius 0.1 the corner (0.5, 0.5, 0.5) has its core at (0.4, 0.4, 0.4) and
                // ends up near 0.458 on each axis. In the middle of a face only the face's axis is
                // clamped, so the point stays where it was.
                const Vec3 core{std::clamp(flat.x, -inner, inner), std::clamp(flat.y, -inner, inner),
                                std::clamp(flat.z, -inner, inner)};
                // Never zero: the face's own axis always lies `radius` beyond the inner box.
                const Vec3 normal = (flat - core).Normalized();
                AddVertex(mesh, core + normal * radius, normal, uv);
            }
        }
        for (size_t j = 0; j < side - 1; ++j) {
            for (size_t i = 0; i < side - 1; ++i) {
                // One row up is `side` indices further. With 6 segments, the second face (first =
                // 49) at j = 1, i = 2 has p00 = 49 + 7 + 2 = 58 and p01 = 65.
                const int32_t p00 = Index(first + j * side + i), p10 = p00 + 1;
                const int32_t p01 = Index(first + (j + 1) * side + i), p11 = p01 + 1;
                AddTriangle(mesh, p00, p10, p11);
                AddTriangle(mesh, p00, p11, p01);
            }
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const TriangleMesh> Primitives::Get(PrimitiveType type) {
    // Built on the first call, which C++ makes thread-safe for a local static. The entries must
    // stay in the order of PrimitiveType, whose value is the index.
    static const std::array<std::shared_ptr<const TriangleMesh>, 5> kShared = {
        std::make_shared<const TriangleMesh>(Cube()), std::make_shared<const TriangleMesh>(Sphere()),
        std::make_shared<const TriangleMesh>(Cylinder()), std::make_shared<const TriangleMesh>(Quad()),
        std::make_shared<const TriangleMesh>(RoundedCube())};
    // A value outside the enum's range throws std::out_of_range.
    return kShared.at(static_cast<size_t>(type));
}

// One cell per face: 24 vertices and 12 triangles.
TriangleMesh Primitives::Cube() { return Box("Cube", 0, 1); }

TriangleMesh Primitives::RoundedCube(float radius, int segments) { return Box("RoundedCube", radius, segments); }

TriangleMesh Primitives::Sphere(int segments, int rings) {
    assert(segments >= 3 && rings >= 2);
    TriangleMesh mesh = Empty("Sphere");
    // The first column is repeated at the end, so that u can reach 1 there instead of running back
    // to 0 across the last strip. The defaults give 25 columns in 17 rows, 425 vertices.
    const auto columns = static_cast<size_t>(segments) + 1;
    for (int i = 0; i <= rings; ++i) {
        // Runs from 0 at the top pole to pi at the bottom, so v falls from 1 to 0.
        const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            AddVertex(mesh, dir * 0.5f, dir,
                      {static_cast<float>(j) / static_cast<float>(segments),
                       1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (size_t j = 0; j < columns - 1; ++j) {
            // a and d lie on the upper row, b and c below them. With 25 columns, i = 1 and j = 3
            // give a = 28, d = 29, b = 53, c = 54.
            const int32_t a = Index(static_cast<size_t>(i) * columns + j), d = a + 1;
            const int32_t b = a + Index(columns), c = b + 1;
            // The rows at the poles collapse to a point: leave out the triangle that would have no area.
            if (i != rings - 1) AddTriangle(mesh, a, c, b);
            if (i != 0) AddTriangle(mesh, a, d, c);
        }
    }
    return mesh;
}

TriangleMesh Primitives::Cylinder(int segments) {
    assert(segments >= 3);
    TriangleMesh mesh = Empty("Cylinder");
    const auto n = static_cast<size_t>(segments);
    auto around = [segments](size_t j) {
        const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        return Vec3{std::cos(phi), 0, std::sin(phi)};
    };
    // Side: a bottom and a top vertex per column, the first column repeated at the end for the seam.
    for (size_t j = 0; j <= n; ++j) {
        const Vec3 dir = around(j);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        AddVertex(mesh, dir * 0.5f + Vec3{0, -0.5f, 0}, dir, {u, 0});
        AddVertex(mesh, dir * 0.5f + Vec3{0, 0.5f, 0}, dir, {u, 1});
    }
    for (size_t j = 0; j < n; ++j) {
        // Bottom vertices have even indices and top ones odd: column 3 gives a = 6, d = 7, b = 8,
        // c = 9.
        const int32_t a = Index(2 * j), d = a + 1, b = a + 2, c = a + 3;
        AddTriangle(mesh, a, d, c);
        AddTriangle(mesh, a, c, b);
    }
    // The caps get vertices of their own, because the rim needs a vertical normal here and a
    // radial one on the side.
    for (const float y : {0.5f, -0.5f}) {
        const Vec3 normal{0, y * 2, 0};
        const auto centre = Index(mesh.vertices.size());
        AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
        for (size_t j = 0; j < n; ++j) {
            const Vec3 dir = around(j);
            AddVertex(mesh, dir * 0.5f + Vec3{0, y, 0}, normal, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        for (size_t j = 0; j < n; ++j) {
            // The modulo closes the fan: after the last rim vertex comes the first again. No seam
            // vertex is needed, since a cap's uv depends on position alone.
            const int32_t here = centre + 1 + Index(j), next = centre + 1 + Index((j + 1) % n);
            // Seen from above and from below the rim runs in opposite directions, so the two caps
            // wind oppositely to both face outwards.
            if (y > 0)
                AddTriangle(mesh, centre, next, here);
            else
                AddTriangle(mesh, centre, here, next);
        }
    }
    return mesh;
}

TriangleMesh Primitives::Lathe(std::string name, std::span<const Vec2> profile, int segments) {
    // The count must be even because the fans at the poles advance two steps at a time.
    assert(profile.size() >= 2 && segments >= 4 && segments % 2 == 0);
    TriangleMesh mesh;
    mesh.name = std::move(name);
    mesh.submeshes.resize(1);
    const auto n = static_cast<size_t>(segments);
    const size_t last = profile.size() - 1;
    // The profile's outward normal in the (radius, height) plane, for the segment from point i to i + 1.
    auto segmentNormal = [&](size_t i) {
        // The walk direction turned a quarter to the right: going straight up, (0, 1), gives (1,
        // 0), away from the axis. Two equal points in a row give a zero normal, which adds nothing
        // to the average.
        const Vec2 t{profile[i + 1].x - profile[i].x, profile[i + 1].y - profile[i].y};
        const float length = std::sqrt(t.x * t.x + t.y * t.y);
        return length > 0 ? Vec2{t.y / length, -t.x / length} : Vec2{0, 0};
    };
    // First vertex of each profile point's ring; a pole is one vertex.
    std::vector<int32_t> ring(profile.size());
    for (size_t i = 0; i <= last; ++i) {
        ring[i] = Index(mesh.vertices.size());
        Vec2 nr{0, 0};
        if (i > 0) nr = nr + segmentNormal(i - 1);
        if (i < last) nr = nr + segmentNormal(i);
        // Only an end point with a radius of exactly 0 becomes a pole; a tiny radius still gets a
        // full ring.
        const bool pole = profile[i].x == 0 && (i == 0 || i == last);
        const size_t count = pole ? 1 : n;
        for (size_t j = 0; j < count; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 radial{std::cos(phi), 0, std::sin(phi)};
            const Vec3 normal = pole ? Vec3{0, nr.y > 0 ? 1.0f : -1.0f, 0}
                                     : (radial * nr.x + Vec3{0, nr.y, 0}).Normalized();
            mesh.vertices.push_back(radial * profile[i].x + Vec3{0, profile[i].y, 0});
            mesh.normals.push_back(normal);
        }
    }
    // Every j maps to the single vertex at a pole; elsewhere j wraps, so j + 1 and j + 2 may run
    // past the last step. The pole test must match the one that laid out the rings.
    auto at = [&](size_t i, size_t j) {
        const bool pole = (i == 0 || i == last) && profile[i].x == 0;
        return pole ? ring[i] : ring[i] + Index(j % n);
    };
    for (size_t i = 0; i < last; ++i) {
        const bool startPole = i == 0 && profile[0].x == 0, endPole = i + 1 == last && profile[last].x == 0;
        if (startPole || endPole) {
            // Two steps per quad: a fan pair around the pole shares the edge to the pole.
            for (size_t j = 0; j < n; j += 2) {
                // The ring points swap order between the two ends, as the pole lies before the
                // ring at the start of the walk and after it at the end.
                if (startPole) {
                    AddTriangle(mesh, at(0, 0), at(1, j), at(1, j + 1));
                    AddTriangle(mesh, at(0, 0), at(1, j + 1), at(1, j + 2));
                } else {
                    AddTriangle(mesh, at(last, 0), at(i, j + 1), at(i, j));
                    AddTriangle(mesh, at(last, 0), at(i, j + 2), at(i, j + 1));
                }
            }
            continue;
        }
        for (size_t j = 0; j < n; ++j) {
            AddTriangle(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return mesh;
}

TriangleMesh Primitives::Quad() {
    TriangleMesh mesh = Empty("Quad");
    // The triangles below list the corners so that their cross product also points to -z, in line
    // with this normal.
    const Vec3 normal{0, 0, -1};
    AddVertex(mesh, {-0.5f, -0.5f, 0}, normal, {0, 0});
    AddVertex(mesh, {0.5f, -0.5f, 0}, normal, {1, 0});
    AddVertex(mesh, {0.5f, 0.5f, 0}, normal, {1, 1});
    AddVertex(mesh, {-0.5f, 0.5f, 0}, normal, {0, 1});
    AddTriangle(mesh, 0, 2, 1);
    AddTriangle(mesh, 0, 3, 2);
    return mesh;
}

}  // namespace engine

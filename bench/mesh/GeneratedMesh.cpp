/*
 * Computes the benchmark input meshes from formulas. Each generator lays out its points in a fixed
 * row order and then writes faces through a small index function, which has to match that order.
 * The torus, grid and triangle sphere give each position exactly one vertex, while the cube sphere
 * emits separate vertices per patch that share positions along the borders. PositionFaces undoes
 * that split for callers that need one connected surface.
 */
#include "bench/mesh/GeneratedMesh.h"
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace bench {
namespace {

/// A mesh whose vertices and positions are one and the same.
GeneratedMesh Unsplit(std::string name, std::vector<meshx::Vec3> positions) {
    GeneratedMesh m;
    m.name = std::move(name);
    m.positions = std::move(positions);
    m.vertexPositions.resize(m.positions.size());
    // The identity map lets the face indices added by the caller serve as vertex and position
    // indices alike.
    for (size_t i = 0; i < m.positions.size(); ++i) m.vertexPositions[i] = static_cast<int32_t>(i);
    return m;
}

}  // namespace

meshx::RaggedArray<int32_t> GeneratedMesh::PositionFaces() const {
    // Only the items are rewritten and the offsets are reused, so face sizes and winding stay the
    // same. Vertices split at a seam map to one position, which joins the patches again.
    std::vector<int32_t> items = faces.Items();
    for (int32_t& v : items) v = vertexPositions[v];
    return meshx::RaggedArray<int32_t>::FromParts(faces.Offsets(), std::move(items));
}

GeneratedMesh QuadTorus(int around, int across) {
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    std::vector<meshx::Vec3> positions;
    positions.reserve(static_cast<size_t>(around) * across);
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            float u = twoPi * static_cast<float>(i) / static_cast<float>(around);
            float v = twoPi * static_cast<float>(j) / static_cast<float>(across);
            float ring = 2.0f + 0.5f * std::cos(v);
            positions.push_back({ring * std::cos(u), ring * std::sin(u), 0.5f * std::sin(v)});
        }
    GeneratedMesh m = Unsplit("torus", std::move(positions));
    // The modulo closes the surface in both directions: with around 4 and across 3, at(4, 3) is 0,
    // the same vertex as at(0, 0).
    auto at = [&](int i, int j) { return static_cast<int32_t>((i % around) * across + (j % across)); };
    m.faces.Reserve(around * across, 4 * around * across);
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) m.faces.Add({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return m;
}

GeneratedMesh QuadGrid(int nx, int ny) {
    std::vector<meshx::Vec3> positions;
    positions.reserve(static_cast<size_t>(nx + 1) * (ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) positions.push_back({static_cast<float>(i), static_cast<float>(j), 0.0f});
    GeneratedMesh m = Unsplit("grid", std::move(positions));
    // A row holds nx + 1 points, one more than its quads: with nx 3, at(1, 2) is 2 * 4 + 1 = 9.
    auto at = [&](int i, int j) { return static_cast<int32_t>(j * (nx + 1) + i); };
    m.faces.Reserve(nx * ny, 4 * nx * ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) m.faces.Add({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return m;
}

GeneratedMesh TriangleSphere(int slices, int stacks) {
    const float pi = std::numbers::pi_v<float>;
    std::vector<meshx::Vec3> positions{{0.0f, 1.0f, 0.0f}};
    for (int k = 1; k < stacks; ++k)
        for (int i = 0; i < slices; ++i) {
            float theta = pi * static_cast<float>(k) / static_cast<float>(stacks);
            float phi = 2.0f * pi * static_cast<float>(i) / static_cast<float>(slices);
            positions.push_back({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
        }
    positions.push_back({0.0f, -1.0f, 0.0f});
    GeneratedMesh m = Unsplit("sphere", std::move(positions));
    const int32_t top = 0, bottom = static_cast<int32_t>(m.positions.size()) - 1;
    // The top pole takes index 0, so ring 1 starts at 1, and the last slice wraps to the first:
    // with 8 slices, ring(2, 8) is 1 + 8 + 0 = 9.
    auto ring = [&](int k, int i) { return static_cast<int32_t>(1 + (k - 1) * slices + i % slices); };
    // Two pole fans of slices triangles and stacks - 2 bands of 2 * slices: 8 slices and 4 stacks
    // give 16 + 32 = 48.
    m.faces.Reserve(2 * slices * (stacks - 1), 6 * slices * (stacks - 1));
    // Ring points run from x towards z, clockwise seen from above, so i + 1 comes before i to make
    // the fan face outward.
    for (int i = 0; i < slices; ++i) m.faces.Add({top, ring(1, i + 1), ring(1, i)});
    for (int k = 1; k + 1 < stacks; ++k)
        for (int i = 0; i < slices; ++i) {
            int32_t a = ring(k, i), b = ring(k, i + 1), c = ring(k + 1, i + 1), d = ring(k + 1, i);
            m.faces.Add({a, b, c});
            m.faces.Add({a, c, d});
        }
    for (int i = 0; i < slices; ++i) m.faces.Add({ring(stacks - 1, i), ring(stacks - 1, i + 1), bottom});
    return m;
}

GeneratedMesh SeamedCubeSphere(int n) {
    GeneratedMesh m;
    m.name = "cubesphere";
    // Cube points on integer coordinates in [-n, n], so points on a shared patch border are found again
    // exactly and become one position.
    std::map<std::tuple<int, int, int>, int32_t> positionOf;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {1, -1}) {
            // Each patch appends a full block of (n + 1) * (n + 1) vertices, even where its border
            // positions exist already. With n 1 that makes 24 vertices on 8 positions.
            const int32_t first = static_cast<int32_t>(m.vertexPositions.size());
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    int c[3];
                    c[axis] = sign * n;
                    // Steps of two centre the patch without fractions: n 2 gives -2, 0, 2.
                    c[(axis + 1) % 3] = 2 * i - n;
                    c[(axis + 2) % 3] = 2 * j - n;
                    auto [it, added] = positionOf.try_emplace({c[0], c[1], c[2]},
                                                              static_cast<int32_t>(m.positions.size()));
                    if (added) {
                        meshx::Vec3 p{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
                        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
                        m.positions.push_back({p.x / length, p.y / length, p.z / length});
                    }
                    m.vertexPositions.push_back(it->second);
                    m.uvs.push_back({static_cast<float>(i) / static_cast<float>(n),
                                     static_cast<float>(j) / static_cast<float>(n)});
                }
            auto at = [&](int i, int j) { return first + j * (n + 1) + i; };
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // The two patch axes follow the fixed axis in cyclic order, so going along i
                    // and then j winds counter-clockwise seen from the positive side. The opposite
                    // patch needs the reverse order to face outward too.
                    if (sign > 0)
                        m.faces.Add({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                    else
                        m.faces.Add({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
                }
        }
    return m;
}

}  // namespace bench

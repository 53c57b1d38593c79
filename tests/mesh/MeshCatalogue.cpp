#include "MeshCatalogue.h"

#include <cmath>
#include <numbers>

namespace meshx::testing {

namespace {

constexpr VertexContent kPos = VertexContent::pos;
constexpr VertexContent kPosNormal = VertexContent::pos | VertexContent::normal;
constexpr VertexContent kPosUv = VertexContent::pos | VertexContent::uv0;

// Attributes that vary with the vertex, so that averaging mistakes show.
Vertex Decorate(std::int32_t posIndex, Vec3 p, Vec2 uv) {
    Vertex v;
    v.posIndex = posIndex;
    v.position = p;
    v.normal = Vec3{p.x + 0.25f, p.y - 0.5f, p.z + 1.0f};
    v.tangent = Vec3{1.0f, p.x * 0.5f, -p.y};
    v.uv0 = uv;
    v.uv1 = Vec2{uv.y, uv.x};
    v.uv2 = Vec2{uv.x * 2.0f, 0.5f};
    v.uv3 = Vec2{-uv.x, uv.y + 1.0f};
    v.color = Vec4{uv.x, 1.0f - uv.y, p.z * 0.5f, 0.25f + uv.x * uv.y};
    return v;
}

// A grid of (nx + 1) x (ny + 1) positions; `wrapX`/`wrapY` close it into a cylinder or torus. With
// `seamX`, a wrapped grid gets a second column of vertices on the seam with their own uvs.
struct Grid {
    std::vector<Vec3> positions;
    std::vector<Vertex> vertices;
    RaggedArray<std::int32_t> quads;
};

Grid MakeGrid(std::int32_t nx, std::int32_t ny, bool wrapX, bool wrapY, bool seamX) {
    Grid g;
    const std::int32_t px = wrapX ? nx : nx + 1, py = wrapY ? ny : ny + 1;
    for (std::int32_t j = 0; j < py; ++j) {
        for (std::int32_t i = 0; i < px; ++i) {
            Vec3 p;
            if (wrapX && wrapY) {
                const float u = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(nx);
                const float v = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(ny);
                p = {(2.0f + 0.7f * std::cos(v)) * std::cos(u), (2.0f + 0.7f * std::cos(v)) * std::sin(u), 0.7f * std::sin(v)};
            } else if (wrapX) {
                const float u = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(nx);
                p = {std::cos(u), std::sin(u), static_cast<float>(j) * 0.5f};
            } else {
                p = {static_cast<float>(i) * 0.5f, static_cast<float>(j) * 0.25f,
                     0.1f * static_cast<float>((i * 7 + j * 3) % 5)};
            }
            g.positions.push_back(p);
        }
    }
    auto uvOf = [&](std::int32_t i, std::int32_t j) {
        return Vec2{static_cast<float>(i) / static_cast<float>(nx), static_cast<float>(j) / static_cast<float>(ny)};
    };
    // Vertex (i, j) for i in 0..px-1, plus the seam column i = nx when requested.
    const std::int32_t vx = (wrapX && seamX) ? nx + 1 : px;
    for (std::int32_t j = 0; j < py; ++j)
        for (std::int32_t i = 0; i < vx; ++i) {
            const std::int32_t pi = j * px + (i % px);
            g.vertices.push_back(Decorate(pi, g.positions[static_cast<std::size_t>(pi)], uvOf(i, j)));
        }
    auto vid = [&](std::int32_t i, std::int32_t j) {
        const std::int32_t jj = wrapY ? j % ny : j;
        const std::int32_t ii = (wrapX && !seamX) ? i % nx : i;
        return jj * vx + ii;
    };
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i < nx; ++i) g.quads.Add({vid(i, j), vid(i + 1, j), vid(i + 1, j + 1), vid(i, j + 1)});
    return g;
}

MeshX FromGrid(const Grid& g, VertexContent content, const std::string& name) {
    return BuildMesh(content, g.positions, g.vertices, {g.quads}, name);
}

}  // namespace

Vertex VertexAt(std::int32_t posIndex, Vec3 position, Vec3 normal) {
    Vertex v;
    v.posIndex = posIndex;
    v.position = position;
    v.normal = normal;
    return v;
}

MeshX BuildMesh(VertexContent content, const std::vector<Vec3>& positions, const std::vector<Vertex>& vertices,
                const std::vector<RaggedArray<std::int32_t>>& submeshFaces, const std::string& name) {
    MeshX m;
    m.content = content;
    m.name = name;
    m.StartBuilding();
    for (const Vec3& p : positions) {
        Vertex v;
        v.position = p;
        m.AddPosition(v);
    }
    for (const Vertex& v : vertices) m.AddVertex(v, false);
    for (const auto& faces : submeshFaces) m.submeshes.push_back(Submesh{faces});
    m.FinishBuilding();
    return m;
}

MeshX UnitSquare(VertexContent content) {
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<Vertex> v;
    for (std::int32_t i = 0; i < 4; ++i) v.push_back(Decorate(i, p[static_cast<std::size_t>(i)], {p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y}));
    for (Vertex& x : v) x.normal = {0, 0, 1};
    return BuildMesh(content, p, v, {RaggedArray<std::int32_t>{{0, 1, 2, 3}}}, "Square");
}

MeshX SingleTriangle(VertexContent content) {
    const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<Vertex> v;
    for (std::int32_t i = 0; i < 3; ++i) v.push_back(Decorate(i, p[static_cast<std::size_t>(i)], {p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y}));
    return BuildMesh(content, p, v, {RaggedArray<std::int32_t>{{0, 1, 2}}}, "Triangle");
}

MeshX SeamedBox(VertexContent content) {
    std::vector<Vec3> p;
    for (std::int32_t k = 0; k < 8; ++k)
        p.push_back(Vec3{static_cast<float>(k & 1), static_cast<float>((k >> 1) & 1), static_cast<float>((k >> 2) & 1)});
    // Outward winding for each side, as position indices.
    const std::int32_t sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vertex> v;
    RaggedArray<std::int32_t> faces;
    for (const auto& side : sides) {
        const auto base = static_cast<std::int32_t>(v.size());
        for (std::int32_t k = 0; k < 4; ++k) v.push_back(Decorate(side[k], p[static_cast<std::size_t>(side[k])], uvs[k]));
        faces.Add({base, base + 1, base + 2, base + 3});
    }
    return BuildMesh(content, p, v, {faces}, "Box");
}

MeshX SeamedTorus(std::int32_t nx, std::int32_t ny) {
    std::vector<Vec3> p;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i < nx; ++i) {
            const float u = 6.2831853f * static_cast<float>(i) / static_cast<float>(nx);
            const float v = 6.2831853f * static_cast<float>(j) / static_cast<float>(ny);
            p.push_back({(2.0f + 0.7f * std::cos(v)) * std::cos(u), (2.0f + 0.7f * std::cos(v)) * std::sin(u),
                         0.7f * std::sin(v)});
        }
    // Vertex (i, j) for i in 0..nx, column nx repeating column 0's positions with its own uvs.
    std::vector<Vertex> v;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i <= nx; ++i) {
            Vertex x = VertexAt((i % nx) + nx * j, p[static_cast<std::size_t>((i % nx) + nx * j)]);
            x.uv0 = {static_cast<float>(i) / static_cast<float>(nx), static_cast<float>(j) / static_cast<float>(ny)};
            x.normal = {x.uv0.x, 1.0f, x.uv0.y};
            x.tangent = {1.0f, x.uv0.y, 0.5f};
            x.color = {x.uv0.y, x.uv0.x, 0.5f, 1.0f};
            v.push_back(x);
        }
    auto at = [&](std::int32_t i, std::int32_t j) { return i + (nx + 1) * (j % ny); };
    RaggedArray<std::int32_t> quads, triangles;
    for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t i = 0; i < nx; ++i) {
            const std::int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (j < ny / 2) {
                quads.Add({a, b, c, d});
            } else {
                triangles.Add({a, b, c});
                triangles.Add({a, c, d});
            }
        }
    const VertexContent content = VertexContent::pos | VertexContent::normal | VertexContent::tangent |
                                  VertexContent::uv0 | VertexContent::color;
    return BuildMesh(content, p, v, {quads, triangles}, "torus");
}

std::vector<CatalogueMesh> Catalogue() {
    std::vector<CatalogueMesh> c;
    c.push_back({"square", UnitSquare(VertexContent::full)});
    c.push_back({"triangle", SingleTriangle(kPosUv)});
    c.push_back({"seamed box", SeamedBox(VertexContent::full)});
    c.push_back({"seamed box, positions", SeamedBox(kPos)});
    c.push_back({"open grid", FromGrid(MakeGrid(4, 3, false, false, false), kPosNormal | VertexContent::uv0, "grid")});
    c.push_back({"closed torus", FromGrid(MakeGrid(6, 4, true, true, false), kPos, "torus")});
    c.push_back({"torus, normals", FromGrid(MakeGrid(5, 4, true, true, false), kPosNormal, "torus")});
    c.push_back({"cylinder with uv seam", FromGrid(MakeGrid(6, 2, true, false, true), VertexContent::full, "cylinder")});

    {  // Quads and triangles in two submeshes: the right half of a grid is split into triangles.
        Grid g = MakeGrid(4, 2, false, false, false);
        RaggedArray<std::int32_t> quads, tris;
        for (std::int32_t f = 0; f < g.quads.Count(); ++f) {
            const auto q = g.quads[f];
            if (f % 4 < 2) quads.Add(q);
            else {
                tris.Add({q[0], q[1], q[2]});
                tris.Add({q[0], q[2], q[3]});
            }
        }
        c.push_back({"quads and triangles", BuildMesh(kPosNormal | VertexContent::tangent, g.positions, g.vertices, {quads, tris}, "mixed")});
    }
    {  // Three submeshes of a torus.
        Grid g = MakeGrid(6, 3, true, true, false);
        std::vector<RaggedArray<std::int32_t>> parts(3);
        for (std::int32_t f = 0; f < g.quads.Count(); ++f) parts[static_cast<std::size_t>(f % 3)].Add(g.quads[f]);
        c.push_back({"torus in three submeshes", BuildMesh(kPosUv, g.positions, g.vertices, parts, "parts")});
    }
    {  // N-gons in one submesh: a pentagon, a hexagon and a fan of triangles around a shared point.
        std::vector<Vec3> p;
        for (std::int32_t k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3.0f;
            p.push_back({std::cos(a), std::sin(a), 0.0f});
        }
        p.push_back({0, 0, 0.5f});
        p.push_back({2.5f, 0.3f, 0.0f});
        p.push_back({2.0f, -1.2f, 0.2f});
        std::vector<Vertex> v;
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(p.size()); ++k)
            v.push_back(Decorate(k, p[static_cast<std::size_t>(k)], {p[static_cast<std::size_t>(k)].x, p[static_cast<std::size_t>(k)].y}));
        RaggedArray<std::int32_t> faces;
        faces.Add({6, 0, 1});
        faces.Add({6, 1, 2, 3, 4, 5});
        faces.Add({6, 5, 0});
        faces.Add({0, 8, 7, 1});
        faces.Add({0, 5, 8});
        faces.Add({7, 8, 5, 4, 3});
        c.push_back({"n-gons", BuildMesh(VertexContent::full, p, v, {faces}, "ngons")});
        // The same faces over two materials, the pentagon and the hexagon in the second.
        RaggedArray<std::int32_t> triangles, polygons;
        for (std::int32_t f = 0; f < faces.Count(); ++f) (faces.Length(f) > 4 ? polygons : triangles).Add(faces[f]);
        c.push_back({"n-gons in two materials", BuildMesh(VertexContent::full, p, v, {triangles, polygons}, "ngons")});
    }
    {  // Non-manifold: three quads along one edge, one face of opposite winding, an unused position.
        const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 0}, {0, -1, 0},
                                  {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {2, 1, 0}, {5, 5, 5}};
        std::vector<Vertex> v;
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(p.size()); ++k)
            v.push_back(Decorate(k, p[static_cast<std::size_t>(k)], {p[static_cast<std::size_t>(k)].z, p[static_cast<std::size_t>(k)].y}));
        RaggedArray<std::int32_t> faces;
        faces.Add({0, 1, 2, 3});
        faces.Add({1, 0, 5, 4});
        faces.Add({1, 0, 7, 6});
        faces.Add({1, 8, 9, 2});  // same winding along 1-2 as the first face: not a neighbour
        c.push_back({"non-manifold", BuildMesh(kPosNormal | VertexContent::uv0, p, v, {faces}, "fin")});
    }
    {  // Hard edges: a box whose sides have their own normals, and shared uvs nowhere.
        MeshX box = SeamedBox(kPosNormal);
        for (std::size_t k = 0; k < box.normals.size(); ++k)
            box.normals[k] = Vec3{static_cast<float>(k / 4 % 3 == 0), static_cast<float>(k / 4 % 3 == 1), static_cast<float>(k / 4 % 3 == 2)};
        c.push_back({"hard-edged box", box});
    }
    {  // Icosahedron: closed triangles with every attribute.
        const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
        const std::vector<Vec3> p{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        std::vector<Vertex> v;
        for (std::int32_t k = 0; k < 12; ++k) v.push_back(Decorate(k, p[static_cast<std::size_t>(k)], {p[static_cast<std::size_t>(k)].x, p[static_cast<std::size_t>(k)].z}));
        const RaggedArray<std::int32_t> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
        c.push_back({"icosahedron", BuildMesh(VertexContent::full, p, v, {faces}, "ico")});
    }
    {  // Seams split at one end only: three quads in a row; the middle one has its own vertex at the
       // lower end of its left edge (seam0 from the left quad) and the right one at the upper end of
       // its left edge (seam1 from the middle quad).
        const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {2, 0, 0.5f}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0.25f}, {2, 1, 0}, {3, 1, 0}};
        std::vector<Vertex> v;
        for (std::int32_t k = 0; k < 8; ++k) v.push_back(Decorate(k, p[static_cast<std::size_t>(k)], {p[static_cast<std::size_t>(k)].x, p[static_cast<std::size_t>(k)].y}));
        v.push_back(Decorate(1, p[1], {0.75f, -0.5f}));  // vertex 8 shares position 1
        v.push_back(Decorate(6, p[6], {2.5f, 1.5f}));    // vertex 9 shares position 6
        const RaggedArray<std::int32_t> faces{{0, 1, 5, 4}, {8, 2, 6, 5}, {2, 3, 7, 9}};
        c.push_back({"one-end seams", BuildMesh(VertexContent::full, p, v, {faces}, "strip")});
    }
    {  // Degenerate faces: a vertex listed twice, a two-vertex face, an edge whose ends share a position.
        const std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
        std::vector<Vertex> v;
        for (std::int32_t k = 0; k < 5; ++k) v.push_back(Decorate(k, p[static_cast<std::size_t>(k)], {p[static_cast<std::size_t>(k)].x, 0.0f}));
        v.push_back(Decorate(1, p[1], {0.5f, 0.5f}));  // vertex 5 shares position 1
        RaggedArray<std::int32_t> faces;
        faces.Add({0, 1, 2, 1, 3});
        faces.Add({1, 4});
        faces.Add({4, 5, 2});
        c.push_back({"degenerate", BuildMesh(kPosUv, p, v, {faces}, "degenerate")});
    }
    {  // Each quad of a grid its own material: more submeshes than the narrow keys hold.
        Grid g = MakeGrid(13, 5, false, false, false);
        std::vector<RaggedArray<std::int32_t>> parts(static_cast<std::size_t>(g.quads.Count()));
        for (std::int32_t f = 0; f < g.quads.Count(); ++f) parts[static_cast<std::size_t>(f)].Add(g.quads[f]);
        c.push_back({"65 materials", BuildMesh(kPosUv, g.positions, g.vertices, parts, "materials")});
    }
    {  // A cylinder with 300-sided caps, the caps a second material.
        constexpr std::int32_t sides = 300;
        Grid g = MakeGrid(sides, 1, true, false, false);
        std::vector<std::int32_t> bottom, top;
        for (std::int32_t i = 0; i < sides; ++i) {
            bottom.push_back(sides - 1 - i);
            top.push_back(sides + i);
        }
        RaggedArray<std::int32_t> caps;
        caps.Add(bottom);
        caps.Add(top);
        c.push_back({"300-sided caps", BuildMesh(kPosUv, g.positions, g.vertices, {g.quads, caps}, "can")});
    }
    return c;
}

}  // namespace meshx::testing

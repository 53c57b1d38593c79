#include "Reference.h"

#include <cmath>
#include <string>
#include <unordered_map>

namespace meshx::reference {

namespace {

using VC = VertexContentMethods;

std::vector<std::int32_t> FaceOf(const MeshX& m, Face f) {
    const auto span = m.submeshes.at(static_cast<std::size_t>(f.submesh)).faces[f.index];
    return {span.begin(), span.end()};
}

std::vector<Face> AllFaces(const MeshX& m) {
    std::vector<Face> faces;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(m.submeshes.size()); ++s)
        for (std::int32_t f = 0; f < m.submeshes[s].faces.Count(); ++f) faces.push_back(Face{s, f});
    return faces;
}

// Edge i of a face runs from corner i to the next one, so an edge shared by two faces is listed
// twice, once from each side.
std::vector<Edge> AllEdges(const MeshX& m) {
    std::vector<Edge> edges;
    for (Face f : AllFaces(m))
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(FaceOf(m, f).size()); ++i) edges.push_back(Edge{f, i});
    return edges;
}

std::int32_t IndexInFace(const std::vector<std::int32_t>& face, std::int32_t v) {
    for (std::size_t i = 0; i < face.size(); ++i)
        if (face[i] == v) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t NextInFace(const std::vector<std::int32_t>& face, std::int32_t v, std::int32_t shift) {
    const std::int32_t n = static_cast<std::int32_t>(face.size());
    // v must be in the face. Adding n keeps the value from going negative: in a triangle, corner 0
    // with shift -1 gives (0 - 1 + 3) % 3 = 2.
    return face.at(static_cast<std::size_t>((IndexInFace(face, v) + shift + n) % n));
}

std::array<std::int32_t, 2> EdgeVertices(const MeshX& m, Edge e) {
    const std::vector<std::int32_t> face = FaceOf(m, e.face);
    const std::int32_t a = face.at(static_cast<std::size_t>(e.index));
    return {a, NextInFace(face, a, 1)};
}

Edge Neighbor(const Helpers& h, Edge e) {
    return h.neighbors[e.face.submesh][e.face.index][e.index];
}

// The edge before `e` in its face: the one that ends where `e` starts.
Edge PreviousInFace(const MeshX& m, Edge e) {
    const auto n = static_cast<std::int32_t>(FaceOf(m, e.face).size());
    return Edge{e.face, (e.index - 1 + n) % n};
}

template <class Map>
const typename Map::mapped_type& Lookup(const Map& map, CatmullClark::PointKey key) {
    const auto it = map.find(key);
    if (it == map.end()) throw MissingKey("reference: no point for key " + std::to_string(key));
    return it->second;
}

Vec3 Unit(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a greater-than test so that a NaN length fails it as well and gives the zero
    // vector.
    if (length > 0.00001f) return {v.x / length, v.y / length, v.z / length};
    return {};
}

Vec3 Plus(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec2 Plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec4 Plus(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec3 Times(float w, Vec3 a) { return {w * a.x, w * a.y, w * a.z}; }
Vec2 Times(float w, Vec2 a) { return {w * a.x, w * a.y}; }
Vec4 Times(float w, Vec4 a) { return {w * a.x, w * a.y, w * a.z, w * a.w}; }
Vec3 Over(Vec3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
Vec2 Over(Vec2 a, float d) { return {a.x / d, a.y / d}; }
Vec4 Over(Vec4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }

Vertex Average(const MeshX& m, const std::vector<Vertex>& vs, VertexContent mask, std::vector<float> weights = {}) {
    const VertexContent c = mask & m.content;
    Vertex sum;
    float total = 0.0f;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        const float w = weights.empty() ? 1.0f : weights[i];
        if (VC::HasPosition(c)) sum.position = Plus(sum.position, Times(w, vs[i].position));
        if (VC::HasNormal(c)) sum.normal = Plus(sum.normal, Times(w, vs[i].normal));
        if (VC::HasTangent(c)) sum.tangent = Plus(sum.tangent, Times(w, vs[i].tangent));
        if (VC::HasUV0(c)) sum.uv0 = Plus(sum.uv0, Times(w, vs[i].uv0));
        if (VC::HasUV1(c)) sum.uv1 = Plus(sum.uv1, Times(w, vs[i].uv1));
        if (VC::HasUV2(c)) sum.uv2 = Plus(sum.uv2, Times(w, vs[i].uv2));
        if (VC::HasUV3(c)) sum.uv3 = Plus(sum.uv3, Times(w, vs[i].uv3));
        if (VC::HasColor(c)) sum.color = Plus(sum.color, Times(w, vs[i].color));
        total += w;
    }
    Vertex r;
    r.posIndex = -1;
    if (VC::HasPosition(c)) r.position = Over(sum.position, total);
    if (VC::HasNormal(c)) r.normal = Unit(sum.normal);
    if (VC::HasTangent(c)) r.tangent = Unit(sum.tangent);
    if (VC::HasUV0(c)) r.uv0 = Over(sum.uv0, total);
    if (VC::HasUV1(c)) r.uv1 = Over(sum.uv1, total);
    if (VC::HasUV2(c)) r.uv2 = Over(sum.uv2, total);
    if (VC::HasUV3(c)) r.uv3 = Over(sum.uv3, total);
    if (VC::HasColor(c)) r.color = Over(sum.color, total);
    return r;
}

std::vector<Vertex> Vertices(const MeshX& m, const std::array<std::int32_t, 2>& ends) {
    return {m.GetVertex(ends[0], VertexContent::full), m.GetVertex(ends[1], VertexContent::full)};
}

}  // namespace

void MakeNormalPerPosition(MeshX& m, const Helpers& h) {
    if (m.normalPerPosition || !VC::HasNormal(m.content)) return;
    std::vector<Vec3> perPosition(m.positions.size());
    for (std::size_t p = 0; p < m.positions.size(); ++p) {
        Vec3 sum;
        float total = 0.0f;
        for (std::int32_t v : h.positionVertices[p]) {
            sum = Plus(sum, Times(1.0f, m.normals.at(static_cast<std::size_t>(v))));
            total += 1.0f;
        }
        // A position without vertices gives 0 / 0, a NaN, which Unit turns into a zero normal.
        perPosition[p] = Unit(Over(sum, total));
    }
    // The array goes from one entry per vertex to one per position, so the flag must change with
    // it.
    m.normals = perPosition;
    m.normalPerPosition = true;
}

// Each point takes the number of the first equal one: A, B, A gives positions A, B and indices 0,
// 1, 0. Comparison is exact, so -0 joins +0, nearby points stay apart, and a NaN point matches
// nothing, not even itself.
WeldedPositions WeldPositions(const std::vector<Vec3>& vertexPositions) {
    WeldedPositions w;
    for (const Vec3& p : vertexPositions) {
        std::int32_t found = -1;
        for (std::size_t i = 0; i < w.positions.size() && found < 0; ++i)
            if (w.positions[i].x == p.x && w.positions[i].y == p.y && w.positions[i].z == p.z)
                found = static_cast<std::int32_t>(i);
        if (found < 0) {
            found = static_cast<std::int32_t>(w.positions.size());
            w.positions.push_back(p);
        }
        w.posIndices.push_back(found);
    }
    return w;
}

// Pairing needs the first two tables complete and every neighbour slot set to Invalid, since it
// reads slots before it fills them. Edges that stay Invalid are boundaries.
Helpers InitHelpers(const MeshX& m) {
    Helpers h;
    const std::vector<std::int32_t>& pis = *m.posIndices;
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(pis.size()); ++v) {
        std::vector<Edge> edges;
        for (Face f : AllFaces(m)) {
            const std::int32_t i = IndexInFace(FaceOf(m, f), v);
            if (i != -1) edges.push_back(Edge{f, i});
        }
        h.vertexEdges.push_back(edges);
    }
    for (std::int32_t p = 0; p < static_cast<std::int32_t>(m.positions.size()); ++p) {
        std::vector<std::int32_t> vertices;
        for (std::int32_t v = 0; v < static_cast<std::int32_t>(pis.size()); ++v)
            if (pis[v] == p) vertices.push_back(v);
        h.positionVertices.push_back(vertices);
    }
    for (const Submesh& s : m.submeshes) {
        std::vector<std::vector<Edge>> perFace;
        for (std::int32_t f = 0; f < s.faces.Count(); ++f)
            perFace.emplace_back(static_cast<std::size_t>(s.faces.Length(f)), Edge::Invalid);
        h.neighbors.push_back(perFace);
    }
    for (Edge e : AllEdges(m)) {
        if (Neighbor(h, e).IsValid()) continue;
        const auto ends = EdgeVertices(m, e);
        // The partner of a to b starts at some vertex on b and ends on a. Comparing positions, not
        // vertices, pairs edges across seams too. The first hit wins, in order of vertex and then
        // face.
        const std::int32_t a = pis[ends[0]], b = pis[ends[1]];
        Edge n = Edge::Invalid;
        for (std::int32_t w : h.positionVertices[b]) {
            for (Edge c : h.vertexEdges[w]) {
                if (pis[EdgeVertices(m, c)[1]] == a) {
                    n = c;
                    break;
                }
            }
            if (n.IsValid()) break;
        }
        if (!n.IsValid()) continue;
        h.neighbors[e.face.submesh][e.face.index][e.index] = n;
        // Writes both halves, even if n had a partner already. With a third face on the edge, n
        // then points to the latest one while the earlier edge still points to n.
        h.neighbors[n.face.submesh][n.face.index][n.index] = e;
    }
    return h;
}

// The half with the higher start vertex is the back one. Otherwise 1 is added if the start
// vertices differ across the edge and 2 if the end vertices do, so the enum values must follow
// this coding. Edge 1-2 against 2-1 gives 0; against 5-4 it gives 3.
EdgeType GetEdgeType(const MeshX& m, const Helpers& h, Edge e) {
    const Edge n = Neighbor(h, e);
    if (!n.IsValid()) return EdgeType::boundary;
    const auto ab = EdgeVertices(m, e), cd = EdgeVertices(m, n);
    if (ab[0] > cd[0]) return EdgeType::back;
    std::int32_t t = 0;
    if (ab[0] != cd[1]) t += 1;
    if (ab[1] != cd[0]) t += 2;
    return static_cast<EdgeType>(t);
}

MeshX Subdivide(MeshX src, Options options) {
    using CC = CatmullClark;
    const Helpers h = InitHelpers(src);
    MakeNormalPerPosition(src, h);

    MeshX result;
    result.name = src.name + "/s";
    result.normalPerPosition = true;
    result.content = src.content;
    result.StartBuilding();
    CC::CheckForVertexKeys(src);
    const CC::KeyLayout keys = CC::KeyLayout::For(src);
    auto faceKey = [&](Face f) { return keys.FacePoint(f.submesh, f.index); };
    auto edgeKey = [&](Edge e) { return keys.EdgePoint(e.face.submesh, e.face.index, e.index); };
    CC::MeshVertices mv;
    mv.mesh = &result;
    std::unordered_map<CC::PointKey, Vertex> midpoints;

    for (std::size_t p = 0; p < src.positions.size(); ++p) result.AddPosition(Vertex{});
    for (std::int32_t v = 0; v < src.vertexCount(); ++v) result.AddVertex(src.GetVertex(v, CC::maskVertex), false);

    for (Face f : AllFaces(src)) {
        const Vertex fp = Average(src, src.GetVertices(FaceOf(src, f)), VertexContent::full);
        const CC::VertexKeyPair pairs[] = {CC::Pair(fp, faceKey(f))};
        mv.AddVertices(fp, pairs);
    }

    for (Edge e : AllEdges(src)) {
        const EdgeType t = GetEdgeType(src, h, e);
        if (t == EdgeType::back) continue;
        const Vertex m = Average(src, Vertices(src, EdgeVertices(src, e)), VertexContent::full);
        midpoints[edgeKey(e)] = m;
        if (t == EdgeType::boundary) {
            const CC::VertexKeyPair pairs[] = {CC::Pair(m, edgeKey(e))};
            mv.AddVertices(m, pairs);
            continue;
        }
        const Edge n = Neighbor(h, e);
        if (t == EdgeType::solid) {
            const Vertex f1 = mv.GetVertex(faceKey(e.face), VertexContent::full);
            const Vertex f2 = mv.GetVertex(faceKey(n.face), VertexContent::full);
            const Vertex ep = Average(src, {m, f1, f2}, VertexContent::full, {2, 1, 1});
            const CC::VertexKeyPair pairs[] = {CC::Pair(ep, edgeKey(e))};
            mv.AddVertices(ep, pairs);
            continue;
        }
        const Vertex m2 = Average(src, Vertices(src, EdgeVertices(src, n)), CC::maskVertex);
        const Vertex f1 = mv.GetVertex(faceKey(e.face), CC::maskPosition);
        const Vertex f2 = mv.GetVertex(faceKey(n.face), CC::maskPosition);
        const Vertex ep = Average(src, {m, f1, f2}, CC::maskPosition, {2, 1, 1});
        const CC::VertexKeyPair pairs[] = {CC::Pair(m, edgeKey(e)), CC::Pair(m2, edgeKey(n))};
        mv.AddVertices(ep, pairs);
    }

    for (std::int32_t p = 0; p < static_cast<std::int32_t>(src.positions.size()); ++p) {
        std::vector<Edge> cornerList, boundaryList, interiorList;
        for (std::int32_t w : h.positionVertices[p]) {
            for (Edge c : h.vertexEdges[w]) {
                cornerList.push_back(c);
                for (Edge x : {c, PreviousInFace(src, c)}) {
                    const EdgeType t = GetEdgeType(src, h, x);
                    if (t == EdgeType::back) continue;
                    (t == EdgeType::boundary ? boundaryList : interiorList).push_back(x);
                }
            }
        }
        const Vertex P = src.GetPosition(p);
        Vertex point;
        if (cornerList.empty()) {
            point = P;  // a position no face uses keeps its place
        } else if (boundaryList.empty()) {
            const auto k = static_cast<std::int32_t>(cornerList.size());
            std::vector<Vertex> mids, faces;
            for (Edge x : interiorList) mids.push_back(Lookup(midpoints, edgeKey(x)));
            for (Edge c : cornerList) faces.push_back(mv.GetVertex(faceKey(c.face), CC::maskPosition));
            const Vertex R = Average(src, mids, CC::maskPosition);
            const Vertex F = Average(src, faces, CC::maskPosition);
            point = Average(src, {F, R, P}, CC::maskPosition, {1.0f, 2.0f, static_cast<float>(k - 3)});
        } else if (options.boundaryInterpolation == BoundaryInterpolation::fixBoundaries ||
                   (options.boundaryInterpolation == BoundaryInterpolation::fixCorners && cornerList.size() == 1)) {
            point = P;
        } else {
            std::vector<Vertex> vs{P};
            for (Edge x : boundaryList) vs.push_back(Lookup(midpoints, edgeKey(x)));
            point = Average(src, vs, CC::maskPosition);
        }
        result.SetPosition(p, point);
    }

    result.submeshes.resize(src.submeshes.size());
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(src.submeshes.size()); ++s) {
        RaggedArray<std::int32_t> faces;
        for (std::int32_t fi = 0; fi < src.submeshes[s].faces.Count(); ++fi) {
            const std::vector<std::int32_t> f = FaceOf(src, Face{s, fi});
            const auto n = static_cast<std::int32_t>(f.size());
            const std::int32_t fv = Lookup(mv.vertexIndices, faceKey(Face{s, fi}));
            std::vector<std::int32_t> ev(f.size());
            for (std::int32_t i = 0; i < n; ++i) {
                Edge c{Face{s, fi}, i};
                if (GetEdgeType(src, h, c) == EdgeType::back &&
                    GetEdgeType(src, h, Neighbor(h, c)) == EdgeType::solid)
                    c = Neighbor(h, c);
                ev[static_cast<std::size_t>(i)] = Lookup(mv.vertexIndices, edgeKey(c));
            }
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t list[4] = {f[i], ev[i], fv, ev[(n - 1 + i) % n]};
                std::int32_t quad[4];
                for (std::int32_t k = 0; k < 4; ++k) {
                    if (n == 4) quad[(k + i) % 4] = list[k];
                    else quad[k] = list[k];
                }
                faces.Add({quad[0], quad[1], quad[2], quad[3]});
            }
        }
        result.submeshes[s].faces = faces;
    }
    result.FinishBuilding();
    return result;
}

// Below one iteration the mesh comes back unchanged, name included. Each step appends its own
// suffix, so the saved name is used to end with Box/s2 and not Box/s/s.
MeshX Subdivide(MeshX mesh, std::int32_t iterations, Options options) {
    if (iterations < 1) return mesh;
    const std::string name = mesh.name;
    for (std::int32_t i = 0; i < iterations; ++i) mesh = Subdivide(mesh, options);
    mesh.name = name + "/s" + std::to_string(iterations);
    return mesh;
}

}  // namespace meshx::reference

// One Catmull-Clark step over the flat topology that InitHelpers builds.
//
// Every point of the result has an integer key (submesh, face, edge). Under the key limits a key
// names exactly one face or one face corner, so the key tables are plain arrays indexed by global
// face or corner id, and the result is laid out in blocks known in advance: the vertex points at
// the source positions' indices, then one face point per face, then one edge point per edge that is
// not the back half of a pair (two vertices on a seam), then one vertex per stray back edge (below).
// Each attribute is one pass over those blocks; every mean adds from zero in list order and divides
// by the summed weights, exactly as Average does, so the result matches the point-by-point
// construction bit for bit. Every pass writes each entry from one place, so it splits over threads
// without changing a bit.

#include "meshx/CatmullClark.h"

#include "CornerScratch.h"
#include "SubdivisionPasses.h"
#include "LargeArrays.h"
#include "Parallel.h"
#include "VectorMath.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace meshx {

namespace {

using VC = VertexContentMethods;
using detail::BI;
using detail::kBack;
using detail::kBoundary;
using detail::kSolid;
using detail::NextCorner;
using detail::PreviousCorner;
using detail::FirstCorner;
using detail::PointOf;
using detail::SmoothPositions;
using detail::SmoothVertices;
using detail::Step;

// Topology of a step's result, read off the source's. Where every link of the source runs both ways
// and every face has three or more corners at distinct positions, each edge of the result has at
// most one edge running back between its positions, so the pairing that a search would find is
// known: the halves of a source edge meet the halves of its partner, and the inner edges of a face's
// children meet each other. The result has the same two properties, so every later step derives too.
//
// Child c of a source corner (corner c of the result's quads, the source corners being numbered as
// the result's quads are) has the list (corner, its edge's point, face point, the previous edge's
// point); `Place` gives where list entry k is stored.
struct DerivedTopology {
    UninitializedVector<std::int32_t> start, neighbors, outgoingStart, outgoing;
};

template <bool Quads>
std::int32_t Place(const Step& s, std::int32_t c, std::int32_t k) {
    if constexpr (Quads) {
        return 4 * c + ((k + (c & 3)) & 3);
    } else {
        const std::int32_t f = s.face[c];
        const std::int32_t first = s.faceStart[f];
        return 4 * c + (s.faceStart[f + 1] - first == 4 ? (k + c - first) & 3 : k);
    }
}

// `d` lends its arrays' storage.
template <bool Quads>
void DeriveTopology(const Step& s, const std::vector<Submesh>& resultSubmeshes,
                    const std::vector<std::int32_t>& resultCornerBase, std::int32_t resultPositions, DerivedTopology& d) {
    const std::int64_t corners = 4 * static_cast<std::int64_t>(s.C);
    // No face of the result repeats a vertex, so no end table; one submesh needs no start table either.
    d.start.clear();
    if (resultSubmeshes.size() > 1) {
        detail::SizeLarge(d.start, static_cast<std::size_t>(corners), s.threads);
        for (std::size_t si = 0; si < resultSubmeshes.size(); ++si) {
            const std::int32_t* items = resultSubmeshes[si].faces.Items().data();
            std::int32_t* start = d.start.data() + resultCornerBase[si];
            detail::ParallelFor(s.threads, resultSubmeshes[si].faces.ItemCount(),
                                [&](std::int32_t k) { start[k] = items[k]; });
        }
    }

    detail::SizeLarge(d.neighbors, static_cast<std::size_t>(corners), s.threads);
    detail::ParallelFor(s.threads, s.C, [&](std::int32_t g) {
        const std::int32_t n = s.nb[g], next = NextCorner<Quads>(s, g), prev = PreviousCorner<Quads>(s, g);
        const std::int32_t before = s.nb[prev];
        d.neighbors[Place<Quads>(s, g, 0)] = n >= 0 ? Place<Quads>(s, NextCorner<Quads>(s, n), 3) : -1;
        d.neighbors[Place<Quads>(s, g, 1)] = Place<Quads>(s, next, 2);
        d.neighbors[Place<Quads>(s, g, 2)] = Place<Quads>(s, prev, 1);
        d.neighbors[Place<Quads>(s, g, 3)] = before >= 0 ? Place<Quads>(s, before, 0) : -1;
    });

    // Outgoing corners per result position: a vertex point's are its source corners' first children
    // (same vertices, same order); a face point's, the children's third entries; an edge point's, the
    // children that start at its vertex, vertex by vertex, each vertex's in corner order.
    detail::SizeLarge(d.outgoingStart, static_cast<std::size_t>(resultPositions) + 1, s.threads);
    detail::SizeLarge(d.outgoing, static_cast<std::size_t>(corners), s.threads);
    detail::ParallelFor(s.threads, static_cast<std::int64_t>(s.P) + 1,
                        [&](std::int32_t p) { d.outgoingStart[p] = s.outgoingStart[p]; });
    detail::ParallelFor(s.threads, s.C, [&](std::int32_t q) {
        d.outgoing[q] = Place<Quads>(s, s.outgoing[q], 0);
        d.outgoing[s.C + q] = Place<Quads>(s, q, 2);
    });
    detail::ParallelFor(s.threads, s.F,
                        [&](std::int32_t f) { d.outgoingStart[s.P + f] = s.C + FirstCorner<Quads>(s, f); });
    const std::int32_t blocks = detail::BlockCount(s.threads, s.C);
    std::vector<std::int32_t> blockStart(static_cast<std::size_t>(blocks) + 1);
    detail::ForEachBlock(blocks, s.C, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
        std::int32_t slots = 0;
        for (auto g = static_cast<std::int32_t>(begin); g < end; ++g)
            if (s.type[g] != kBack) slots += s.type[g] == kBoundary ? 2 : 4;
        blockStart[b + 1] = slots;
    });
    blockStart[0] = 2 * s.C;
    for (std::int32_t b = 0; b < blocks; ++b) blockStart[b + 1] += blockStart[b];
    detail::ForEachBlock(blocks, s.C, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
        std::int32_t slot = blockStart[b];
        for (auto g = static_cast<std::int32_t>(begin); g < end; ++g) {
            const std::int8_t t = s.type[g];
            if (t == kBack) continue;
            d.outgoingStart[PointOf(s, g)] = slot;
            std::int32_t* o = d.outgoing.data() + slot;
            o[0] = Place<Quads>(s, g, 1);
            o[1] = Place<Quads>(s, NextCorner<Quads>(s, g), 3);
            if (o[0] > o[1]) std::swap(o[0], o[1]);
            slot += 2;
            if (t == kBoundary) continue;
            const std::int32_t n = s.nb[g];
            o[2] = Place<Quads>(s, n, 1);
            o[3] = Place<Quads>(s, NextCorner<Quads>(s, n), 3);
            if (o[2] > o[3]) std::swap(o[2], o[3]);
            // Both sides share one vertex unless the edge is a seam.
            if (t == kSolid) std::sort(o, o + 4);
            slot += 2;
        }
    });
    d.outgoingStart[resultPositions] = static_cast<std::int32_t>(corners);
}

// Back corners left without a key, reused by the next step on the same thread.
thread_local UninitializedVector<std::int32_t> strayScratch;

}  // namespace

CatmullClark::PointKey CatmullClark::KeyLayout::FacePoint(std::int32_t si, std::int32_t fi) const {
    return (((static_cast<PointKey>(fi) << submeshBits) ^ static_cast<PointKey>(si)) << 1) | 1u;
}

CatmullClark::PointKey CatmullClark::KeyLayout::EdgePoint(std::int32_t si, std::int32_t fi, std::int32_t ei) const {
    return ((((static_cast<PointKey>(fi) << submeshBits) ^ static_cast<PointKey>(si)) << edgeBits) ^
            static_cast<PointKey>(ei))
           << 1;
}

namespace {
// Bits that hold every value below `n`.
std::int32_t BitsBelow(std::int64_t n) {
    std::int32_t bits = 0;
    while (bits < 63 && (std::int64_t{1} << bits) < n) ++bits;
    return bits;
}
}  // namespace

std::int32_t CatmullClark::KeyLayout::Bits(std::int64_t faces) const {
    return BitsBelow(faces) + submeshBits + edgeBits + 1;
}

CatmullClark::KeyLayout CatmullClark::KeyLayout::For(const MeshX& mesh) {
    std::int32_t longest = 0;
    for (const Submesh& s : mesh.submeshes)
        for (std::int32_t f = 0; f < s.faces.Count(); ++f) longest = std::max(longest, s.faces.Length(f));
    KeyLayout k;
    k.submeshBits = std::max(k.submeshBits, BitsBelow(static_cast<std::int64_t>(mesh.submeshes.size())));
    // With one submesh its index is 0, so an edge index may run on into the submesh bits.
    const std::int32_t shared = mesh.submeshes.size() == 1 ? k.submeshBits : 0;
    k.edgeBits = std::max(k.edgeBits, BitsBelow(longest) - shared);
    return k;
}

CatmullClark::PointKey CatmullClark::GetFacePointKey(std::int32_t si, std::int32_t fi) {
    return KeyLayout{}.FacePoint(si, fi);
}

CatmullClark::PointKey CatmullClark::GetEdgePointKey(std::int32_t si, std::int32_t fi, std::int32_t ei) {
    return KeyLayout{}.EdgePoint(si, fi, ei);
}

void CatmullClark::CheckForVertexKeys(const MeshX& mesh) {
    const std::string op = "Subdivide: ";
    std::int64_t faces = 0, corners = 0, largest = 0;
    for (const Submesh& s : mesh.submeshes) {
        faces += s.faces.Count();
        corners += s.faces.ItemCount();
        largest = std::max<std::int64_t>(largest, s.faces.Count());
    }
    // A step makes one quad per corner and at most one position and one vertex per face and corner.
    constexpr std::int64_t indexable = std::numeric_limits<std::int32_t>::max();
    const std::int64_t resultCorners = 4 * corners;
    const std::int64_t resultPoints =
        std::max<std::int64_t>(static_cast<std::int64_t>(mesh.positions.size()), mesh.vertexCount()) + faces + corners;
    if (resultCorners > indexable || resultPoints > indexable)
        throw KeyLimitExceeded(op + "a step of " + std::to_string(faces) + " faces makes " +
                               std::to_string(resultCorners) + " face corners and up to " +
                               std::to_string(resultPoints) + " points, more than the " + std::to_string(indexable) +
                               " a mesh indexes");
    const KeyLayout keys = KeyLayout::For(mesh);
    if (keys.Bits(largest) > 64)
        throw KeyLimitExceeded(op + "the point keys of " + std::to_string(mesh.submeshes.size()) +
                               " submeshes of up to " + std::to_string(largest) + " faces need " +
                               std::to_string(keys.Bits(largest)) + " bits, more than 64");
}

void CatmullClark::Prepare(MeshX& mesh, std::int32_t threads) {
    const char* op = "Subdivide: ";
    CollapseRepeatedCorners(mesh);
    if (!mesh.helpersInited()) mesh.BuildTopology(true, threads);
    if (!mesh.normalPerPosition) mesh.MakeNormalPerPosition();
    CheckForVertexKeys(mesh);

    const MeshX::Corners& cs = mesh.corners;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    const std::int32_t P = static_cast<std::int32_t>(mesh.positions.size());
    const std::int32_t V = static_cast<std::int32_t>(pis.size());
    const std::int32_t S = static_cast<std::int32_t>(mesh.submeshes.size());
    // The fast path trusts the tables, so refuse tables that no longer fit the mesh.
    bool stale = mesh.positionVertices->Count() != P || mesh.vertexEdges->Count() != V ||
                 static_cast<std::int32_t>(cs.submeshFaceBase.size()) != S + 1;
    for (std::int32_t s = 0; !stale && s < S; ++s)
        stale = cs.submeshFaceBase[s + 1] - cs.submeshFaceBase[s] != mesh.submeshes[s].faces.Count() ||
                cs.submeshCornerBase[s + 1] - cs.submeshCornerBase[s] != mesh.submeshes[s].faces.ItemCount();
    for (std::int32_t v = 0; !stale && v < V; ++v) stale = pis[v] < 0 || pis[v] >= P;
    if (stale) throw InvalidOperation(std::string(op) + "the helpers do not match the mesh; call InitHelpers");
}

MeshX CatmullClark::Subdivide(MeshX& mesh, Options options) {
    Prepare(mesh, std::max(1, options.threads));
    MeshX result;
    SubdivideStep(mesh, options, false, result);
    return result;
}

detail::Step CatmullClark::StepOver(const MeshX& mesh, std::int32_t positions, const std::int8_t* type,
                                    const std::int32_t* pointVertex, const std::int32_t* resultPis,
                                    const UninitializedVector<std::int32_t>& strays, std::int32_t strayBase,
                                    bool seamless, Options options, const std::vector<float>& edgeSharpness,
                                    const std::vector<float>& vertexSharpness) {
    const MeshX::Corners& cs = mesh.corners;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    const std::int32_t V = static_cast<std::int32_t>(pis.size());
    const std::int32_t S = static_cast<std::int32_t>(mesh.submeshes.size());
    const std::int32_t C = cs.submeshCornerBase[S];
    // One submesh keeps no start table: its corners' start vertices are the faces' items.
    const std::int32_t* start = C > 0 && cs.start.empty() ? mesh.submeshes[0].faces.Items().data() : cs.start.data();
    return Step{pis.data(), cs.faceStart.data(), cs.face.data(), start, cs.end.empty() ? nullptr : cs.end.data(),
                mesh.neighbors.data(), cs.outgoingStart.data(), cs.outgoing.data(), type, resultPis, pointVertex,
                strays.data(), static_cast<std::int32_t>(strays.size()), strayBase, seamless, positions - V, positions,
                V, cs.submeshFaceBase[S], C, options.boundaryInterpolation, std::max(1, options.threads),
                edgeSharpness.empty() ? nullptr : edgeSharpness.data(),
                vertexSharpness.empty() ? nullptr : vertexSharpness.data()};
}

template <class EndOf>
void CatmullClark::SharpnessOf(const MeshX& mesh, const std::int8_t* type, const std::int32_t* start,
                               const EndOf& endOf, std::vector<float>& edgeSharpness,
                               std::vector<float>& vertexSharpness) {
    edgeSharpness.clear();
    vertexSharpness.clear();
    if (mesh.creases.empty() && mesh.sharpCorners.empty()) return;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    const auto P = static_cast<std::int32_t>(mesh.positions.size());
    auto check = [&](std::int32_t p, const char* what) {
        if (p < 0 || p >= P)
            throw IndexOutOfRange(std::string("Subdivide: ") + what + " position index " + std::to_string(p) +
                                  " out of range [0, " + std::to_string(P) + ")");
    };
    auto pair = [](std::int32_t a, std::int32_t b) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b))) << 32) |
               static_cast<std::uint32_t>(std::max(a, b));
    };
    std::unordered_map<std::uint64_t, float> byPair;
    for (const Crease& c : mesh.creases) {
        check(c.a, "crease");
        check(c.b, "crease");
        byPair[pair(c.a, c.b)] = c.sharpness;
    }
    const std::int32_t C = static_cast<std::int32_t>(mesh.neighbors.size());
    edgeSharpness.assign(static_cast<std::size_t>(C), 0.0f);
    if (!byPair.empty())
        for (std::int32_t g = 0; g < C; ++g) {
            if (type[g] == kBoundary) continue;
            const auto it = byPair.find(pair(pis[start[g]], pis[endOf(g)]));
            if (it != byPair.end()) edgeSharpness[static_cast<std::size_t>(g)] = it->second;
        }
    vertexSharpness.assign(static_cast<std::size_t>(P), 0.0f);
    for (const SharpCorner& c : mesh.sharpCorners) {
        check(c.position, "sharp corner");
        vertexSharpness[static_cast<std::size_t>(c.position)] = c.sharpness;
    }
}

void CatmullClark::SubdivideStep(const MeshX& mesh, Options options, bool deriveTopology, MeshX& result,
                                 detail::StepRecord* record) {
    const MeshX::Corners& cs = mesh.corners;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    const std::int32_t P = static_cast<std::int32_t>(mesh.positions.size());
    const std::int32_t V = static_cast<std::int32_t>(pis.size());
    const std::int32_t S = static_cast<std::int32_t>(mesh.submeshes.size());
    const std::int32_t F = cs.submeshFaceBase[S];
    const std::int32_t C = cs.submeshCornerBase[S];
    const UninitializedVector<std::int32_t>& nb = mesh.neighbors;
    const std::int32_t threads = std::max(1, options.threads);

    // One submesh keeps no start table: its corners' start vertices are the faces' items.
    const bool startsInFaces = C > 0 && cs.start.empty();
    const std::int32_t* start = startsInFaces ? mesh.submeshes[0].faces.Items().data() : cs.start.data();
    auto endOf = [&](std::int32_t g) { return cs.end.empty() ? start[cs.NextCorner(g)] : cs.end[g]; };

    // A new std::vector is filled with zeros in one serial pass. With threads to spare, the arrays of
    // the result's faces, whose sizes are known now, are made beside the passes below, and its
    // positions beside the numbering.
    struct FaceArrays {
        std::vector<std::int32_t> offsets, items;
    };
    // The result's arrays lend their storage; everything else about it is replaced.
    std::vector<FaceArrays> faceArrays(static_cast<std::size_t>(S));
    for (std::size_t si = 0; si < std::min(faceArrays.size(), result.submeshes.size()); ++si) {
        auto [offsets, items] = result.submeshes[si].faces.TakeParts();
        faceArrays[si] = {std::move(offsets), std::move(items)};
    }
    result.submeshes.clear();
    std::vector<std::int32_t> resultPis = result.posIndices ? std::move(*result.posIndices) : std::vector<std::int32_t>{};
    result.posIndices.reset();
    result.positionVertices.reset();
    result.vertexEdges.reset();
    result.buildMode = false;
    DerivedTopology derived{std::move(result.corners.start), std::move(result.neighbors),
                            std::move(result.corners.outgoingStart), std::move(result.corners.outgoing)};
    result.corners = {};
    result.neighbors = {};
    if (!VC::HasNormal(mesh.content)) result.normals.clear();
    if (!VC::HasTangent(mesh.content)) result.tangents.clear();
    constexpr VertexContent uvContent[4] = {VertexContent::uv0, VertexContent::uv1, VertexContent::uv2,
                                            VertexContent::uv3};
    std::vector<Vec2>* resultUvs[4] = {&result.uvs0, &result.uvs1, &result.uvs2, &result.uvs3};
    for (std::size_t k = 0; k < 4; ++k)
        if (!VC::Has(mesh.content, uvContent[k])) resultUvs[k]->clear();
    if (!VC::HasColor(mesh.content)) result.colors.clear();
    // Declared after what they write, so that an exception waits for them before freeing it.
    const bool spareThreads = threads > 1 && C >= detail::kParallelGrain;
    detail::BackgroundTask makeFaces(spareThreads), makePositions(spareThreads);
    makeFaces.Run([&] {
        for (std::int32_t si = 0; si < S; ++si) {
            const std::size_t quads = mesh.submeshes[si].faces.Items().size();
            std::vector<std::int32_t>& offsets = faceArrays[si].offsets;
            detail::SizeLarge(offsets, quads + 1, threads);
            detail::ParallelFor(threads, static_cast<std::int64_t>(quads) + 1,
                                [&](std::int32_t q) { offsets[q] = 4 * q; });
            detail::SizeLarge(faceArrays[si].items, 4 * quads, threads);
        }
    });

    // Edge types, and the vertex each edge key names. Numbering is a prefix count, so blocks count
    // first and number second. Where links run one way, later keys overwrite earlier ones, as they
    // would in a key table: that order needs one block.
    detail::CornerScratch& scratch = detail::ThreadCornerScratch();
    std::int8_t* type = detail::ScratchLarge(scratch.flags, static_cast<std::size_t>(C), threads);
    std::int32_t* edgeVertex = detail::ScratchLarge(scratch.keys, static_cast<std::size_t>(C), threads);
    // With links both ways no key is overwritten, so a corner's own key names its first vertex.
    std::int32_t* pointVertex =
        cs.derivable ? edgeVertex : detail::ScratchLarge(scratch.cursors, static_cast<std::size_t>(C), threads);
    const std::int32_t blocks = cs.derivable ? detail::BlockCount(threads, C) : 1;
    if (!cs.derivable) std::fill(edgeVertex, edgeVertex + C, -1);
    std::vector<std::int32_t> blockPoints(static_cast<std::size_t>(blocks) + 1),
        blockVertices(static_cast<std::size_t>(blocks) + 1);
    detail::ForEachBlock(blocks, C, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
        std::int32_t points = 0, vertices = 0;
        for (auto g = static_cast<std::int32_t>(begin); g < end; ++g) {
            const std::int32_t n = nb[g];
            std::int8_t t = kBoundary;
            if (n >= 0) {
                const std::int32_t a = start[g], bv = endOf(g), c = start[n], d = endOf(n);
                t = a > c ? kBack : static_cast<std::int8_t>((a != d ? 1 : 0) + (bv != c ? 2 : 0));
            }
            type[g] = t;
            if (t == kBack) continue;
            ++points;
            vertices += t == kBoundary || t == kSolid ? 1 : 2;
        }
        blockPoints[b + 1] = points;
        blockVertices[b + 1] = vertices;
    });
    blockPoints[0] = P + F;
    blockVertices[0] = V + F;
    for (std::int32_t b = 0; b < blocks; ++b) {
        blockPoints[b + 1] += blockPoints[b];
        blockVertices[b + 1] += blockVertices[b];
    }
    const std::int32_t edgePoints = blockPoints[blocks] - (P + F);
    const std::size_t positionCount = static_cast<std::size_t>(P + F + edgePoints);
    makePositions.Run([&] {
        // Without positions in the content the passes leave them zero.
        if (VC::HasPosition(mesh.content)) detail::SizeLarge(result.positions, positionCount, threads);
        else detail::AssignLarge(result.positions, positionCount, {}, threads);
        if (VC::HasNormal(mesh.content)) detail::SizeLarge(result.normals, positionCount, threads);
    });
    std::int32_t nextVertex = blockVertices[blocks];
    // Result vertices: copies of the source vertices at their own positions, then the face points,
    // then the edge points, then the strays. The numbering writes each edge point's vertices, so an edge
    // point's position is read off its first vertex and needs no table of its own. Strays, which only
    // meshes with one-way links have, are at most the back corners.
    // Every entry is written below, so entries of kept storage are left as they are until then.
    const std::size_t room =
        static_cast<std::size_t>(nextVertex) + (cs.derivable ? 0 : static_cast<std::size_t>(C - edgePoints));
    if (resultPis.capacity() < room) std::vector<std::int32_t>().swap(resultPis);
    detail::ReserveLarge(resultPis, room, threads);
    resultPis.resize(static_cast<std::size_t>(nextVertex));
    detail::ForEachBlock(blocks, C, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
        std::int32_t nextPoint = blockPoints[b], vertex = blockVertices[b];
        for (auto g = static_cast<std::int32_t>(begin); g < end; ++g) {
            const std::int8_t t = type[g];
            if (t == kBack) continue;
            pointVertex[g] = vertex;
            resultPis[vertex] = nextPoint;
            edgeVertex[g] = vertex++;
            if (t != kBoundary && t != kSolid) {
                resultPis[vertex] = nextPoint;
                edgeVertex[nb[g]] = vertex++;
            } else if (t == kSolid && cs.derivable) {
                // The back half shares the vertex; naming it here spares the faces a lookup through
                // the partner. Links both ways mean no other corner writes this entry.
                edgeVertex[nb[g]] = vertex - 1;
            }
            ++nextPoint;
        }
    });

    // Where a third face along the same positions took a back edge's partner over, the partner's pair
    // registers another edge's key, and the back edge is left without a point. Like the far side of a
    // seam, it gets a vertex of its own at the edge point it was paired with.
    UninitializedVector<std::int32_t>& strays = strayScratch;
    strays.clear();
    if (!cs.derivable)
        for (std::int32_t g = 0; g < C; ++g)
            if (type[g] == kBack && edgeVertex[g] < 0 && type[nb[g]] != kSolid) strays.push_back(g);
    const std::int32_t strayBase = nextVertex;
    for (const std::int32_t g : strays) edgeVertex[g] = nextVertex++;
    // The vertex a corner's key names in the faces below.
    const bool derivable = cs.derivable;
    auto keyedVertex = [&](std::int32_t g) {
        if (derivable) return edgeVertex[g];
        return type[g] == kBack && type[nb[g]] == kSolid ? edgeVertex[nb[g]] : edgeVertex[g];
    };

    result.name = mesh.name + "/s";
    result.content = mesh.content;
    result.normalPerPosition = true;
    const std::size_t resultVertexCount = static_cast<std::size_t>(nextVertex);

    const bool seamless = blockVertices[blocks] - (V + F) == edgePoints;
    std::vector<float> edgeSharpness, vertexSharpness;
    SharpnessOf(mesh, type, start, endOf, edgeSharpness, vertexSharpness);
    const Step s = StepOver(mesh, P, type, pointVertex, resultPis.data(), strays, strayBase, seamless, options,
                            edgeSharpness, vertexSharpness);
    // Both halves of a crease carry it on one step lower, and so do sharp corners.
    result.creases.clear();
    result.sharpCorners.clear();
    if (!edgeSharpness.empty())
        for (std::int32_t g = 0; g < C; ++g) {
            const float next = detail::NextSharpness(edgeSharpness[g]);
            if (type[g] == kBack || type[g] == kBoundary || next <= 0.0f) continue;
            const std::int32_t point = PointOf(s, g);
            result.creases.push_back({pis[start[g]], point, next});
            result.creases.push_back({point, pis[endOf(g)], next});
        }
    for (const SharpCorner& c : mesh.sharpCorners)
        if (detail::NextSharpness(c.sharpness) > 0.0f)
            result.sharpCorners.push_back({c.position, detail::NextSharpness(c.sharpness)});
    // Quad meshes, every mesh after a first step among them, find a corner's face by arithmetic.
    const bool quadMesh = cs.quadsOnly;
    const auto smoothPositions = quadMesh ? SmoothPositions<false, true> : SmoothPositions<false, false>;
    const auto smoothNormals = quadMesh ? SmoothPositions<true, true> : SmoothPositions<true, false>;
    const auto smoothTangents = quadMesh ? SmoothVertices<Vec3, true, true> : SmoothVertices<Vec3, true, false>;
    const auto smoothUvs = quadMesh ? SmoothVertices<Vec2, false, true> : SmoothVertices<Vec2, false, false>;
    const auto smoothColors = quadMesh ? SmoothVertices<Vec4, false, true> : SmoothVertices<Vec4, false, false>;
    makePositions.Wait();
    smoothPositions(s, mesh.positions.data(), result.positions.data(), VC::HasPosition(mesh.content));
    if (VC::HasNormal(mesh.content)) {
        smoothNormals(s, mesh.normals.data(), result.normals.data(), true);
    }

    detail::ParallelFor(threads, V, [&](std::int32_t v) { resultPis[v] = pis[v]; });
    detail::ParallelFor(threads, F, [&](std::int32_t f) { resultPis[V + f] = P + f; });
    resultPis.resize(resultVertexCount);
    // A stray sits where its partner's key points; a partner that is a stray itself passes on to its
    // own partner, whose start vertex is lower, so the chain ends.
    for (std::size_t i = 0; i < strays.size(); ++i) {
        std::int32_t t = nb[strays[i]];
        while (keyedVertex(t) >= strayBase) t = nb[t];
        resultPis[static_cast<std::size_t>(strayBase) + i] = resultPis[keyedVertex(t)];
    }
    result.posIndices = std::move(resultPis);
    if (VC::HasTangent(mesh.content)) {
        detail::SizeLarge(result.tangents, resultVertexCount, threads);
        smoothTangents(s, mesh.tangents.data(), result.tangents.data());
    }
    const std::vector<Vec2>* srcUvs[4] = {&mesh.uvs0, &mesh.uvs1, &mesh.uvs2, &mesh.uvs3};
    std::vector<Vec2>* dstUvs[4] = {&result.uvs0, &result.uvs1, &result.uvs2, &result.uvs3};
    constexpr VertexContent uvBits[4] = {VertexContent::uv0, VertexContent::uv1, VertexContent::uv2,
                                         VertexContent::uv3};
    for (std::size_t k = 0; k < 4; ++k) {
        if (!VC::Has(mesh.content, uvBits[k])) continue;
        detail::SizeLarge(*dstUvs[k], resultVertexCount, threads);
        smoothUvs(s, srcUvs[k]->data(), dstUvs[k]->data());
    }
    if (VC::HasColor(mesh.content)) {
        detail::SizeLarge(result.colors, resultVertexCount, threads);
        smoothColors(s, mesh.colors.data(), result.colors.data());
    }

    // Faces: one quad per source corner, a quad parent's children rotated to keep its first corner.
    result.submeshes.resize(static_cast<std::size_t>(S));
    makeFaces.Wait();
    for (std::int32_t si = 0; si < S; ++si) {
        const RaggedArray<std::int32_t>& faces = mesh.submeshes[si].faces;
        const std::vector<std::int32_t>& items = faces.Items();
        const std::int32_t cornerBase = cs.submeshCornerBase[si], faceBase = cs.submeshFaceBase[si];
        std::vector<std::int32_t>& out = faceArrays[si].items;
        detail::ParallelFor(threads, faces.Count(), [&](std::int32_t f) {
            const std::int32_t first = faces.Offsets()[f], n = faces.Length(f);
            const std::int32_t g0 = cornerBase + first;
            const std::int32_t fv = V + faceBase + f;
            std::int32_t* o = out.data() + 4 * static_cast<std::size_t>(first);
            if (n == 4) {
                // Child i is (corner i, edge i, face point, edge i - 1) turned by i places.
                const std::int32_t e0 = keyedVertex(g0), e1 = keyedVertex(g0 + 1), e2 = keyedVertex(g0 + 2),
                                   e3 = keyedVertex(g0 + 3);
                const std::int32_t* c = items.data() + first;
                const std::int32_t quad[16] = {c[0], e0, fv, e3, e0, c[1], e1, fv, fv, e1, c[2], e2, e3, fv, e2, c[3]};
                std::copy(quad, quad + 16, o);
            } else if (n > 0) {
                std::int32_t prev = keyedVertex(g0 + n - 1);
                const std::int32_t last = prev;
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t cur = i == n - 1 ? last : keyedVertex(g0 + i);
                    o[4 * i] = items[first + i];
                    o[4 * i + 1] = cur;
                    o[4 * i + 2] = fv;
                    o[4 * i + 3] = prev;
                    prev = cur;
                }
            }
        });
        result.submeshes[si].faces = RaggedArray<std::int32_t>::FromParts(std::move(faceArrays[si].offsets), std::move(out));
    }
    if (deriveTopology && cs.derivable) {
        MeshX::Corners& rc = result.corners;
        rc.submeshFaceBase = cs.submeshCornerBase;
        rc.submeshCornerBase.resize(cs.submeshCornerBase.size());
        for (std::size_t si = 0; si < cs.submeshCornerBase.size(); ++si)
            rc.submeshCornerBase[si] = 4 * cs.submeshCornerBase[si];
        const auto derive = quadMesh ? DeriveTopology<true> : DeriveTopology<false>;
        derive(s, result.submeshes, rc.submeshCornerBase, static_cast<std::int32_t>(positionCount), derived);
        rc.quadsOnly = true;
        rc.derivable = true;
        rc.start = std::move(derived.start);
        rc.outgoingStart = std::move(derived.outgoingStart);
        rc.outgoing = std::move(derived.outgoing);
        result.neighbors = std::move(derived.neighbors);
    } else {
        // Kept empty for a later step into the same mesh.
        result.corners.start = std::move(derived.start);
        result.corners.start.clear();
        result.corners.outgoingStart = std::move(derived.outgoingStart);
        result.corners.outgoingStart.clear();
        result.corners.outgoing = std::move(derived.outgoing);
        result.corners.outgoing.clear();
        result.neighbors = std::move(derived.neighbors);
        result.neighbors.clear();
    }
    if (record) {
        record->edgeSharpness = std::move(edgeSharpness);
        record->vertexSharpness = std::move(vertexSharpness);
        record->type.assign(type, type + C);
        record->pointVertex.assign(pointVertex, pointVertex + C);
        record->strays.assign(strays.data(), strays.data() + strays.size());
        record->strayBase = strayBase;
        record->positions = P;
        record->seamless = seamless;
    }
    detail::TrimScratch(scratch.flags, scratch.keys, scratch.cursors, strays);
}

MeshX CatmullClark::Subdivide(MeshX& mesh, std::int32_t iterations, Options options, const StepHook& onStep) {
    if (iterations < 1) return mesh;
    MeshX result, between;
    SubdivideSteps(mesh, iterations, options, result, between, onStep);
    return result;
}

void CatmullClark::Subdivide(MeshX& mesh, std::int32_t iterations, Options options, MeshX& out,
                             const StepHook& onStep) {
    if (&out == &mesh) throw InvalidOperation("Subdivide: the output must be another mesh than the source");
    if (iterations < 1) {
        out = mesh;
        return;
    }
    // The steps before the last write into a mesh kept per thread, up to the size that scratch is kept to.
    thread_local MeshX between;
    SubdivideSteps(mesh, iterations, options, out, between, onStep);
    std::size_t bytes = between.positions.capacity() * sizeof(Vec3) + between.normals.capacity() * sizeof(Vec3);
    for (const Submesh& s : between.submeshes) bytes += s.faces.Items().capacity() * sizeof(std::int32_t);
    if (bytes > detail::kKeptScratchBytes) between = MeshX{};
}

void CatmullClark::SubdivideSteps(MeshX& mesh, std::int32_t iterations, Options options, MeshX& out, MeshX& between,
                                  const StepHook& onStep) {
    const std::string name = mesh.name;
    const std::int32_t threads = std::max(1, options.threads);
    // The caller's mesh is prepared and checked by the one-step form; the meshes in between are seen
    // by nobody else, so each step hands the next its topology when it can derive it, and the next
    // builds only the flat topology otherwise. Their normals are per position already. The steps take
    // turns between the two meshes so that the last one writes into `out`.
    for (std::int32_t i = 0; i < iterations; ++i) {
        const bool last = i + 1 == iterations;
        MeshX& target = (iterations - 1 - i) % 2 == 0 ? out : between;
        MeshX& current = &target == &out ? between : out;
        if (i == 0) {
            Prepare(mesh, threads);
        } else {
            if (!current.corners.derivable) current.BuildTopology(false, threads);
            CheckForVertexKeys(current);
        }
        const MeshX& source = i == 0 ? mesh : current;
        StepProgress progress{i + 1, iterations, source.faceCount(), false};
        if (onStep) onStep(progress);
        SubdivideStep(source, options, !last, target);
        if (onStep) {
            progress.done = true;
            onStep(progress);
        }
    }
    out.name = name + "/s" + std::to_string(iterations);
}

}  // namespace meshx

// Topology of a MeshX. Every face corner gets a global id in edge walk order, so the helper tables
// are flat integer arrays built by counting sorts. The orders they promise (vertex edges in face walk
// order, vertices of a position ascending, neighbour search by first match) fall out of the sorts
// being stable; the pairing itself is the plain search, run over a per-position list of outgoing
// corners that keeps every candidate's end position beside it.

#include "meshx/MeshX.h"

#include "CornerScratch.h"
#include "LargeArrays.h"

#include <algorithm>
#include <string>

namespace meshx {

namespace {

std::string RangeText(std::int32_t i, std::size_t size) {
    return std::to_string(i) + " out of range [0, " + std::to_string(size) + ")";
}

// Faces longer than this find repeated vertices through a table instead of a scan.
constexpr std::int32_t kScanLimit = 16;

// Stand-ins for the tables that InitHelpers keeps, when they are not kept; reused by the next call on
// the same thread.
struct HelperScratch {
    std::vector<std::int32_t> edgeCount, posOffsets, posItems;
};
thread_local HelperScratch helperScratch;

}  // namespace

std::span<const std::int32_t> MeshX::GetFaceVertexIndices(Face f) const {
    if (f.submesh < 0 || static_cast<std::size_t>(f.submesh) >= submeshes.size())
        throw IndexOutOfRange("GetFaceVertexIndices: submesh index " + RangeText(f.submesh, submeshes.size()));
    return submeshes[static_cast<std::size_t>(f.submesh)].faces.At(f.index, "GetFaceVertexIndices");
}

std::array<std::int32_t, 2> MeshX::GetEdgeVertexIndices(Edge e) const {
    const std::span<const std::int32_t> face = GetFaceVertexIndices(e.face);
    if (e.index < 0 || static_cast<std::size_t>(e.index) >= face.size())
        throw IndexOutOfRange("GetEdgeVertexIndices: edge index " + RangeText(e.index, face.size()));
    const std::int32_t start = face[static_cast<std::size_t>(e.index)];
    return {start, GetNextInFace(face, start, 1)};
}

std::int32_t MeshX::GetIndexInFace(std::span<const std::int32_t> face, std::int32_t v) {
    for (std::size_t i = 0; i < face.size(); ++i)
        if (face[i] == v) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t MeshX::GetNextInFace(std::span<const std::int32_t> face, std::int32_t v, std::int32_t shift) {
    const std::int32_t n = static_cast<std::int32_t>(face.size());
    if (n == 0) throw IndexOutOfRange("GetNextInFace: the face is empty");
    const std::int32_t i = (GetIndexInFace(face, v) + shift + n) % n;
    if (i < 0) throw IndexOutOfRange("GetNextInFace: index " + RangeText(i, face.size()));
    return face[static_cast<std::size_t>(i)];
}

Edge MeshX::GetNextInFace(Edge edge, std::int32_t shift) const {
    const std::int32_t n = static_cast<std::int32_t>(GetFaceVertexIndices(edge.face).size());
    if (n == 0) throw IndexOutOfRange("GetNextInFace: the face is empty");
    return Edge{edge.face, (edge.index + shift + n) % n};
}

void MeshX::InitHelpers() {
    BuildTopology(true);
    // Called on its own, no step follows to reuse the shared working arrays.
    detail::CornerScratch& shared = detail::ThreadCornerScratch();
    detail::TrimScratch(shared.flags, shared.keys, shared.cursors);
}

void MeshX::BuildTopology(bool tables, std::int32_t threads) {
    const char* op = "InitHelpers";
    if (!posIndices) throw InvalidOperation(std::string(op) + ": the mesh has no vertices");
    const std::vector<std::int32_t>& pis = *posIndices;
    const std::int32_t vertexCount = static_cast<std::int32_t>(pis.size());
    const std::int32_t positionCount = static_cast<std::int32_t>(positions.size());
    for (std::int32_t v = 0; v < vertexCount; ++v)
        if (pis[v] < 0 || pis[v] >= positionCount)
            throw IndexOutOfRange(std::string(op) + ": position index " + RangeText(pis[v], positions.size()) +
                                  " at vertex " + std::to_string(v));

    Corners c;
    const std::int32_t submeshCount = static_cast<std::int32_t>(submeshes.size());
    c.submeshFaceBase.resize(static_cast<std::size_t>(submeshCount) + 1);
    c.submeshCornerBase.resize(static_cast<std::size_t>(submeshCount) + 1);
    std::int64_t faceTotal = 0, cornerTotal = 0;
    for (std::int32_t s = 0; s < submeshCount; ++s) {
        c.submeshFaceBase[s] = static_cast<std::int32_t>(faceTotal);
        c.submeshCornerBase[s] = static_cast<std::int32_t>(cornerTotal);
        faceTotal += submeshes[s].faces.Count();
        cornerTotal += submeshes[s].faces.ItemCount();
        if (cornerTotal > INT32_MAX - 1) throw IndexOutOfRange(std::string(op) + ": too many face corners");
    }
    c.submeshFaceBase[submeshCount] = static_cast<std::int32_t>(faceTotal);
    c.submeshCornerBase[submeshCount] = static_cast<std::int32_t>(cornerTotal);
    const std::size_t F = static_cast<std::size_t>(faceTotal), C = static_cast<std::size_t>(cornerTotal);
    for (std::int32_t s = 0; c.quadsOnly && s < submeshCount; ++s) {
        const std::vector<std::int32_t>& offsets = submeshes[s].faces.Offsets();
        for (std::size_t f = 0; c.quadsOnly && f + 1 < offsets.size(); ++f)
            c.quadsOnly = offsets[f + 1] - offsets[f] == 4;
    }

    // Corners: face, start, end (the successor of the start vertex's first occurrence), and whether
    // the corner is that first occurrence. One submesh's starts are its faces' items, and where no
    // face repeats a vertex every end is the next corner's start: neither table is then kept.
    HelperScratch& scratch = helperScratch;
    if (!c.quadsOnly) {
        detail::ReserveLarge(c.faceStart, F + 1);
        detail::ReserveLarge(c.face, C);
    }
    const bool startsInFaces = submeshCount == 1;
    if (!startsInFaces) detail::ReserveLarge(c.start, C);
    detail::CornerScratch& shared = detail::ThreadCornerScratch();
    std::int8_t* first = detail::ScratchLarge(shared.flags, C);
    std::vector<std::int32_t> seenFace, seenIndex;  // for long faces: last face and first index per vertex
    // Index in the face of the first occurrence of its entry i; a long face's entries are visited in order.
    auto firstIndex = [&](const std::int32_t* face, std::int32_t n, std::int32_t i, std::int32_t gf) {
        const std::int32_t v = face[i];
        if (n <= kScanLimit) {
            for (std::int32_t k = 0; k < i; ++k)
                if (face[k] == v) return k;
            return i;
        }
        if (seenFace.empty()) {
            seenFace.assign(static_cast<std::size_t>(vertexCount), -1);
            seenIndex.assign(static_cast<std::size_t>(vertexCount), 0);
        }
        if (seenFace[v] == gf) return seenIndex[v];
        seenFace[v] = gf;
        seenIndex[v] = i;
        return i;
    };
    bool repeats = false;
    std::vector<std::int32_t> ownEdgeCount, ownPosOffsets, ownPosItems;
    std::vector<std::int32_t>& edgeCount = tables ? ownEdgeCount : scratch.edgeCount;
    detail::AssignLarge(edgeCount, static_cast<std::size_t>(vertexCount) + 1);
    for (std::int32_t s = 0; s < submeshCount; ++s) {
        const std::vector<std::int32_t>& offsets = submeshes[s].faces.Offsets();
        const std::vector<std::int32_t>& items = submeshes[s].faces.Items();
        const std::int32_t faceBase = c.submeshFaceBase[s], cornerBase = c.submeshCornerBase[s];
        const std::int32_t faceCount = submeshes[s].faces.Count();
        for (std::int32_t f = 0; f < faceCount; ++f) {
            const std::int32_t o = offsets[f], n = offsets[f + 1] - o;
            const std::int32_t gf = faceBase + f, g0 = cornerBase + o;
            if (!c.quadsOnly) c.faceStart.push_back(g0);
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t v = items[o + i];
                if (v < 0 || v >= vertexCount)
                    throw IndexOutOfRange(std::string(op) + ": vertex index " + RangeText(v, pis.size()) +
                                          " in face " + std::to_string(f) + " of submesh " + std::to_string(s));
                if (!c.quadsOnly) c.face.push_back(gf);
                if (!startsInFaces) c.start.push_back(v);
            }
            for (std::int32_t i = 0; i < n; ++i) {
                const bool isFirst = firstIndex(items.data() + o, n, i, gf) == i;
                first[g0 + i] = isFirst;
                if (isFirst) ++edgeCount[items[o + i] + 1];
                else repeats = true;
            }
        }
    }
    if (!c.quadsOnly) c.faceStart.push_back(static_cast<std::int32_t>(C));
    if (repeats) {
        detail::ReserveLarge(c.end, C);
        for (std::int32_t s = 0; s < submeshCount; ++s) {
            const std::vector<std::int32_t>& offsets = submeshes[s].faces.Offsets();
            const std::int32_t* items = submeshes[s].faces.Items().data();
            for (std::int32_t f = 0; f < submeshes[s].faces.Count(); ++f) {
                const std::int32_t o = offsets[f], n = offsets[f + 1] - o;
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t j = firstIndex(items + o, n, i, c.submeshFaceBase[s] + f);
                    c.end.push_back(items[o + (j + 1 == n ? 0 : j + 1)]);
                }
            }
        }
    }
    const std::int32_t* start = startsInFaces ? submeshes[0].faces.Items().data() : c.start.data();
    auto endOf = [&](std::size_t g) { return repeats ? c.end[g] : start[c.NextCorner(static_cast<std::int32_t>(g))]; };
    for (std::int32_t v = 0; v < vertexCount; ++v) edgeCount[v + 1] += edgeCount[v];
    const std::int32_t firstTotal = edgeCount[vertexCount];

    // positionVertices: vertices grouped by position, ascending.
    std::vector<std::int32_t>& posOffsets = tables ? ownPosOffsets : scratch.posOffsets;
    detail::AssignLarge(posOffsets, static_cast<std::size_t>(positionCount) + 1);
    for (std::int32_t v = 0; v < vertexCount; ++v) ++posOffsets[pis[v] + 1];
    for (std::int32_t p = 0; p < positionCount; ++p) posOffsets[p + 1] += posOffsets[p];
    std::vector<std::int32_t>& posItems = tables ? ownPosItems : scratch.posItems;
    detail::AssignLarge(posItems, static_cast<std::size_t>(vertexCount));
    {
        std::int32_t* cursor = detail::ScratchLarge(shared.cursors, static_cast<std::size_t>(positionCount));
        std::copy(posOffsets.begin(), posOffsets.end() - 1, cursor);
        for (std::int32_t v = 0; v < vertexCount; ++v) posItems[cursor[pis[v]]++] = v;
    }

    // vertexEdges holds each vertex's first occurrences in walk order; the outgoing corners of a
    // position are its vertices' lists in positionVertices order, the order the neighbour search visits
    // them. A vertex's list is one block in both arrays, so one pass over the corners fills both; per
    // vertex, `cursor` holds the next vertexEdges slot and the shift from it to the outgoing slot.
    detail::ReserveLarge(c.outgoingStart, static_cast<std::size_t>(positionCount) + 1);
    std::int32_t* cursor = detail::ScratchLarge(shared.cursors, 2 * static_cast<std::size_t>(vertexCount));
    {
        std::int32_t k = 0;
        for (std::int32_t p = 0; p < positionCount; ++p) {
            c.outgoingStart.push_back(k);
            for (std::int32_t q = posOffsets[p]; q < posOffsets[p + 1]; ++q) {
                const std::int32_t w = posItems[q];
                cursor[2 * w] = edgeCount[w];
                cursor[2 * w + 1] = k - edgeCount[w];
                k += edgeCount[w + 1] - edgeCount[w];
            }
        }
        c.outgoingStart.push_back(k);
    }
    std::vector<Edge> edgeItems;
    if (tables) detail::AssignLarge(edgeItems, static_cast<std::size_t>(firstTotal));
    detail::SizeLarge(c.outgoing, static_cast<std::size_t>(firstTotal));
    std::int32_t* outgoingEnd = detail::ScratchLarge(shared.keys, static_cast<std::size_t>(firstTotal));
    for (std::int32_t s = 0; s < submeshCount; ++s) {
        const std::vector<std::int32_t>& offsets = submeshes[s].faces.Offsets();
        const std::int32_t faceCount = submeshes[s].faces.Count();
        const std::int32_t cornerBase = c.submeshCornerBase[s];
        for (std::int32_t f = 0; f < faceCount; ++f) {
            for (std::int32_t k = offsets[f]; k < offsets[f + 1]; ++k) {
                const std::int32_t g = cornerBase + k;
                if (!first[g]) continue;
                const std::int32_t v = start[g];
                const std::int32_t slot = cursor[2 * v]++;
                if (tables) edgeItems[slot] = Edge{Face{s, f}, k - offsets[f]};
                const std::int32_t out = slot + cursor[2 * v + 1];
                c.outgoing[out] = g;
                outgoingEnd[out] = pis[endOf(static_cast<std::size_t>(g))];
            }
        }
    }

    // Pairing: the first edge from the end position back to the start position; the partner's slot
    // is overwritten, so a third edge along the same positions can take a partner over. The search
    // reads only the tables, so with several threads every corner's match is found first, split over
    // them, and taken up in corner order after, `first` then marking the corners already taken as a
    // partner.
    auto firstMatch = [&](std::size_t g) {
        const std::int32_t a = pis[start[g]], b = pis[endOf(g)];
        for (std::int32_t k = c.outgoingStart[b], kEnd = c.outgoingStart[b + 1]; k < kEnd; ++k)
            if (outgoingEnd[k] == a) return c.outgoing[k];
        return std::int32_t{-1};
    };
    UninitializedVector<std::int32_t> nb;
    if (detail::BlockCount(threads, static_cast<std::int64_t>(C)) > 1) {
        detail::SizeLarge(nb, C, threads);
        detail::ParallelFor(threads, static_cast<std::int64_t>(C), [&](std::int32_t g) {
            nb[g] = firstMatch(static_cast<std::size_t>(g));
            first[g] = 0;
        });
        for (std::size_t g = 0; g < C; ++g) {
            const std::int32_t n = nb[g];
            if (first[g] || n < 0) continue;
            nb[n] = static_cast<std::int32_t>(g);
            first[n] = 1;
        }
    } else {
        detail::AssignLarge(nb, C, -1);
        for (std::size_t g = 0; g < C; ++g) {
            if (nb[g] != -1) continue;
            const std::int32_t n = firstMatch(g);
            if (n < 0) continue;
            nb[g] = n;
            nb[n] = static_cast<std::int32_t>(g);
        }
    }

    c.derivable = true;
    for (std::size_t g = 0; c.derivable && g < C; ++g)
        c.derivable = nb[g] < 0 || (nb[g] != static_cast<std::int32_t>(g) && nb[nb[g]] == static_cast<std::int32_t>(g));
    for (std::int32_t f = 0; c.derivable && f < static_cast<std::int32_t>(F); ++f) {
        const std::int32_t g0 = c.FirstCorner(f), n = c.FirstCorner(f + 1) - g0;
        c.derivable = n >= 3 && n <= kScanLimit;
        for (std::int32_t i = 1; c.derivable && i < n; ++i)
            for (std::int32_t k = 0; c.derivable && k < i; ++k)
                c.derivable = pis[start[g0 + i]] != pis[start[g0 + k]];
    }

    if (tables) {
        vertexEdges = RaggedArray<Edge>::FromParts(std::move(edgeCount), std::move(edgeItems));
        positionVertices = RaggedArray<std::int32_t>::FromParts(std::move(posOffsets), std::move(posItems));
    } else {
        vertexEdges.reset();
        positionVertices.reset();
    }
    neighbors = std::move(nb);
    corners = std::move(c);
    // The shared working arrays are trimmed by whoever comes last: the step, or InitHelpers.
    detail::TrimScratch(scratch.edgeCount, scratch.posOffsets, scratch.posItems);
}

std::int32_t MeshX::CornerStart(std::int32_t g) const {
    return corners.start.empty() ? submeshes[0].faces.Items()[static_cast<std::size_t>(g)] : corners.start[g];
}

std::int32_t MeshX::CornerEnd(std::int32_t g) const {
    return corners.end.empty() ? CornerStart(corners.NextCorner(g)) : corners.end[g];
}

void MeshX::RequireHelpers(const char* operation) const {
    if (!helpersInited()) throw InvalidOperation(std::string(operation) + ": the helpers are not built");
}

std::int32_t MeshX::CornerOf(Edge e, const char* operation) const {
    RequireHelpers(operation);
    const std::int32_t submeshCount = static_cast<std::int32_t>(corners.submeshCornerBase.size()) - 1;
    if (e.face.submesh < 0 || e.face.submesh >= submeshCount)
        throw IndexOutOfRange(std::string(operation) + ": submesh index " +
                              RangeText(e.face.submesh, static_cast<std::size_t>(submeshCount)));
    const std::int32_t faceCount =
        corners.submeshFaceBase[e.face.submesh + 1] - corners.submeshFaceBase[e.face.submesh];
    if (e.face.index < 0 || e.face.index >= faceCount)
        throw IndexOutOfRange(std::string(operation) + ": face index " +
                              RangeText(e.face.index, static_cast<std::size_t>(faceCount)));
    const std::int32_t gf = corners.submeshFaceBase[e.face.submesh] + e.face.index;
    const std::int32_t length = corners.FirstCorner(gf + 1) - corners.FirstCorner(gf);
    if (e.index < 0 || e.index >= length)
        throw IndexOutOfRange(std::string(operation) + ": edge index " +
                              RangeText(e.index, static_cast<std::size_t>(length)));
    return corners.FirstCorner(gf) + e.index;
}

Edge MeshX::EdgeOf(std::int32_t corner) const {
    const std::int32_t gf = corners.FaceOf(corner);
    const auto& bases = corners.submeshFaceBase;
    const std::int32_t s =
        static_cast<std::int32_t>(std::upper_bound(bases.begin(), bases.end(), gf) - bases.begin()) - 1;
    return Edge{Face{s, gf - bases[s]}, corner - corners.FirstCorner(gf)};
}

Edge MeshX::GetNeighbor(Edge e) const {
    const std::int32_t n = neighbors[CornerOf(e, "GetNeighbor")];
    return n < 0 ? Edge::Invalid : EdgeOf(n);
}

EdgeType MeshX::GetEdgeType(Edge e) const {
    const std::int32_t g = CornerOf(e, "GetEdgeType");
    const std::int32_t n = neighbors[g];
    if (n < 0) return EdgeType::boundary;
    const std::int32_t a = CornerStart(g), b = CornerEnd(g);
    const std::int32_t c = CornerStart(n), d = CornerEnd(n);
    if (a > c) return EdgeType::back;
    return static_cast<EdgeType>((a != d ? 1 : 0) + (b != c ? 2 : 0));
}

}  // namespace meshx

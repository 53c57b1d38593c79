// Topology of a MeshX. Every face corner gets a global id in edge walk order, so the helper tables
// are flat integer arrays built by counting sorts. The orders they promise (vertex edges in face walk
// order, vertices of a position ascending, neighbour search by first match) fall out of the sorts
// being stable; the pairing itself is the plain search, run over a per-position list of outgoing
// corners that keeps every candidate's end position beside it.

#include "meshx/MeshX.h"

#include "CornerScratch.h"
#include "LargeArrays.h"
#include "Parallel.h"

#include <algorithm>
#include <atomic>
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

// Whether bad(i) holds for some i in [0, n), the blocks looking at once.
template <class Bad>
bool AnyOf(std::int32_t threads, std::int64_t n, const Bad& bad) {
    const std::int32_t blocks = detail::BlockCount(threads, n);
    std::vector<char> found(static_cast<std::size_t>(blocks), 0);
    detail::ForEachBlock(blocks, n, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
        bool any = false;
        for (auto i = begin; i < end && !any; ++i) any = bad(static_cast<std::int32_t>(i));
        found[b] = any;
    });
    return std::find(found.begin(), found.end(), 1) != found.end();
}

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

void MeshX::InitHelpers(std::int32_t threads) {
    BuildTopology(true, threads);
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
    threads = std::max(1, threads);
    if (AnyOf(threads, vertexCount, [&](std::int32_t v) { return pis[v] < 0 || pis[v] >= positionCount; }))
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
    bool longFaces = false;
    for (std::int32_t s = 0; !longFaces && s < submeshCount; ++s) {
        const std::vector<std::int32_t>& offsets = submeshes[s].faces.Offsets();
        for (std::size_t f = 0; !longFaces && f + 1 < offsets.size(); ++f) {
            const std::int32_t n = offsets[f + 1] - offsets[f];
            if (n != 4) c.quadsOnly = false;
            longFaces = n > kScanLimit;
        }
    }

    // Faces split over threads count into shared tables with atomic adds; the orders that one thread
    // would give are put back by sorting each list afterwards. Long faces share a table of first
    // occurrences, so they keep to one thread.
    const std::int32_t faceThreads = longFaces ? 1 : threads;
    auto blocksOf = [&](std::int64_t n) { return detail::BlockCount(faceThreads, n); };
    const bool shared = blocksOf(static_cast<std::int64_t>(C)) > 1;
    auto bump = [shared](std::int32_t& count) { return detail::Bump(count, shared); };
    // Runs body(s, offsets, items, begin, end) for every submesh s, its faces split into blocks.
    auto forEachFace = [&](const auto& body) {
        for (std::int32_t s = 0; s < submeshCount; ++s) {
            const RaggedArray<std::int32_t>& faces = submeshes[s].faces;
            detail::ForEachBlock(blocksOf(faces.ItemCount()), faces.Count(),
                                 [&](std::int32_t, std::int64_t begin, std::int64_t end) {
                                     body(s, faces.Offsets().data(), faces.Items().data(),
                                          static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end));
                                 });
        }
    };

    // Corners: face, start, end (the successor of the start vertex's first occurrence), and whether
    // the corner is that first occurrence. One submesh's starts are its faces' items, and where no
    // face repeats a vertex every end is the next corner's start: neither table is then kept.
    HelperScratch& scratch = helperScratch;
    if (!c.quadsOnly) {
        detail::SizeLarge(c.faceStart, F + 1, threads);
        detail::SizeLarge(c.face, C, threads);
        c.faceStart[F] = static_cast<std::int32_t>(C);
    }
    const bool startsInFaces = submeshCount == 1;
    if (!startsInFaces) detail::SizeLarge(c.start, C, threads);
    detail::CornerScratch& sharedScratch = detail::ThreadCornerScratch();
    std::int8_t* first = detail::ScratchLarge(sharedScratch.flags, C, threads);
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
    std::atomic<bool> repeats{false}, badVertex{false};
    std::vector<std::int32_t> ownEdgeCount, ownPosOffsets, ownPosItems;
    std::vector<std::int32_t>& edgeCount = tables ? ownEdgeCount : scratch.edgeCount;
    detail::AssignLarge(edgeCount, static_cast<std::size_t>(vertexCount) + 1, 0, threads);
    const bool quadsOnly = c.quadsOnly;
    std::int32_t* faceStart = c.faceStart.data();
    std::int32_t* faceOf = c.face.data();
    std::int32_t* starts = c.start.data();
    std::int32_t* counts = edgeCount.data();
    forEachFace([&](std::int32_t s, const std::int32_t* offsets, const std::int32_t* items, std::int32_t begin,
                    std::int32_t end) {
        // Locals, not captures: the flags' byte stores would make every captured reference reload.
        const std::int32_t faceBase = c.submeshFaceBase[s], cornerBase = c.submeshCornerBase[s];
        const std::int32_t vertices = vertexCount;
        const bool ownStarts = !startsInFaces, ownFaces = !quadsOnly;
        std::int8_t* const flags = first;
        std::int32_t* const count = counts;
        bool bad = false, repeated = false;
        for (std::int32_t f = begin; f < end; ++f) {
            const std::int32_t o = offsets[f], n = offsets[f + 1] - o;
            const std::int32_t gf = faceBase + f, g0 = cornerBase + o;
            const std::int32_t* face = items + o;
            bool inRange = true;
            for (std::int32_t i = 0; i < n; ++i) inRange &= face[i] >= 0 && face[i] < vertices;
            if (!inRange) {
                bad = true;
                continue;
            }
            if (ownFaces) {
                faceStart[gf] = g0;
                std::fill_n(faceOf + g0, n, gf);
            }
            if (ownStarts) std::copy_n(face, n, starts + g0);
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t v = face[i];
                bool isFirst = true;
                if (n <= kScanLimit)
                    for (std::int32_t k = 0; k < i; ++k) isFirst &= face[k] != v;
                else
                    isFirst = firstIndex(face, n, i, gf) == i;
                flags[g0 + i] = isFirst;
                if (isFirst) bump(count[v + 1]);
                else repeated = true;
            }
        }
        if (bad) badVertex.store(true, std::memory_order_relaxed);
        if (repeated) repeats.store(true, std::memory_order_relaxed);
    });
    // The first face in order that names a vertex out of range is the one reported.
    if (badVertex)
        for (std::int32_t s = 0; s < submeshCount; ++s) {
            const RaggedArray<std::int32_t>& faces = submeshes[s].faces;
            for (std::int32_t f = 0; f < faces.Count(); ++f)
                for (const std::int32_t v : faces[f])
                    if (v < 0 || v >= vertexCount)
                        throw IndexOutOfRange(std::string(op) + ": vertex index " + RangeText(v, pis.size()) +
                                              " in face " + std::to_string(f) + " of submesh " + std::to_string(s));
        }
    if (repeats) {
        detail::SizeLarge(c.end, C, threads);
        std::int32_t* ends = c.end.data();
        forEachFace([&](std::int32_t s, const std::int32_t* offsets, const std::int32_t* items, std::int32_t begin,
                        std::int32_t end) {
            for (std::int32_t f = begin; f < end; ++f) {
                const std::int32_t o = offsets[f], n = offsets[f + 1] - o, g0 = c.submeshCornerBase[s] + o;
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t j = firstIndex(items + o, n, i, c.submeshFaceBase[s] + f);
                    ends[g0 + i] = items[o + (j + 1 == n ? 0 : j + 1)];
                }
            }
        });
    }
    const std::int32_t* start = startsInFaces ? submeshes[0].faces.Items().data() : c.start.data();
    const bool hasEnds = repeats;
    auto endOf = [&](std::size_t g) { return hasEnds ? c.end[g] : start[c.NextCorner(static_cast<std::int32_t>(g))]; };
    for (std::int32_t v = 0; v < vertexCount; ++v) edgeCount[v + 1] += edgeCount[v];
    const std::int32_t firstTotal = edgeCount[vertexCount];

    // positionVertices: vertices grouped by position, ascending.
    std::vector<std::int32_t>& posOffsets = tables ? ownPosOffsets : scratch.posOffsets;
    detail::AssignLarge(posOffsets, static_cast<std::size_t>(positionCount) + 1, 0, threads);
    const std::int32_t vertexBlocks = detail::BlockCount(threads, vertexCount);
    const bool vertexShared = vertexBlocks > 1;
    auto bumpVertex = [vertexShared](std::int32_t& count) { return detail::Bump(count, vertexShared); };
    detail::ForEachBlock(vertexBlocks, vertexCount, [&](std::int32_t, std::int64_t begin, std::int64_t end) {
        for (auto v = static_cast<std::int32_t>(begin); v < end; ++v) bumpVertex(posOffsets[pis[v] + 1]);
    });
    for (std::int32_t p = 0; p < positionCount; ++p) posOffsets[p + 1] += posOffsets[p];
    std::vector<std::int32_t>& posItems = tables ? ownPosItems : scratch.posItems;
    detail::AssignLarge(posItems, static_cast<std::size_t>(vertexCount), 0, threads);
    // Until the pairing fills it, the neighbour table's storage holds the sorts' cursors where it is
    // large enough: the build then needs no pages of its own for them.
    UninitializedVector<std::int32_t> nb;
    detail::SizeLarge(nb, C, threads);
    auto cursors = [&](std::size_t n) {
        return n <= C ? nb.data() : detail::ScratchLarge(sharedScratch.cursors, n, threads);
    };
    {
        std::int32_t* cursor = cursors(static_cast<std::size_t>(positionCount));
        std::copy(posOffsets.begin(), posOffsets.end() - 1, cursor);
        detail::ForEachBlock(vertexBlocks, vertexCount, [&](std::int32_t, std::int64_t begin, std::int64_t end) {
            for (auto v = static_cast<std::int32_t>(begin); v < end; ++v) posItems[bumpVertex(cursor[pis[v]])] = v;
        });
        if (vertexShared)
            detail::ParallelFor(threads, positionCount, [&](std::int32_t p) {
                std::sort(posItems.begin() + posOffsets[p], posItems.begin() + posOffsets[p + 1]);
            });
    }

    // vertexEdges holds each vertex's first occurrences in walk order; the outgoing corners of a
    // position are its vertices' lists in positionVertices order, the order the neighbour search visits
    // them. A vertex's list is one block in both arrays, so one pass over the corners fills both; per
    // vertex, `cursor` holds the next vertexEdges slot and the shift from it to the outgoing slot.
    // Blocks of positions count their corners first and place them second.
    detail::SizeLarge(c.outgoingStart, static_cast<std::size_t>(positionCount) + 1, threads);
    std::int32_t* cursor = cursors(2 * static_cast<std::size_t>(vertexCount));
    {
        const std::int32_t blocks = detail::BlockCount(threads, positionCount);
        std::vector<std::int32_t> blockStart(static_cast<std::size_t>(blocks) + 1, 0);
        if (blocks > 1)
            detail::ForEachBlock(blocks, positionCount, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
                std::int32_t k = 0;
                for (auto p = static_cast<std::int32_t>(begin); p < end; ++p)
                    for (std::int32_t q = posOffsets[p]; q < posOffsets[p + 1]; ++q)
                        k += edgeCount[posItems[q] + 1] - edgeCount[posItems[q]];
                blockStart[b + 1] = k;
            });
        for (std::int32_t b = 0; b < blocks; ++b) blockStart[b + 1] += blockStart[b];
        detail::ForEachBlock(blocks, positionCount, [&](std::int32_t b, std::int64_t begin, std::int64_t end) {
            std::int32_t k = blockStart[b];
            for (auto p = static_cast<std::int32_t>(begin); p < end; ++p) {
                c.outgoingStart[p] = k;
                for (std::int32_t q = posOffsets[p]; q < posOffsets[p + 1]; ++q) {
                    const std::int32_t w = posItems[q];
                    cursor[2 * w] = edgeCount[w];
                    cursor[2 * w + 1] = k - edgeCount[w];
                    k += edgeCount[w + 1] - edgeCount[w];
                }
            }
        });
        c.outgoingStart[positionCount] = firstTotal;
    }
    std::vector<Edge> edgeItems;
    if (tables) detail::AssignLarge(edgeItems, static_cast<std::size_t>(firstTotal), {}, threads);
    detail::SizeLarge(c.outgoing, static_cast<std::size_t>(firstTotal), threads);
    std::int32_t* outgoingEnd = detail::ScratchLarge(sharedScratch.keys, static_cast<std::size_t>(firstTotal), threads);
    std::int32_t* outgoing = c.outgoing.data();
    Edge* edges = edgeItems.data();
    forEachFace([&](std::int32_t s, const std::int32_t* offsets, const std::int32_t*, std::int32_t begin,
                    std::int32_t end) {
        const std::int32_t cornerBase = c.submeshCornerBase[s];
        const std::int8_t* const flags = first;
        const std::int32_t* const startOf = start;
        std::int32_t* const next = cursor;
        std::int32_t* const ends = outgoingEnd;
        const bool later = shared, keepEdges = tables;
        for (std::int32_t f = begin; f < end; ++f)
            for (std::int32_t k = offsets[f]; k < offsets[f + 1]; ++k) {
                const std::int32_t g = cornerBase + k;
                if (!flags[g]) continue;
                const std::int32_t v = startOf[g];
                const std::int32_t slot = bump(next[2 * v]);
                const std::int32_t out = slot + next[2 * v + 1];
                outgoing[out] = g;
                if (later) continue;  // the rest follows once each list is in corner order
                if (keepEdges) edges[slot] = Edge{Face{s, f}, k - offsets[f]};
                ends[out] = pis[endOf(static_cast<std::size_t>(g))];
            }
    });
    if (shared)
        detail::ParallelFor(threads, vertexCount, [&](std::int32_t v) {
            const std::int32_t shift = cursor[2 * v + 1];
            std::int32_t* list = c.outgoing.data() + shift;
            std::sort(list + edgeCount[v], list + edgeCount[v + 1]);
            for (std::int32_t slot = edgeCount[v]; slot < edgeCount[v + 1]; ++slot) {
                const std::int32_t g = list[slot];
                outgoingEnd[slot + shift] = pis[endOf(static_cast<std::size_t>(g))];
                if (!tables) continue;
                const std::int32_t gf = c.FaceOf(g);
                const auto& bases = c.submeshFaceBase;
                const std::int32_t s = submeshCount == 1 ? 0
                                                         : static_cast<std::int32_t>(
                                                               std::upper_bound(bases.begin(), bases.end(), gf) -
                                                               bases.begin()) - 1;
                edgeItems[static_cast<std::size_t>(slot)] = Edge{Face{s, gf - bases[s]}, g - c.FirstCorner(gf)};
            }
        });

    // Pairing: the first edge from the end position back to the start position; the partner's slot
    // is overwritten, so a third edge along the same positions can take a partner over. The search
    // reads only the tables, so with several threads every corner's match is found first, split over
    // them, and taken up in corner order after, `first` then marking the corners already taken as a
    // partner. Where every match is mutual, taking them up changes nothing.
    auto firstMatch = [&](std::size_t g) {
        const std::int32_t a = pis[start[g]], b = pis[endOf(g)];
        for (std::int32_t k = c.outgoingStart[b], kEnd = c.outgoingStart[b + 1]; k < kEnd; ++k)
            if (outgoingEnd[k] == a) return c.outgoing[k];
        return std::int32_t{-1};
    };
    const auto cornerCount = static_cast<std::int64_t>(C);
    if (detail::BlockCount(threads, cornerCount) > 1) {
        detail::SizeLarge(nb, C, threads);
        detail::ParallelFor(threads, cornerCount, [&](std::int32_t g) {
            nb[g] = firstMatch(static_cast<std::size_t>(g));
            first[g] = 0;
        });
        if (AnyOf(threads, cornerCount, [&](std::int32_t g) { return nb[g] >= 0 && nb[nb[g]] != g; }))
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

    c.derivable =
        !AnyOf(threads, cornerCount, [&](std::int32_t g) { return nb[g] >= 0 && (nb[g] == g || nb[nb[g]] != g); }) &&
        !AnyOf(threads, static_cast<std::int64_t>(F), [&](std::int32_t f) {
            const std::int32_t g0 = c.FirstCorner(f), n = c.FirstCorner(f + 1) - g0;
            if (n < 3 || n > kScanLimit) return true;
            for (std::int32_t i = 1; i < n; ++i)
                for (std::int32_t k = 0; k < i; ++k)
                    if (pis[start[g0 + i]] == pis[start[g0 + k]]) return true;
            return false;
        });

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

#include "PositionGather.h"

#include <algorithm>

namespace meshx::detail {

namespace {

// Finishes a mean whose summed weights are known to be `total`, a power of two: multiplying by its
// reciprocal is exact, so it gives the division's bits without the division.
template <bool Unit>
Vec3 FinishOver(const Sum<Vec3, Unit>& s, float total) {
    if constexpr (Unit) return s.Finish();
    else return Scale(s.sum, 1.0f / total);
}

// An edge's midpoint, its two ends added in the order the passes add them.
template <bool Unit>
[[gnu::always_inline]] inline Vec3 MidpointOf(Vec3 first, Vec3 second) {
    Sum<Vec3, Unit> m;
    m.Add(first);
    m.Add(second);
    return FinishOver(m, 2.0f);
}

// The face points read by vertex and edge points are scattered over the level, which misses the cache
// on large meshes; the lists say which ones ahead of time, so the reads this far ahead are asked for
// early. (The far ends they read are in the smaller source level, and asking for them cost more.)
constexpr std::int32_t kVerticesAhead = 16;
constexpr std::int32_t kEdgesAhead = 64;

// Runs body(begin, end) over [0, n) in the blocks `ParallelFor` would use, so each pass's loop is one
// function with its arrays in registers.
template <class Body>
void ForEachRange(std::int32_t threads, std::int32_t n, const Body& body) {
    ForEachBlock(BlockCount(threads, n), n, [&body](std::int32_t, std::int64_t begin, std::int64_t end) {
        body(static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end));
    });
}

}  // namespace

PositionGather::PositionGather(std::int32_t positions, std::int32_t faces, bool quadFaces)
    : P(positions), F(faces), quads(quadFaces) {}

std::unique_ptr<PositionGather> PositionGather::For(const Step& s, bool quads) {
    std::unique_ptr<PositionGather> g(new PositionGather(s.P, s.F, quads));
    if (!(quads ? g->Unroll<true>(s) : g->Unroll<false>(s))) return nullptr;
    return g;
}

template <bool Quads>
bool PositionGather::Unroll(const Step& s) {
    if constexpr (!Quads) faceStart.assign(s.faceStart, s.faceStart + s.F + 1);
    faceCorners.resize(static_cast<std::size_t>(s.C));
    for (std::int32_t g = 0; g < s.C; ++g) faceCorners[static_cast<std::size_t>(g)] = s.pis[s.start[g]];
    for (std::int32_t g = 0; g < s.C; ++g) {
        const std::int8_t t = s.type[g];
        if (t == kBack) continue;
        edgePoint.push_back(PointOf(s, g));
        edges.push_back(s.pis[s.start[g]]);
        edges.push_back(s.pis[End<Quads>(s, g)]);
        const bool boundary = t == kBoundary;
        edges.push_back(boundary ? -1 : s.P + FaceOf<Quads>(s, g));
        edges.push_back(boundary ? -1 : s.P + FaceOf<Quads>(s, s.nb[g]));
    }
    firstEdgePoint = edgePoint.empty() ? 0 : edgePoint.front();
    bool inOrder = true;
    for (std::size_t e = 0; e < edgePoint.size() && inOrder; ++e)
        inOrder = edgePoint[e] == firstEdgePoint + static_cast<std::int32_t>(e);
    if (inOrder) edgePoint = {};
    faceCount.resize(static_cast<std::size_t>(s.P));
    endCount.resize(static_cast<std::size_t>(s.P));
    std::vector<std::int32_t> interior, boundary;
    for (std::int32_t p = 0; p < s.P; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (p % kCheckpoint == 0) {
            faceCheckpoint.push_back(static_cast<std::int32_t>(vertexFaces.size()));
            endCheckpoint.push_back(static_cast<std::int32_t>(vertexEnds.size()));
        }
        interior.clear();
        boundary.clear();
        const std::int32_t cornerCount = s.outgoingStart[p + 1] - s.outgoingStart[p];
        for (std::int32_t q = s.outgoingStart[p]; q < s.outgoingStart[p + 1]; ++q) {
            const std::int32_t c = s.outgoing[q];
            for (const std::int32_t e : {c, PreviousCorner<Quads>(s, c)}) {
                const std::int8_t t = s.type[e];
                if (t == kBack) continue;
                const std::int32_t first = s.pis[s.start[e]], second = s.pis[End<Quads>(s, e)];
                if (first != p && second != p) return false;
                (t == kBoundary ? boundary : interior).push_back(first == p ? second : ~first);
            }
        }
        faceCount[i] = endCount[i] = 0;
        if (cornerCount == 0 ||
            (!boundary.empty() && (s.boundary == BI::fixBoundaries ||
                                   (s.boundary == BI::fixCorners && cornerCount == 1))))
            continue;
        const std::vector<std::int32_t>& ends = boundary.empty() ? interior : boundary;
        if (cornerCount > 0xFFFF || ends.size() > 0xFFFF) return false;
        if (boundary.empty()) {
            for (std::int32_t q = s.outgoingStart[p]; q < s.outgoingStart[p + 1]; ++q)
                vertexFaces.push_back(s.P + FaceOf<Quads>(s, s.outgoing[q]));
            faceCount[i] = static_cast<std::uint16_t>(cornerCount);
        }
        vertexEnds.insert(vertexEnds.end(), ends.begin(), ends.end());
        endCount[i] = static_cast<std::uint16_t>(ends.size());
    }
    if (s.P % kCheckpoint == 0) {  // so that where the lists end can be asked for too
        faceCheckpoint.push_back(static_cast<std::int32_t>(vertexFaces.size()));
        endCheckpoint.push_back(static_cast<std::int32_t>(vertexEnds.size()));
    }
    return true;
}

template <bool Unit>
void PositionGather::Run(const Vec3* src, Vec3* dst, std::int32_t threads) const {
    using S = Sum<Vec3, Unit>;
    const std::int32_t* corners = faceCorners.data();
    const std::int32_t P0 = P;
    if (quads) {
        ForEachRange(threads, F, [&](std::int32_t begin, std::int32_t end) {
            for (std::int32_t f = begin; f < end; ++f) {
                const std::int32_t* c = corners + 4 * static_cast<std::ptrdiff_t>(f);
                S acc;
                acc.Add(src[c[0]]);
                acc.Add(src[c[1]]);
                acc.Add(src[c[2]]);
                acc.Add(src[c[3]]);
                dst[P0 + f] = FinishOver(acc, 4.0f);
            }
        });
    } else {
        const std::int32_t* starts = faceStart.data();
        ForEachRange(threads, F, [&](std::int32_t begin, std::int32_t end) {
            for (std::int32_t f = begin; f < end; ++f) {
                S acc;
                for (std::int32_t g = starts[f]; g < starts[f + 1]; ++g) acc.Add(src[corners[g]]);
                dst[P0 + f] = acc.Finish();
            }
        });
    }
    const std::int32_t* edge = edges.data();
    const std::int32_t* points = edgePoint.empty() ? nullptr : edgePoint.data();
    const std::int32_t first = firstEdgePoint;
    const auto edgeCount = static_cast<std::int32_t>(edges.size() / 4);
    ForEachRange(threads, edgeCount, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t e = begin; e < end; ++e) {
            const std::int32_t* x = edge + 4 * static_cast<std::ptrdiff_t>(e);
            if (e + kEdgesAhead < edgeCount && x[4 * kEdgesAhead + 3] >= 0)
                __builtin_prefetch(dst + x[4 * kEdgesAhead + 3]);
            const Vec3 mid = MidpointOf<Unit>(src[x[0]], src[x[1]]);
            const std::int32_t slot = points ? points[e] : first + e;
            if (x[2] < 0) {
                dst[slot] = mid;
                continue;
            }
            S ep;
            ep.Add(mid, 2.0f);
            ep.Add(dst[x[2]]);
            ep.Add(dst[x[3]]);
            dst[slot] = FinishOver(ep, 4.0f);
        }
    });
    const std::uint16_t* faceCounts = faceCount.data();
    const std::uint16_t* endCounts = endCount.data();
    const std::int32_t* faces = vertexFaces.data();
    const std::int32_t* ends = vertexEnds.data();
    ForEachRange(threads, P0, [&](std::int32_t begin, std::int32_t stop) {
        std::int32_t faceAt = 0, endAt = 0, aheadAt = 0, unused = 0;
        ListsAt(begin, faceAt, endAt);
        ListsAt(std::min(begin + kVerticesAhead, P0), aheadAt, unused);
        for (std::int32_t p = begin; p < stop; ++p) {
            if (p + kVerticesAhead < P0) {
                const std::int32_t aheadEnd = aheadAt + faceCounts[p + kVerticesAhead];
                for (; aheadAt < aheadEnd; ++aheadAt) __builtin_prefetch(dst + faces[aheadAt]);
            }
            const Vec3 at = src[p];
            const std::int32_t faceN = faceCounts[p], endN = endCounts[p];
            const std::int32_t* face = faces + faceAt;
            const std::int32_t* end = ends + endAt;
            faceAt += faceN;
            endAt += endN;
            // A far end stored as its complement is the edge's first end, the position itself its second.
            auto midpoint = [&](std::int32_t stored) {
                return stored < 0 ? MidpointOf<Unit>(src[~stored], at) : MidpointOf<Unit>(at, src[stored]);
            };
            if (faceN == 4 && endN == 4) {
                // Regular: four faces and four edges, every total is four.
                S around, interior;
                for (std::int32_t k = 0; k < 4; ++k) around.Add(dst[face[k]]);
                for (std::int32_t k = 0; k < 4; ++k) interior.Add(midpoint(end[k]));
                S point;
                point.Add(FinishOver(around, 4.0f), 1.0f);
                point.Add(FinishOver(interior, 4.0f), 2.0f);
                point.Add(at, 1.0f);
                dst[p] = FinishOver(point, 4.0f);
                continue;
            }
            if (endN == 0 && faceN == 0) {
                dst[p] = at;
                continue;
            }
            const std::int32_t* endsEnd = end + endN;
            if (faceN == 0) {
                S boundary;
                boundary.Add(at);
                for (; end < endsEnd; ++end) boundary.Add(midpoint(*end));
                dst[p] = boundary.Finish();
                continue;
            }
            const std::int32_t* facesEnd = face + faceN;
            S around, interior;
            for (; face < facesEnd; ++face) around.Add(dst[*face]);
            for (; end < endsEnd; ++end) interior.Add(midpoint(*end));
            S point;
            point.Add(around.Finish(), 1.0f);
            point.Add(interior.Finish(), 2.0f);
            point.Add(at, static_cast<float>(faceN - 3));
            dst[p] = point.Finish();
        }
    });
}

void PositionGather::ListsAt(std::int32_t p, std::int32_t& face, std::int32_t& end) const {
    const std::int32_t checkpoint = p / kCheckpoint;
    face = faceCheckpoint[static_cast<std::size_t>(checkpoint)];
    end = endCheckpoint[static_cast<std::size_t>(checkpoint)];
    for (std::int32_t q = checkpoint * kCheckpoint; q < p; ++q) {
        face += faceCount[static_cast<std::size_t>(q)];
        end += endCount[static_cast<std::size_t>(q)];
    }
}

template void PositionGather::Run<false>(const Vec3*, Vec3*, std::int32_t) const;
template void PositionGather::Run<true>(const Vec3*, Vec3*, std::int32_t) const;

}  // namespace meshx::detail

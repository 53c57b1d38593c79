#include "PositionGather.h"

namespace meshx::detail {

namespace {

// Finishes a mean whose summed weights are known to be `total`, a power of two: multiplying by its
// reciprocal is exact, so it gives the division's bits without the division.
template <bool Unit>
Vec3 FinishOver(const Sum<Vec3, Unit>& s, float total) {
    if constexpr (Unit) return s.Finish();
    else return Scale(s.sum, 1.0f / total);
}

// A vertex point reads face and edge points scattered over the level, which misses the cache on large
// meshes; its list says which ones ahead of time, so the reads this far ahead are asked for early.
constexpr std::ptrdiff_t kReadAhead = 128;

inline void ReadAhead(const Vec3* points, const std::int32_t* list, std::ptrdiff_t at, std::ptrdiff_t size,
                      std::ptrdiff_t count) {
    if (at + kReadAhead + count > size) return;
    for (std::ptrdiff_t k = 0; k < count; ++k) __builtin_prefetch(points + list[at + kReadAhead + k]);
}

}  // namespace

template <bool Quads>
void PositionGather::Unroll(const Step& s) {
    if constexpr (!Quads) faceStart.assign(s.faceStart, s.faceStart + s.F + 1);
    faceCorners.resize(static_cast<std::size_t>(s.C));
    for (std::int32_t g = 0; g < s.C; ++g) faceCorners[static_cast<std::size_t>(g)] = s.pis[s.start[g]];
    for (std::int32_t g = 0; g < s.C; ++g) {
        const std::int8_t t = s.type[g];
        if (t == kBack) continue;
        edgePoint.push_back(PointOf(s, g));
        edgeEnds.push_back(s.pis[s.start[g]]);
        edgeEnds.push_back(s.pis[End<Quads>(s, g)]);
        if (t == kBoundary) continue;
        smoothEdges.push_back(PointOf(s, g));
        smoothEdges.push_back(s.P + FaceOf<Quads>(s, g));
        smoothEdges.push_back(s.P + FaceOf<Quads>(s, s.nb[g]));
    }
    rule.resize(static_cast<std::size_t>(s.P));
    pointStart.resize(static_cast<std::size_t>(s.P) + 1);
    faceCount.resize(static_cast<std::size_t>(s.P));
    std::vector<std::int32_t> interior, boundary;
    for (std::int32_t p = 0; p < s.P; ++p) {
        const auto i = static_cast<std::size_t>(p);
        pointStart[i] = static_cast<std::int32_t>(pointReads.size());
        interior.clear();
        boundary.clear();
        const std::int32_t cornerCount = s.outgoingStart[p + 1] - s.outgoingStart[p];
        for (std::int32_t q = s.outgoingStart[p]; q < s.outgoingStart[p + 1]; ++q) {
            const std::int32_t c = s.outgoing[q];
            for (const std::int32_t e : {c, PreviousCorner<Quads>(s, c)}) {
                const std::int8_t t = s.type[e];
                if (t == kBack) continue;
                (t == kBoundary ? boundary : interior).push_back(PointOf(s, e));
            }
        }
        if (cornerCount == 0 ||
            (!boundary.empty() && (s.boundary == BI::fixBoundaries ||
                                   (s.boundary == BI::fixCorners && cornerCount == 1)))) {
            rule[i] = Rule::keep;
            faceCount[i] = 0;
            continue;
        }
        rule[i] = boundary.empty() ? Rule::smooth : Rule::boundary;
        faceCount[i] = boundary.empty() ? cornerCount : 0;
        if (boundary.empty()) {
            for (std::int32_t q = s.outgoingStart[p]; q < s.outgoingStart[p + 1]; ++q)
                pointReads.push_back(s.P + FaceOf<Quads>(s, s.outgoing[q]));
            pointReads.insert(pointReads.end(), interior.begin(), interior.end());
        } else {
            pointReads.insert(pointReads.end(), boundary.begin(), boundary.end());
        }
    }
    pointStart[static_cast<std::size_t>(s.P)] = static_cast<std::int32_t>(pointReads.size());
}

PositionGather::PositionGather(const Step& s, bool quadFaces) : P(s.P), F(s.F), quads(quadFaces) {
    if (quads) Unroll<true>(s);
    else Unroll<false>(s);
}

template <bool Unit>
void PositionGather::Run(const Vec3* src, Vec3* dst, std::int32_t threads) const {
    using S = Sum<Vec3, Unit>;
    const std::int32_t* corners = faceCorners.data();
    if (quads) {
        ParallelFor(threads, F, [&](std::int32_t f) {
            const std::int32_t* c = corners + 4 * static_cast<std::ptrdiff_t>(f);
            S acc;
            acc.Add(src[c[0]]);
            acc.Add(src[c[1]]);
            acc.Add(src[c[2]]);
            acc.Add(src[c[3]]);
            dst[P + f] = FinishOver(acc, 4.0f);
        });
    } else {
        const std::int32_t* starts = faceStart.data();
        ParallelFor(threads, F, [&](std::int32_t f) {
            S acc;
            for (std::int32_t g = starts[f]; g < starts[f + 1]; ++g) acc.Add(src[corners[g]]);
            dst[P + f] = acc.Finish();
        });
    }
    const std::int32_t* points = edgePoint.data();
    const std::int32_t* ends = edgeEnds.data();
    ParallelFor(threads, static_cast<std::int64_t>(edgePoint.size()), [&](std::int32_t e) {
        S m;
        m.Add(src[ends[2 * static_cast<std::ptrdiff_t>(e)]]);
        m.Add(src[ends[2 * static_cast<std::ptrdiff_t>(e) + 1]]);
        dst[points[e]] = FinishOver(m, 2.0f);
    });
    const Rule* rules = rule.data();
    const std::int32_t* starts = pointStart.data();
    const std::int32_t* counts = faceCount.data();
    const std::int32_t* reads = pointReads.data();
    const auto readCount = static_cast<std::ptrdiff_t>(pointReads.size());
    ParallelFor(threads, P, [&](std::int32_t p) {
        ReadAhead(dst, reads, starts[p], readCount, 8);
        const Vec3 at = src[p];
        const Rule r = rules[p];
        if (r == Rule::keep) {
            dst[p] = at;
            return;
        }
        const std::int32_t* read = reads + starts[p];
        const std::int32_t* readEnd = reads + starts[p + 1];
        if (r == Rule::boundary) {
            S boundary;
            boundary.Add(at);
            for (; read < readEnd; ++read) boundary.Add(dst[*read]);
            dst[p] = boundary.Finish();
            return;
        }
        const std::int32_t cornerCount = counts[p];
        S faces, interior;
        const std::int32_t* facesEnd = read + cornerCount;
        for (; read < facesEnd; ++read) faces.Add(dst[*read]);
        for (; read < readEnd; ++read) interior.Add(dst[*read]);
        S point;
        // Four faces and four edges, the regular point: every total is four.
        const bool regular = cornerCount == 4 && readEnd - facesEnd == 4;
        point.Add(regular ? FinishOver(faces, 4.0f) : faces.Finish(), 1.0f);
        point.Add(regular ? FinishOver(interior, 4.0f) : interior.Finish(), 2.0f);
        point.Add(at, static_cast<float>(cornerCount - 3));
        dst[p] = regular ? FinishOver(point, 4.0f) : point.Finish();
    });
    const std::int32_t* edges = smoothEdges.data();
    ParallelFor(threads, static_cast<std::int64_t>(smoothEdges.size() / 3), [&](std::int32_t e) {
        const std::int32_t* x = edges + 3 * static_cast<std::ptrdiff_t>(e);
        S ep;
        ep.Add(dst[x[0]], 2.0f);
        ep.Add(dst[x[1]]);
        ep.Add(dst[x[2]]);
        dst[x[0]] = FinishOver(ep, 4.0f);
    });
}

template void PositionGather::Run<false>(const Vec3*, Vec3*, std::int32_t) const;
template void PositionGather::Run<true>(const Vec3*, Vec3*, std::int32_t) const;

}  // namespace meshx::detail

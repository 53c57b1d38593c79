#pragma once

// The attribute passes of one Catmull-Clark step, shared by the full call and the plan that repeats
// them on new values. Every mean adds from zero in list order and divides by the summed weights,
// exactly as Average does, and every pass writes each entry from one place, so a pass split over
// threads gives the same bits.

#include "meshx/CatmullClark.h"

#include "meshx/UninitializedVector.h"

#include "Parallel.h"
#include "VectorMath.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace meshx::detail {

using BI = CatmullClark::BoundaryInterpolation;

inline constexpr std::int8_t kBoundary = static_cast<std::int8_t>(EdgeType::boundary);
inline constexpr std::int8_t kBack = static_cast<std::int8_t>(EdgeType::back);
inline constexpr std::int8_t kSolid = static_cast<std::int8_t>(EdgeType::solid);

// Running weighted sum; `Unit` means finish as unit-length sum (normals, tangents), else as mean.
template <class T, bool Unit>
struct Sum {
    T sum{};
    float total = 0.0f;
    void Add(T v, float w = 1.0f) {
        sum = detail::Add(sum, detail::Scale(v, w));
        total += w;
    }
    T Finish() const {
        if constexpr (Unit) return detail::UnitLength(sum);
        else return detail::Divide(sum, total);
    }
};

// What every pass reads: the source topology and the layout of the result.
struct Step {
    const std::int32_t* pis;        // source posIndices
    const std::int32_t* faceStart;  // per global face + 1
    const std::int32_t* face;       // per corner
    const std::int32_t* start;      // per corner
    const std::int32_t* end;        // per corner, or null where the next corner's start is the end
    const std::int32_t* nb;         // per corner
    const std::int32_t* outgoingStart;
    const std::int32_t* outgoing;
    const std::int8_t* type;        // per corner: EdgeType
    const std::int32_t* resultPis;    // per result vertex: its position
    const std::int32_t* pointVertex;  // per corner that is not back: its edge point's first vertex
    const std::int32_t* strays;       // back corners whose key no pair registered, ascending
    std::int32_t strayCount, strayBase;
    // Without seams every edge point has one vertex, numbered in step with the points, so a point is
    // its vertex shifted by this much: one random read less in the passes that gather points.
    bool seamless;
    std::int32_t pointShift;
    std::int32_t P, V, F, C;
    BI boundary;
    std::int32_t threads;
    // Creases, or null where the source has none: per corner its edge's sharpness, per source position
    // its own.
    const float* edgeSharpness = nullptr;
    const float* vertexSharpness = nullptr;
};

// Sharpness from which an edge or a corner stays sharp at every step.
inline constexpr float kFullySharp = 10.0f;
// A sharpness one step on.
inline float NextSharpness(float sharpness) {
    return sharpness >= kFullySharp ? sharpness : std::max(0.0f, sharpness - 1.0f);
}

// Which rule moves a point: as a smooth point, along a crease of two sharp edges, or not at all.
enum class PointRule : std::uint8_t { smooth, crease, corner };

// The sharp edges met around a point, now and one step on, for the rule that moves it.
template <class S>
struct SharpEdges {
    std::int32_t now = 0, next = 0;
    float weight = 0.0f;  // summed sharpness of the sharp edges, each at most 1
    S crease, creaseNext;  // the point and the midpoints of its sharp edges (of those still sharp next)

    void Add(float sharpness, Vec3 midpoint) {
        if (sharpness <= 0.0f) return;
        ++now;
        weight += std::min(sharpness, 1.0f);
        crease.Add(midpoint);
        if (NextSharpness(sharpness) <= 0.0f) return;
        ++next;
        creaseNext.Add(midpoint);
    }
    static PointRule RuleOf(std::int32_t sharpEdges, bool sharpCorner) {
        if (sharpCorner || sharpEdges > 2) return PointRule::corner;
        return sharpEdges == 2 ? PointRule::crease : PointRule::smooth;
    }
    // Where the rule changes from this step to the next, the two are blended by the sharpness that
    // is running out: the corner's own, or the mean of the sharp edges'.
    Vec3 Point(Vec3 P, Vec3 smooth, float cornerSharpness) const {
        const PointRule rule = RuleOf(now, cornerSharpness > 0.0f);
        const PointRule after = RuleOf(next, NextSharpness(cornerSharpness) > 0.0f);
        auto value = [&](PointRule r, const S& c) {
            return r == PointRule::corner ? P : r == PointRule::crease ? c.Finish() : smooth;
        };
        const Vec3 sharp = value(rule, crease);
        if (rule == after) return sharp;
        const bool byCorner = cornerSharpness > 0.0f && RuleOf(now, false) != PointRule::corner;
        const float blend = byCorner ? std::min(cornerSharpness, 1.0f) : weight / static_cast<float>(now);
        S mix;
        mix.Add(sharp, blend);
        mix.Add(value(after, creaseNext), 1.0f - blend);
        return mix.Finish();
    }
};

// What a step worked out about its source's edges, kept by a plan to repeat the step's passes.
struct StepRecord {
    UninitializedVector<std::int8_t> type;          // per corner: EdgeType
    UninitializedVector<std::int32_t> pointVertex;  // per corner that is not back: its edge point's first vertex
    UninitializedVector<std::int32_t> strays;
    std::int32_t strayBase = 0;
    std::int32_t positions = 0;  // of the source
    bool seamless = false;
    std::vector<float> edgeSharpness, vertexSharpness;  // empty without creases
};

// The result position of the edge point of a corner that is not back.
// Forced inline, as the others below: the passes spend most of their time in these small reads.
[[gnu::always_inline]] inline std::int32_t PointOf(const Step& s, std::int32_t g) {
    return s.seamless ? s.pointVertex[g] + s.pointShift : s.resultPis[s.pointVertex[g]];
}

// Where every face is a quad, corner g belongs to face g / 4 and the face tables are not built.
template <bool Quads>
std::int32_t FaceOf(const Step& s, std::int32_t g) {
    if constexpr (Quads) return g >> 2;
    else return s.face[g];
}
template <bool Quads>
std::int32_t FirstCorner(const Step& s, std::int32_t f) {
    if constexpr (Quads) return 4 * f;
    else return s.faceStart[f];
}
// The corner after `c` in its face.
template <bool Quads>
std::int32_t NextCorner(const Step& s, std::int32_t c) {
    if constexpr (Quads) {
        return (c & 3) == 3 ? c - 3 : c + 1;
    } else {
        const std::int32_t f = s.face[c];
        return c + 1 == s.faceStart[f + 1] ? s.faceStart[f] : c + 1;
    }
}
// The corner before `c` in its face: the start of the edge that ends at c's vertex.
template <bool Quads>
std::int32_t PreviousCorner(const Step& s, std::int32_t c) {
    if constexpr (Quads) {
        return (c & 3) == 0 ? c + 3 : c - 1;
    } else {
        const std::int32_t f = s.face[c];
        return c == s.faceStart[f] ? s.faceStart[f + 1] - 1 : c - 1;
    }
}

// The end vertex of a corner's edge. Where no face repeats a vertex no end table is kept, and the end
// is the next corner's start.
template <bool Quads>
std::int32_t End(const Step& s, std::int32_t g) {
    return s.end ? s.end[g] : s.start[NextCorner<Quads>(s, g)];
}

// Midpoint of a corner's edge.
template <bool Unit, bool Quads>
[[gnu::always_inline]] inline Vec3 Midpoint(const Step& s, const Vec3* src, std::int32_t g) {
    Sum<Vec3, Unit> m;
    m.Add(src[s.pis[s.start[g]]]);
    m.Add(src[s.pis[End<Quads>(s, g)]]);
    return m.Finish();
}

// Position-space attribute (positions as means, normals as unit sums): face points, edge points,
// vertex points. `src` is per source position, `dst` per result position. Each edge point's slot
// holds the edge's midpoint until the vertex points have read it. `Sharp` when the step has creases.
template <bool Unit, bool Quads, bool Sharp>
void SmoothPositionsOf(const Step& s, const Vec3* src, Vec3* dst, bool averaged) {
    using S = Sum<Vec3, Unit>;
    if (averaged) {
        detail::ParallelFor(s.threads, s.F, [&](std::int32_t f) {
            S acc;
            for (std::int32_t g = FirstCorner<Quads>(s, f); g < FirstCorner<Quads>(s, f + 1); ++g)
                acc.Add(src[s.pis[s.start[g]]]);
            dst[s.P + f] = acc.Finish();
        });
        detail::ParallelFor(s.threads, s.C, [&](std::int32_t g) {
            if (s.type[g] != kBack) dst[PointOf(s, g)] = Midpoint<Unit, Quads>(s, src, g);
        });
    }
    detail::ParallelFor(s.threads, s.P, [&](std::int32_t p) {
        const Vec3 P = src[p];
        S faces, interior, boundary;
        boundary.Add(P);
        SharpEdges<S> sharp;
        if constexpr (Sharp) {
            sharp.crease.Add(P);
            sharp.creaseNext.Add(P);
        }
        std::int32_t cornerCount = 0, boundaryCount = 0;
        for (std::int32_t q = s.outgoingStart[p]; q < s.outgoingStart[p + 1]; ++q) {
            const std::int32_t c = s.outgoing[q];
            const std::int32_t f = FaceOf<Quads>(s, c);
            const std::int32_t prev = PreviousCorner<Quads>(s, c);
            ++cornerCount;
            if (averaged) faces.Add(dst[s.P + f]);
            for (const std::int32_t e : {c, prev}) {
                const std::int8_t t = s.type[e];
                if (t == kBack) continue;
                if (t == kBoundary) {
                    ++boundaryCount;
                    if (averaged) boundary.Add(dst[PointOf(s, e)]);
                } else if (averaged) {
                    interior.Add(dst[PointOf(s, e)]);
                    if constexpr (Sharp) sharp.Add(s.edgeSharpness[e], dst[PointOf(s, e)]);
                }
            }
        }
        if (cornerCount == 0) {  // no face uses the position: it keeps its place
            dst[p] = P;
        } else if (boundaryCount == 0) {
            if (!averaged) return;
            S point;
            point.Add(faces.Finish(), 1.0f);
            point.Add(interior.Finish(), 2.0f);
            point.Add(P, static_cast<float>(cornerCount - 3));
            if constexpr (Sharp) dst[p] = sharp.Point(P, point.Finish(), s.vertexSharpness[p]);
            else dst[p] = point.Finish();
        } else if (s.boundary == BI::fixBoundaries || (s.boundary == BI::fixCorners && cornerCount == 1)) {
            dst[p] = P;
        } else if (averaged) {
            dst[p] = boundary.Finish();
        }
    });
    if (!averaged) return;
    detail::ParallelFor(s.threads, s.C, [&](std::int32_t g) {
        const std::int8_t t = s.type[g];
        if (t == kBack || t == kBoundary) return;
        S ep;
        ep.Add(dst[PointOf(s, g)], 2.0f);
        ep.Add(dst[s.P + FaceOf<Quads>(s, g)]);
        ep.Add(dst[s.P + FaceOf<Quads>(s, s.nb[g])]);
        const float sharpness = Sharp ? std::min(s.edgeSharpness[g], 1.0f) : 0.0f;
        if (sharpness <= 0.0f) {
            dst[PointOf(s, g)] = ep.Finish();
            return;
        }
        // A sharp edge's point is its midpoint, a fractionally sharp one's between the two.
        S blended;
        blended.Add(ep.Finish(), 1.0f - sharpness);
        blended.Add(dst[PointOf(s, g)], sharpness);
        dst[PointOf(s, g)] = blended.Finish();
    });
}

template <bool Unit, bool Quads>
void SmoothPositions(const Step& s, const Vec3* src, Vec3* dst, bool averaged) {
    if (s.edgeSharpness) SmoothPositionsOf<Unit, Quads, true>(s, src, dst, averaged);
    else SmoothPositionsOf<Unit, Quads, false>(s, src, dst, averaged);
}

// Per-vertex attribute (tangents as unit sums, texture coordinates and colours as means): copies of the source
// vertices, face points, and edge points, seams keeping each side's own midpoint.
template <class T, bool Unit, bool Quads>
void SmoothVertices(const Step& s, const T* src, T* dst) {
    using S = Sum<T, Unit>;
    detail::ParallelFor(s.threads, s.V, [&](std::int32_t v) { dst[v] = src[v]; });
    detail::ParallelFor(s.threads, s.F, [&](std::int32_t f) {
        S acc;
        for (std::int32_t g = FirstCorner<Quads>(s, f); g < FirstCorner<Quads>(s, f + 1); ++g)
            acc.Add(src[s.start[g]]);
        dst[s.V + f] = acc.Finish();
    });
    auto midpoint = [&](std::int32_t g) {
        S m;
        m.Add(src[s.start[g]]);
        m.Add(src[End<Quads>(s, g)]);
        return m.Finish();
    };
    detail::ParallelFor(s.threads, s.C, [&](std::int32_t g) {
        const std::int8_t t = s.type[g];
        if (t == kBack) return;
        const std::int32_t k = s.pointVertex[g];
        if (t == kBoundary) {
            dst[k] = midpoint(g);
        } else if (t == kSolid) {
            S ep;
            ep.Add(midpoint(g), 2.0f);
            ep.Add(dst[s.V + FaceOf<Quads>(s, g)]);
            ep.Add(dst[s.V + FaceOf<Quads>(s, s.nb[g])]);
            dst[k] = ep.Finish();
        } else {
            dst[k] = midpoint(g);
            dst[k + 1] = midpoint(s.nb[g]);
        }
    });
    for (std::int32_t i = 0; i < s.strayCount; ++i) dst[s.strayBase + i] = midpoint(s.strays[i]);
}

}  // namespace meshx::detail

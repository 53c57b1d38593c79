#pragma once

// A step's position-space passes (positions, normals) without creases, unrolled once into flat lists
// of the points each new point reads. Re-evaluating then walks contiguous arrays instead of the
// source's corner tables. The lists keep the passes' order of additions and their weights, and use
// the same sums, so the values are bit for bit the passes'.
//
// The passes write every edge's midpoint, read it back for the vertex points, then read it again to
// turn it into the edge point. Here a midpoint is worked out again from its two source points where
// it is needed (the same two additions, so the same bits), so each edge point is written once and
// the vertex points read the small source level instead of the edge points.

#include "SubdivisionPasses.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace meshx::detail {

class PositionGather {
public:
    /// Unrolls the passes of `s` (a step without creases), or gives none where a position's edge
    /// does not end at it or a position has more than 65535 faces or edges.
    /// `quads` where every source face is a quad.
    static std::unique_ptr<PositionGather> For(const Step& s, bool quads);

    /// What `SmoothPositions<Unit, Quads>(s, src, dst, true)` writes, on `threads` threads.
    template <bool Unit>
    void Run(const Vec3* src, Vec3* dst, std::int32_t threads) const;

private:
    PositionGather(std::int32_t positions, std::int32_t faces, bool quads);
    template <bool Quads>
    bool Unroll(const Step& s);
    // Where vertex p's lists begin, walked forward from the nearest checkpoint.
    void ListsAt(std::int32_t p, std::int32_t& face, std::int32_t& end) const;

    std::int32_t P = 0, F = 0;
    bool quads = false;
    // Face points: the source positions of each face's corners, faceStart per face + 1 unless quads.
    std::vector<std::int32_t> faceStart, faceCorners;
    // Edge points of the corners that are not back, four entries each: its two source positions, then
    // the result positions of its two faces, or -1 twice on a boundary. Where each goes: edgePoint,
    // or from firstEdgePoint on in order where the points are numbered so.
    std::vector<std::int32_t> edges, edgePoint;
    std::int32_t firstEdgePoint = 0;
    // Vertex points, per source position in order: its face points' result positions (smooth), then
    // the far ends of its interior edges (smooth) or of its boundary edges (boundary), as source
    // positions, complemented where the far end is the edge's first end (the passes add a midpoint's
    // ends in the edge's order). The rule follows from the two counts: neither, the position keeps its
    // place; ends without faces, boundary; four and four, regular; else smooth. The lists are read in
    // order, so only every kCheckpoint-th position keeps where its lists begin: the counts take four
    // bytes a position instead of two starts and a rule.
    static constexpr std::int32_t kCheckpoint = 64;
    std::vector<std::uint16_t> faceCount, endCount;
    std::vector<std::int32_t> faceCheckpoint, endCheckpoint, vertexFaces, vertexEnds;
};

}  // namespace meshx::detail

#pragma once

// A step's position-space passes (positions, normals) without creases, unrolled once into flat lists
// of the points each new point reads. Re-evaluating then walks contiguous arrays instead of the
// source's corner tables. The lists keep the passes' order of additions and their weights, and use
// the same sums, so the values are bit for bit the passes'.

#include "SubdivisionPasses.h"

#include <cstdint>
#include <vector>

namespace meshx::detail {

class PositionGather {
public:
    /// Unrolls the passes of `s` (a step without creases). `quads` where every source face is a quad.
    PositionGather(const Step& s, bool quads);

    /// What `SmoothPositions<Unit, Quads>(s, src, dst, true)` writes, on `threads` threads.
    template <bool Unit>
    void Run(const Vec3* src, Vec3* dst, std::int32_t threads) const;

private:
    enum class Rule : std::uint8_t { keep, smooth, boundary };
    template <bool Quads>
    void Unroll(const Step& s);

    std::int32_t P = 0, F = 0;
    bool quads = false;
    // Face points: the source positions of each face's corners, faceStart per face + 1 unless quads.
    std::vector<std::int32_t> faceStart, faceCorners;
    // Edge points of the corners that are not back: where each goes, and its two source positions.
    std::vector<std::int32_t> edgePoint, edgeEnds;
    // Vertex points: per source position its rule, then from pointStart its face points' result
    // positions (faceCount of them) followed by its interior edge points (smooth) or its boundary
    // edge points (boundary).
    std::vector<Rule> rule;
    std::vector<std::int32_t> pointStart, faceCount, pointReads;
    // Edge points that are not on a boundary: the point and the result positions of its two faces.
    std::vector<std::int32_t> smoothEdges;
};

}  // namespace meshx::detail

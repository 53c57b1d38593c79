#pragma once

// Per-vertex normals to one normal per position: the mean of the normals of the vertices at each
// position, in the position-to-vertex table's order, scaled to unit length.

#include "meshx/RaggedArray.h"
#include "meshx/Vec.h"

#include "VectorMath.h"

#include <cstdint>

namespace meshx::detail {

/// `perVertex` must hold an entry for every vertex `positionVertices` lists.
inline void MeanNormalsPerPosition(const RaggedArray<std::int32_t>& positionVertices, const Vec3* perVertex,
                                   Vec3* perPosition) {
    const std::vector<std::int32_t>& offsets = positionVertices.Offsets();
    const std::vector<std::int32_t>& items = positionVertices.Items();
    for (std::int32_t p = 0; p < positionVertices.Count(); ++p) {
        Vec3 sum;
        float total = 0.0f;
        for (std::int32_t k = offsets[p]; k < offsets[p + 1]; ++k) {
            sum = Add(sum, Scale(perVertex[items[k]], 1.0f));
            total += 1.0f;
        }
        perPosition[p] = UnitLength(Divide(sum, total));
    }
}

}  // namespace meshx::detail

#pragma once

#include "meshx/Vec.h"

#include <cstdint>

namespace meshx {

/// One vertex with every attribute it may carry; attributes not read or not present stay zero.
struct Vertex {
    std::int32_t posIndex = 0;  ///< index of the vertex's position in `MeshX::positions`
    Vec3 position;
    Vec3 normal;
    Vec3 tangent;  ///< three components: a triangle mesh's handedness w is not kept
    Vec2 uv0;
    Vec2 uv1;
    Vec2 uv2;
    Vec2 uv3;
    Vec4 color;  ///< red, green, blue, alpha
    bool operator==(const Vertex&) const = default;
};

}  // namespace meshx

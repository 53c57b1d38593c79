#pragma once

#include <cstdint>

namespace meshx {

/// Bit mask of the vertex attributes a mesh carries or an operation reads.
enum class VertexContent : std::int32_t {
    none = 0,
    pos = 1,
    normal = 2,
    tangent = 4,
    uv0 = 8,
    uv1 = 16,
    uv2 = 32,
    uv3 = 64,
    color = 128,
    full = 255,
};

constexpr VertexContent operator|(VertexContent a, VertexContent b) {
    return static_cast<VertexContent>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr VertexContent operator&(VertexContent a, VertexContent b) {
    return static_cast<VertexContent>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

/// Tests of single bits of a `VertexContent`.
struct VertexContentMethods {
    static constexpr bool Has(VertexContent c, VertexContent bit) { return (c & bit) != VertexContent::none; }
    /// True when the mask has `pos`.
    static constexpr bool HasPosition(VertexContent c) { return Has(c, VertexContent::pos); }
    /// True when the mask has `normal`.
    static constexpr bool HasNormal(VertexContent c) { return Has(c, VertexContent::normal); }
    /// True when the mask has `tangent`.
    static constexpr bool HasTangent(VertexContent c) { return Has(c, VertexContent::tangent); }
    /// True when the mask has `uv0`.
    static constexpr bool HasUV0(VertexContent c) { return Has(c, VertexContent::uv0); }
    /// True when the mask has `uv1`.
    static constexpr bool HasUV1(VertexContent c) { return Has(c, VertexContent::uv1); }
    /// True when the mask has `uv2`.
    static constexpr bool HasUV2(VertexContent c) { return Has(c, VertexContent::uv2); }
    /// True when the mask has `uv3`.
    static constexpr bool HasUV3(VertexContent c) { return Has(c, VertexContent::uv3); }
    /// True when the mask has `color`.
    static constexpr bool HasColor(VertexContent c) { return Has(c, VertexContent::color); }
};

}  // namespace meshx

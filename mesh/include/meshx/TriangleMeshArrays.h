#pragma once

#include "meshx/Vec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace meshx {

/// A triangle mesh as flat per-vertex arrays: what an engine's triangle mesh holds. An attribute
/// array counts as present only when it is given and has one entry per vertex.
struct TriangleMeshArrays {
    std::string name;
    std::vector<Vec3> positions;  ///< one per vertex; its length is the vertex count
    std::optional<std::vector<Vec3>> normals;
    std::optional<std::vector<Vec4>> tangents;
    std::array<std::optional<std::vector<Vec2>>, 4> uvs;  ///< channels 0 to 3
    std::optional<std::vector<Vec4>> colors;              ///< red, green, blue, alpha
    std::vector<std::vector<std::int32_t>> submeshes;     ///< triangle lists, three entries per triangle
    bool operator==(const TriangleMeshArrays&) const = default;
};

}  // namespace meshx

#pragma once
// Where a glTF node puts a mesh: the product of the transforms from the scene root down to it.
#include <array>
#include "mesh/io/TinyGltfSettings.h"
#include <tiny_gltf.h>
#include "meshx/Vec.h"

namespace meshx {

using Matrix = std::array<double, 16>;  ///< column-major, as glTF stores it
inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// a times b.
Matrix Multiply(const Matrix& a, const Matrix& b);
/// The node's own transform: its matrix, or translation times rotation times scale.
Matrix LocalTransform(const tinygltf::Node& node);

/// Moves one placement's vertices; the identity leaves every bit as it was.
struct Placement {
    Matrix m = kIdentity;
    std::array<double, 9> normal{};  ///< inverse transpose of the linear part, row-major
    bool identity = true;
    bool mirrored = false;  ///< the determinant is negative, so the winding turns

    explicit Placement(const Matrix& world);
    Vec3 Point(Vec3 p) const;
    /// A normal (moved by the inverse transpose) or a tangent (by the linear part), unit length.
    Vec3 Direction(Vec3 v, bool isNormal) const;
};

}  // namespace meshx

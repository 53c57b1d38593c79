/*
 * Composes glTF node transforms in double precision and applies the result to float vertices.
 * LocalTransform yields one node's matrix, Multiply chains matrices along a path, and Placement
 * takes the finished world matrix, deriving once what Point and Direction then reuse for each
 * vertex.
 */
#include "mesh/io/NodePlacement.h"
#include <cmath>

namespace meshx {

// With column-major storage element (r, c) sits at c * 4 + r, so the inner loop pairs row r of `a`
// with column c of `b`. Applied to a point, `b` acts first; a parent's matrix therefore goes on
// the left.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

Matrix LocalTransform(const tinygltf::Node& node) {
    // A full matrix wins over the separate parts, and a part that does not have the expected size
    // keeps its identity value.
    if (node.matrix.size() == 16) {
        Matrix m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    Matrix t = kIdentity, r = kIdentity, s = kIdentity;
    if (node.translation.size() == 3)
        for (int i = 0; i < 3; ++i) t[12 + i] = node.translation[i];
    if (node.rotation.size() == 4) {
        const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        r = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
             2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
             2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
             0,                       0,                       0,                       1};
    }
    if (node.scale.size() == 3)
        for (int i = 0; i < 3; ++i) s[i * 5] = node.scale[i];
    return Multiply(t, Multiply(r, s));
}

Placement::Placement(const Matrix& world) : m(world), identity(world == kIdentity) {
    const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    mirrored = det < 0;
    // A singular linear part has no inverse: `inv` becomes 0, `normal` becomes all zeros, and
    // Direction then returns a zero vector for normals.
    const double inv = det != 0 ? 1 / det : 0;
    // The inverse transpose is the cofactor matrix over the determinant.
    normal = {(e * i - f * h) * inv, (f * g - d * i) * inv, (d * h - e * g) * inv,
              (c * h - b * i) * inv, (a * i - c * g) * inv, (b * g - a * h) * inv,
              (b * f - c * e) * inv, (c * d - a * f) * inv, (a * e - b * d) * inv};
}

Vec3 Placement::Point(Vec3 p) const {
    if (identity) return p;
    return {static_cast<float>(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
            static_cast<float>(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
            static_cast<float>(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14])};
}

Vec3 Placement::Direction(Vec3 v, bool isNormal) const {
    if (identity) return v;
    double x, y, z;
    if (isNormal) {
        x = normal[0] * v.x + normal[1] * v.y + normal[2] * v.z;
        y = normal[3] * v.x + normal[4] * v.y + normal[5] * v.z;
        z = normal[6] * v.x + normal[7] * v.y + normal[8] * v.z;
    } else {
        x = m[0] * v.x + m[4] * v.y + m[8] * v.z;
        y = m[1] * v.x + m[5] * v.y + m[9] * v.z;
        z = m[2] * v.x + m[6] * v.y + m[10] * v.z;
    }
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero vector stays as it is, which avoids a division by zero.
    if (length > 0) x /= length, y /= length, z /= length;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace meshx

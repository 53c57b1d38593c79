#pragma once

namespace meshx {

/// Two 32-bit floats: texture coordinates.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2&) const = default;
};

/// Three 32-bit floats: positions, normals, tangents.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

/// Four 32-bit floats: a triangle mesh's tangent with its handedness in w, or a colour (RGBA).
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Vec4&) const = default;
};

}  // namespace meshx

#pragma once
// Procedural meshes for scene objects. Each fits the unit cube [-0.5, 0.5]^3 around the origin, has
// normals and texture coordinates in channel 0, and one submesh. Triangles wind so that
// Cross(b - a, c - a) points out of the surface; the camera's mirror into GL's view space makes front
// faces clockwise on screen.
#include <memory>
#include <span>
#include <string>
#include "engine/render/TriangleMesh.h"

namespace engine {

/// The shared shapes that content names by "mesh".
enum class PrimitiveType { Cube, Sphere, Cylinder, Quad, RoundedCube };

class Primitives {
public:
    static constexpr float kRoundedCubeRadius = 0.1f;

    /// The shape built once with its default detail and shared by every caller.
    static std::shared_ptr<const TriangleMesh> Get(PrimitiveType type);

    /// Side 1; four vertices per face so that each face has its own normal.
    static TriangleMesh Cube();
    /// Diameter 1; `segments` around the y axis, `rings` from pole to pole, with a seam of doubled vertices.
    static TriangleMesh Sphere(int segments = 24, int rings = 16);
    /// Diameter 1, height 1 along y, capped; the side and the caps keep separate normals.
    static TriangleMesh Cylinder(int segments = 24);
    /// 1 by 1 in the xy plane, facing -z (towards a camera in front of an unrotated object).
    static TriangleMesh Quad();
    /// Side 1 with edges and corners rounded by `radius` (at most 0.5); `segments` grid cells per face side.
    static TriangleMesh RoundedCube(float radius = kRoundedCubeRadius, int segments = 6);
    /// A profile of (radius, height) points turned about the y axis in `segments` (even, at least 4)
    /// steps: one vertex per position, so that subdivision rounds it as one surface. An end point of
    /// radius 0 closes that end in a pole. Quads face outwards when the solid lies to the left of the
    /// profile's walk (outer wall upwards, inner wall downwards); each is two consecutive triangles that
    /// share a diagonal, and each pole is closed by quads that span two steps. Normals average the
    /// neighbouring profile segments; no texture coordinates. Unlike the shapes above it keeps the
    /// profile's own size and origin.
    static TriangleMesh Lathe(std::string name, std::span<const Vec2> profile, int segments);
};

}  // namespace engine

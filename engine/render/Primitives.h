#pragma once
// Procedural meshes for scene objects. Each fits the unit cube [-0.5, 0.5]^3 around the origin, has
// normals and texture coordinates in channel 0, and one submesh. Triangles wind so that
// Cross(b - a, c - a) points out of the surface; the camera's mirror into GL's view space makes front
// faces clockwise on screen.
#include <memory>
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
};

}  // namespace engine

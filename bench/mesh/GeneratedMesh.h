#pragma once
// Meshes generated for the subdivision benchmarks, in a neutral form that every library under test is
// built from: shared positions, vertices that point at them (split where texture coordinates differ)
// and faces of vertex indices.
#include <cstdint>
#include <string>
#include <vector>
#include "meshx/RaggedArray.h"
#include "meshx/Vec.h"

namespace bench {

struct GeneratedMesh {
    std::string name;
    std::vector<meshx::Vec3> positions;
    std::vector<int32_t> vertexPositions;  ///< per vertex: its position
    std::vector<meshx::Vec2> uvs;          ///< per vertex, or empty
    meshx::RaggedArray<int32_t> faces;     ///< vertex indices in winding order

    /// The faces with position indices instead of vertex indices, as the peers take them.
    meshx::RaggedArray<int32_t> PositionFaces() const;
};

/// Closed torus of `around` x `across` quads.
GeneratedMesh QuadTorus(int around, int across);
/// Open flat grid of `nx` x `ny` quads.
GeneratedMesh QuadGrid(int nx, int ny);
/// Closed sphere of triangles: fans at the poles, two triangles per cell between the rings.
GeneratedMesh TriangleSphere(int slices, int stacks);
/// Cube of six `n` x `n` patches pushed onto the sphere; each patch has its own texture coordinates,
/// so the patch borders are texture seams.
GeneratedMesh SeamedCubeSphere(int n);

}  // namespace bench

#pragma once

// The mesh operations written the slow, obvious way, step by step as documented: a quadratic weld,
// helper tables by scanning every face for every vertex, neighbours by search, and subdivision through
// key tables in hash maps. The library's fast paths must give exactly what these give.

#include "meshx/CatmullClark.h"
#include "meshx/MeshX.h"

#include <vector>

namespace meshx::reference {

/// The helper tables, one heap array per entry.
struct Helpers {
    std::vector<std::vector<std::int32_t>> positionVertices;
    std::vector<std::vector<Edge>> vertexEdges;
    std::vector<std::vector<std::vector<Edge>>> neighbors;  ///< per submesh, face, edge
};

/// Distinct positions by comparing each vertex with every position found so far.
WeldedPositions WeldPositions(const std::vector<Vec3>& vertexPositions);
/// Helper tables by plain scans.
Helpers InitHelpers(const MeshX& mesh);
/// Per-vertex normals to unit-length means per position, from the reference tables.
void MakeNormalPerPosition(MeshX& mesh, const Helpers& helpers);
/// Edge type from the reference tables.
EdgeType GetEdgeType(const MeshX& mesh, const Helpers& helpers, Edge e);
/// One subdivision step on a copy of `mesh`.
MeshX Subdivide(MeshX mesh, Options options);
/// `iterations` steps with the final name.
MeshX Subdivide(MeshX mesh, std::int32_t iterations, Options options);

}  // namespace meshx::reference

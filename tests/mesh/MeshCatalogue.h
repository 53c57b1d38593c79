#pragma once

// Small generated meshes for property tests: closed, open, seamed, mixed triangles and quads, several
// submeshes, n-gons, non-manifold and degenerate cases, with various attribute sets.

#include "meshx/MeshX.h"

#include <string>
#include <vector>

namespace meshx::testing {

struct CatalogueMesh {
    std::string label;
    MeshX mesh;
};

/// A vertex with the given position index, position and normal; everything else zero.
Vertex VertexAt(std::int32_t posIndex, Vec3 position = {}, Vec3 normal = {});

/// Builds a finished mesh from positions, vertices and faces per submesh; attributes follow `content`.
MeshX BuildMesh(VertexContent content, const std::vector<Vec3>& positions, const std::vector<Vertex>& vertices,
                const std::vector<RaggedArray<std::int32_t>>& submeshFaces, const std::string& name = "mesh");

/// One quad (0,0,0), (1,0,0), (1,1,0), (0,1,0).
MeshX UnitSquare(VertexContent content = VertexContent::pos);
/// One triangle (0,0,0), (1,0,0), (0,1,0).
MeshX SingleTriangle(VertexContent content = VertexContent::pos);
/// Unit cube of 8 positions and 6 quads whose sides have their own 4 vertices each (24 in all).
MeshX SeamedBox(VertexContent content = VertexContent::pos);

/// A closed torus of nx x ny cells with a texture seam round one side; the cells of the second half are
/// split into triangles in a submesh of their own. At 160 x 112, every loop of a step splits over threads.
MeshX SeamedTorus(std::int32_t nx, std::int32_t ny);

/// Every mesh of the catalogue.
std::vector<CatalogueMesh> Catalogue();

}  // namespace meshx::testing

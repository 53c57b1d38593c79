#pragma once
// A polygon model as the file readers produce it, before positions are welded: one entry per vertex in
// each attribute array, faces by vertex index.
#include <string>
#include <vector>
#include "mesh/io/MeshNames.h"
#include "meshx/MeshX.h"
#include "meshx/Submesh.h"
#include "meshx/Vec.h"

namespace meshx {

/// Vertices and faces of a file, with the names of its parts.
struct PolygonModel {
    std::string name;                ///< the mesh's name
    std::vector<Vec3> positions;     ///< one per vertex (not welded)
    std::vector<Vec3> normals;       ///< one per vertex, or empty when some vertex has none
    std::vector<Vec2> uvs;           ///< one per vertex, or empty when some vertex has none
    std::vector<Vec4> colors;        ///< red, green, blue, alpha (0 to 1) per vertex, or empty
    std::vector<Submesh> submeshes;  ///< faces by vertex index
    std::vector<Crease> creases;     ///< semi-sharp edges, by vertex index
    MeshNames names;                 ///< materials per submesh and named face runs
    std::vector<std::string> notCarried;  ///< what the file held beside the meshes that is not kept
    std::vector<MaterialLook> looks;      ///< of the named materials, where the file describes them
};

/// The polygon mesh of the model: positions welded exactly (first use first), faces as they were written.
MeshX ToMeshX(const PolygonModel& model);
/// The model's faces fan-triangulated, (c0, c1, c2), (c0, c2, c3) and so on, with the same vertices,
/// built through the triangle-mesh conversion (which merges consecutive triangle pairs into quads).
MeshX ToMeshXViaTriangles(const PolygonModel& model);
/// For formats of one colour per position: the colour of the first vertex at each position of `mesh`
/// (white where none is).
std::vector<Vec4> ColorPerPosition(const MeshX& mesh);
/// The mesh and its names, built either way; the names follow the faces only when they are kept as read.
NamedMesh ToNamedMesh(const PolygonModel& model, bool viaTriangles);

}  // namespace meshx

#pragma once
// Wavefront OBJ import. The rule is exact so that results are reproducible: one mesh vertex per
// distinct (v, vt, vn) corner triple, in order of first appearance over all faces in file order; normals
// and texture coordinates are kept only when every corner has them; faces keep their sizes; each change
// of material after the first face starts a new submesh. Statements other than v, vt, vn, f and usemtl
// are ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "meshx/MeshX.h"
#include "meshx/Submesh.h"
#include "meshx/Vec.h"

namespace meshx {

/// An OBJ file read by the import rule, before positions are welded.
struct ObjModel {
    std::string name;                ///< the mesh's name
    std::vector<Vec3> positions;     ///< one per vertex (not welded)
    std::vector<Vec3> normals;       ///< one per vertex, or empty when some corner has no vn
    std::vector<Vec2> uvs;           ///< one per vertex, or empty when some corner has no vt
    std::vector<Submesh> submeshes;  ///< faces by mesh vertex index
};

/// Parses OBJ text; faults throw FileError naming `fileName` and the line.
ObjModel ParseObj(std::string_view text, const std::string& fileName, std::string meshName);
/// Reads an OBJ file; the mesh is named after the file without its extension.
ObjModel ReadObjFile(const std::string& path);

/// The polygon mesh of the model: positions welded as the triangle-mesh conversion welds them, faces as
/// they were written.
MeshX ObjToMeshX(const ObjModel& model);
/// The model's faces fan-triangulated, (c0, c1, c2), (c0, c2, c3) and so on, with the same vertices,
/// built through the triangle-mesh conversion (which merges consecutive triangle pairs into quads).
MeshX ObjToMeshXViaTriangles(const ObjModel& model);

}  // namespace meshx

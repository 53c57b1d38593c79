#pragma once
// Mesh files by extension: Wavefront OBJ (.obj) and glTF 2.0 (.gltf, .glb).
#include <string>
#include "meshx/MeshX.h"

namespace meshx {

/// Reads a mesh file. OBJ faces are kept as written, or fan-triangulated and built through the
/// triangle-mesh conversion with `viaTriangles`; glTF always comes through the triangle mesh.
/// Faults throw FileError.
MeshX ReadMeshFile(const std::string& path, bool viaTriangles);
/// Writes a mesh file; glTF gets the fan-triangulated faces.
void WriteMeshFile(const MeshX& mesh, const std::string& path);

}  // namespace meshx

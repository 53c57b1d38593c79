#pragma once
// glTF 2.0 files (.gltf with an embedded buffer, or .glb) holding one triangle mesh.
#include <string>
#include "engine/render/TriangleMesh.h"

namespace meshx {

/// Reads the file's one mesh: each primitive a submesh of triangles, primitives that share their vertex
/// accessors sharing vertices. An attribute missing from some primitive is left out. Faults throw FileError.
engine::TriangleMesh ReadGltfFile(const std::string& path);
/// Writes the mesh as one glTF mesh with one primitive per submesh, all over the same vertex accessors;
/// binary when the path ends in .glb.
void WriteGltfFile(const engine::TriangleMesh& mesh, const std::string& path);

}  // namespace meshx

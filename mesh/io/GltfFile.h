#pragma once
// glTF 2.0 files (.gltf with its buffers, or .glb).
#include <ostream>
#include <string>
#include "mesh/io/MeshNames.h"
#include "meshx/TriangleMeshArrays.h"

namespace meshx {

/// The triangles of a glTF file with the names of their parts.
struct GltfTriangles {
    TriangleMeshArrays mesh;
    MeshNames names;  ///< per submesh: its material; one named run per submesh: the node or mesh
    std::vector<std::string> notCarried;  ///< skins, animations and cameras the file holds, counted
    std::vector<MaterialLook> looks;      ///< base colour and its texture's image, per named material
};

/// Reads the default scene (or the first, or every mesh when there is no scene): each primitive of each
/// mesh placed by a node becomes a submesh of triangles, positions moved by the node's transform;
/// primitives of one placement over the same vertex accessors share vertices. Strips and fans become
/// triangles; Draco-compressed primitives are decoded. An attribute missing from some primitive is left
/// out. Points, lines, glTF 1.0 and every fault of the file throw FileError.
GltfTriangles ReadGltfFile(const std::string& path);
/// Writes one glTF mesh with one primitive per submesh, all over the same vertex accessors, each with a
/// material of the submesh's name, its base colour and texture as `looks` give them; binary when `binary`
/// is set, with the images inside, else with the images as files beside `path`. A fault throws FileError
/// naming `path`.
void WriteGltf(const TriangleMeshArrays& mesh, const MeshNames& names, const std::vector<MaterialLook>& looks,
               bool binary, std::ostream& out, const std::string& path);

}  // namespace meshx

#pragma once
// Mesh files by extension: Wavefront OBJ (.obj), glTF 2.0 (.gltf, .glb), PLY (.ply), OFF (.off) and STL
// (.stl) in and out; any other format the import library knows comes in through it.
#include <ostream>
#include <string>
#include "mesh/io/ImportedFile.h"
#include "mesh/io/MeshNames.h"

namespace meshx {

/// Reads a mesh file with the names of its parts. OBJ faces are kept as written, or fan-triangulated
/// and built through the triangle-mesh conversion with `viaTriangles`; glTF and STL always come through
/// the triangle mesh. A glTF file of more primitives than the subdivision takes as submeshes gets one
/// submesh per material instead. The import library runs within `limits`. Faults throw FileError.
NamedMesh ReadMeshFile(const std::string& path, bool viaTriangles, const ImportLimits& limits = {});
/// How a mesh file is written where its format has a choice.
struct WriteOptions {
    bool stlAscii = false;  ///< STL as text (one solid per submesh) rather than binary
};
/// Writes a mesh file in the format of its extension; "-" writes OBJ to `standardOutput`. glTF and STL
/// get the fan-triangulated faces. Faults throw FileError.
void WriteMeshFile(const NamedMesh& mesh, const std::string& path, std::ostream& standardOutput,
                   const WriteOptions& options = {});
/// The formats of our own readers and writers, by extension (any case); "-" is OBJ on standard output.
enum class MeshFormat { obj, gltf, glb, ply, off, stl, other };
MeshFormat MeshFormatOf(const std::string& path);
/// Throws FileError naming the formats when WriteMeshFile cannot write `path`.
void RequireWritableMeshFile(const std::string& path);

}  // namespace meshx

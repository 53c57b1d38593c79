#pragma once
// Every other format (FBX, Collada, 3DS and the rest) through the import library.
#include <string>
#include "mesh/io/ChildProcess.h"
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// The limits of the child process that runs the import library.
using ImportLimits = ChildLimits;

/// Reads a file with the import library, its data structure validated: each mesh placed by a node
/// becomes a submesh named by its material, polygons kept as they are (points and lines dropped),
/// positions moved by the node's transform (and the winding reversed where that mirrors), one vertex
/// per distinct (position, normal, uv, colour) as the OBJ import makes them. Normals, texture
/// coordinates and vertex colours are kept only when every mesh has them. The library runs in a child process within `limits`, so
/// that its crash, hang or blow-up becomes a FileError ("the import library failed (signal 11)") like
/// every other fault.
PolygonModel ReadImportedFile(const std::string& path, const ImportLimits& limits = {});
/// True when the import library reads files with the extension of `path`.
bool IsImportedFormat(const std::string& path);

}  // namespace meshx

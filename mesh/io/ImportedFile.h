#pragma once
// Every other format (FBX, Collada, 3DS and the rest) through the import library.
#include <string>
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// Reads a file with the import library: each mesh placed by a node becomes a submesh named by its
/// material, polygons kept as they are (points and lines dropped), positions moved by the node's
/// transform, one vertex per distinct (position, normal, uv) as the OBJ import makes them. Normals and
/// texture coordinates are kept only when every mesh has them. Faults throw FileError.
PolygonModel ReadImportedFile(const std::string& path);

}  // namespace meshx

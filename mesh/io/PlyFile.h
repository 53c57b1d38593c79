#pragma once
// Polygon File Format (.ply), ASCII or binary: a header of typed elements, then their data.
#include <ostream>
#include <string>
#include <string_view>
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// Reads a PLY file's vertex element (x y z, and nx ny nz, s t or u v, and red green blue [alpha] as
/// colours from 0 to 1 when present), face element (its vertex_indices or vertex_index list) and edge
/// element (vertex1, vertex2 and a crease sharpness, as semi-sharp edges); other elements and properties
/// are skipped. One vertex per
/// file vertex, one submesh. Faults throw FileError.
PolygonModel ReadPlyFile(const std::string& path);
/// Parses PLY bytes, for ReadPlyFile and tests.
PolygonModel ParsePly(std::string_view bytes, const std::string& fileName, std::string meshName);
/// Writes binary little-endian PLY: one vertex per mesh vertex with its position, normal, uv0 and colour
/// (as bytes), faces of every submesh as index lists, and the creases as an edge element.
void WritePly(const MeshX& mesh, std::ostream& out);

}  // namespace meshx

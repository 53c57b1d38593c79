#pragma once
// Object File Format (.off): a vertex count, positions, then faces as index lists.
#include <ostream>
#include <string>
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// Reads an OFF file of any header variant ([ST][C][N][4][n]OFF, dimension 3): one vertex per file
/// vertex with the normals and texture coordinates the header names, positions divided by their
/// fourth coordinate in 4OFF, vertex colours read (bytes or 0 to 1) and face colours skipped; one
/// submesh. Faults throw FileError naming the line.
PolygonModel ReadOffFile(const std::string& path);
/// Parses OFF text, for ReadOffFile and tests.
PolygonModel ParseOff(std::string_view text, const std::string& fileName, std::string meshName);
/// Writes the mesh's positions (with the colour of the first vertex at each, as COFF, when it has
/// colours) and every face of every submesh, numbers in their shortest exact form.
void WriteOff(const MeshX& mesh, std::ostream& out);

}  // namespace meshx

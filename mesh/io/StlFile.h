#pragma once
// Stereolithography files (.stl), binary or ASCII: triangles with their corner positions.
#include <ostream>
#include <string>
#include <string_view>
#include "mesh/io/MeshNames.h"
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// Reads an STL file: one vertex per distinct corner position, one submesh per ASCII solid, named after
/// it. Faults throw FileError.
PolygonModel ReadStlFile(const std::string& path);
/// Parses STL bytes, for ReadStlFile and tests.
PolygonModel ParseStl(std::string_view bytes, const std::string& fileName, std::string meshName);
/// Writes STL with the faces fan-triangulated: binary (one list of triangles, the mesh's name in the
/// header), or with `ascii` text of one solid per submesh, named by its material, floats in their
/// shortest exact form.
void WriteStl(const MeshX& mesh, const MeshNames& names, bool ascii, std::ostream& out);

}  // namespace meshx

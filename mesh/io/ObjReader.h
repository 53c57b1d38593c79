#pragma once
// Wavefront OBJ import. The rule is exact so that results are reproducible: one mesh vertex per
// distinct (v, vt, vn) corner triple, in order of first appearance over all faces in file order; normals
// and texture coordinates are kept only when every corner has them; faces keep their sizes; each change
// of material after the first face starts a new submesh. Material names, the first mtllib and the g and o
// names in force are kept beside the faces; other statements are ignored.
#include <string>
#include <string_view>
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// Parses OBJ text; faults (binary data, a bad number, a coordinate that is not finite, a bad index)
/// throw FileError naming `fileName` and the line.
PolygonModel ParseObj(std::string_view text, const std::string& fileName, std::string meshName);
/// Reads an OBJ file; the mesh is named after the file without its extension.
PolygonModel ReadObjFile(const std::string& path);

}  // namespace meshx

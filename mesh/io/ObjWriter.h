#pragma once
#include <string>
#include "meshx/MeshX.h"

namespace meshx {

/// The mesh as OBJ text: positions, texture coordinates (uv0) and normals written once each as they are
/// stored, faces by index, one `usemtl` per submesh. Reading it back gives the mesh again when its
/// vertices are in order of first use by the faces and no two of them carry the same corner triple,
/// which holds for every mesh read from OBJ. Floats are written in their shortest exact form.
std::string FormatObj(const MeshX& mesh);
/// Writes FormatObj to a file; a fault throws FileError.
void WriteObjFile(const MeshX& mesh, const std::string& path);

}  // namespace meshx

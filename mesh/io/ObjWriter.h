#pragma once
#include <ostream>
#include <string>
#include "mesh/io/MeshNames.h"
#include "meshx/MeshX.h"

namespace meshx {

/// The mesh as OBJ text: positions, texture coordinates (uv0) and normals written once each as they are
/// stored, faces by index, one `usemtl` per submesh with its material name, the material library, and
/// the `o` and `g` names of the named face runs. Reading it back gives the mesh and its names again when
/// its vertices are in order of first use by the faces and no two of them carry the same corner triple,
/// which holds for every mesh read from OBJ. Floats are written in their shortest exact form.
std::string FormatObj(const MeshX& mesh, const MeshNames& names = {});
/// Writes the material library of an OBJ file at `path` beside it and returns its name for `mtllib`:
/// the library the mesh was read with, copied (under its own file name, with the texture images it
/// names at the same place beside it), or where there is none, one
/// made with a plain material of each name the faces use; nothing (and "") for a mesh without
/// materials. A fault throws FileError.
std::string WriteMaterialLibrary(const NamedMesh& mesh, const std::string& path);
/// Writes FormatObj to a file ("-" for standard output, with no material library) and its material
/// library beside it; a fault throws FileError.
void WriteObjFile(const NamedMesh& mesh, const std::string& path, std::ostream& standardOutput);

}  // namespace meshx

#pragma once
// OBJ material libraries (.mtl): how each material looks.
#include <string>
#include <vector>
#include "mesh/io/MeshNames.h"

namespace meshx {

/// The looks of a material library: `Kd` as the colour, `d` (or `Tr`) as its alpha, `map_Kd` as the
/// texture image, taken only from the library's own folder and below. Other statements are skipped; a
/// library that cannot be read gives no looks, as a missing library leaves the mesh as it is.
std::vector<MaterialLook> ReadMaterialLibrary(const std::string& path);
/// The looks of the library `name` of the OBJ file `objPath`, read only from its folder or below.
std::vector<MaterialLook> ReadMaterialLibraryOf(const std::string& objPath, const std::string& name);

}  // namespace meshx

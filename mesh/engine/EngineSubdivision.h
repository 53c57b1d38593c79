#pragma once
// Catmull-Clark subdivision of engine meshes and of the mesh a scene object displays.
#include <cstdint>
#include "engine/core/GameObject.h"
#include "engine/render/TriangleMesh.h"
#include "mesh/engine/MeshFilter.h"
#include "meshx/CatmullClark.h"

namespace meshx {

/// `iterations` steps on a copy of `mesh` taken through MeshX; the result is a new engine mesh.
engine::TriangleMesh Subdivide(const engine::TriangleMesh& mesh, int32_t iterations,
                               CatmullClark::Options options = {});
/// Makes `object`'s mesh filter display a subdivided copy of its mesh; the old mesh is left as it was.
/// Below one iteration nothing happens.
void Subdivide(engine::GameObject* object, int32_t iterations, CatmullClark::Options options = {});
/// The object's mesh filter, checked: an object must be given, have a mesh filter, and that filter must
/// display a mesh. Throws AbsentObject or Error otherwise.
MeshFilter& CheckMeshFilter(engine::GameObject* object);

}  // namespace meshx

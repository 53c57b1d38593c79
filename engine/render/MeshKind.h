#pragma once
// Meshes as resources, for shapes that no primitive gives: "<path>.mesh.json" holds a profile that is
// turned about the y axis (Primitives::Lathe), in the units of the object that shows it.
//
//   content/Meshes/Liquid.mesh.json:
//   { "lathe": [[0, 0], [0.45, 0], [0.5, 0.1], [0.5, 1], [0, 1]], "segments": 8 }

namespace engine {

class ResourceStore;

/// Makes std::shared_ptr<const TriangleMesh> fields loadable by path; the mesh is named after its file.
void RegisterMeshKind(ResourceStore& store);

}  // namespace engine

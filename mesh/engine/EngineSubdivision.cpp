/*
 * Subdivides engine meshes by a round trip through MeshX. The object form checks the mesh filter,
 * then replaces its shared mesh with the result of the mesh form.
 */
#include "mesh/engine/EngineSubdivision.h"
#include "mesh/engine/EngineMesh.h"
#include "meshx/Error.h"

namespace meshx {

engine::TriangleMesh Subdivide(const engine::TriangleMesh& mesh, int32_t iterations, CatmullClark::Options options) {
    // A local MeshX is needed because CatmullClark::Subdivide takes its source by non-const
    // reference; the engine mesh stays unchanged.
    MeshX source = MeshFromEngine(mesh);
    return ConvertToMesh(CatmullClark::Subdivide(source, iterations, options));
}

void Subdivide(engine::GameObject* object, int32_t iterations, CatmullClark::Options options) {
    // Returns before the check, so below one iteration even a null object does not throw.
    if (iterations < 1) return;
    MeshFilter& filter = CheckMeshFilter(object);
    // A new mesh, never an edit: other objects may display the old one.
    filter.sharedMesh =
        std::make_shared<const engine::TriangleMesh>(Subdivide(*filter.sharedMesh, iterations, options));
}

MeshFilter& CheckMeshFilter(engine::GameObject* object) {
    if (!object) throw AbsentObject("No object specified");
    auto* filter = object->GetComponent<MeshFilter>();
    if (!filter) throw Error("No mesh filter found for " + object->name());
    if (!filter->sharedMesh) throw Error("No mesh set to " + object->name());
    return *filter;
}

}  // namespace meshx

// OBJ import of arbitrary bytes, then one subdivision step on the result, both ways of building.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "mesh/io/FileError.h"
#include "mesh/io/ObjReader.h"
#include "meshx/CatmullClark.h"
#include "meshx/Error.h"

namespace {

// Keeps each input fast: the fuzzer hunts faults, not large meshes.
constexpr int32_t kMaxCorners = 4096;

void SubdivideOnce(meshx::MeshX mesh, meshx::CatmullClark::Options options) {
    int32_t corners = 0;
    for (const meshx::Submesh& s : mesh.submeshes) corners += s.faces.ItemCount();
    if (corners > kMaxCorners) return;
    // Both refusals are the library's documented answers: a mesh over the key limits, and a mesh whose
    // neighbour links are not symmetric (three faces on one edge), where a looked-up point may be missing.
    try {
        meshx::CatmullClark::Subdivide(mesh, options);
    } catch (const meshx::KeyLimitExceeded&) {
    } catch (const meshx::MissingKey&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    meshx::PolygonModel model;
    try {
        model = meshx::ParseObj(text, "fuzz.obj", "fuzz");
    } catch (const meshx::FileError&) {
        return 0;
    }
    meshx::CatmullClark::Options options;
    options.boundaryInterpolation = static_cast<meshx::CatmullClark::BoundaryInterpolation>(size % 3);
    SubdivideOnce(meshx::ToMeshX(model), options);
    SubdivideOnce(meshx::ToMeshXViaTriangles(model), options);
    return 0;
}

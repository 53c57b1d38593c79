#pragma once
// One subdivision step on what an importer made of fuzzed bytes.
#include <cstdint>
#include "meshx/CatmullClark.h"
#include "meshx/Error.h"

namespace fuzzing {

// Keeps each input fast: the fuzzer hunts faults, not large meshes.
constexpr int32_t kMaxCorners = 4096;

inline void SubdivideOnce(meshx::MeshX mesh, meshx::CatmullClark::Options options) {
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

}  // namespace fuzzing

// OBJ import of arbitrary bytes, then one subdivision step on the result, both ways of building.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "mesh/io/FileError.h"
#include "mesh/io/ObjReader.h"
#include "tests/fuzz/SubdivideOnce.h"

using fuzzing::SubdivideOnce;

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

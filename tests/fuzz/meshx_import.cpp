// Arbitrary bytes through the import library's path: the first byte picks the format, the rest is the
// file. The library runs in its child process, so whatever it does there must come back as a FileError
// (or a model), never take this process down; a model that comes back must subdivide.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "mesh/io/FileError.h"
#include "mesh/io/ImportedFile.h"
#include "tests/fuzz/SubdivideOnce.h"

using fuzzing::SubdivideOnce;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kExtensions[] = {".dae", ".x", ".ac", ".3ds", ".fbx", ".lwo", ".ase",
                                              ".nff", ".cob", ".smd", ".ms3d", ".md2", ".x3d", ".amf"};
    static const std::string folder = [] {
        std::string dir = "/tmp/meshx-fuzz-import-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        return dir;
    }();
    if (size == 0) return 0;
    const std::string path = folder + "/in" + kExtensions[data[0] % std::size(kExtensions)];
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    meshx::ImportLimits limits;
    limits.memoryBytes = std::int64_t{1} << 30;
    limits.seconds = 10;
    meshx::PolygonModel model;
    try {
        model = meshx::ReadImportedFile(path, limits);
    } catch (const meshx::FileError&) {
        return 0;
    }
    meshx::CatmullClark::Options options;
    options.boundaryInterpolation = static_cast<meshx::CatmullClark::BoundaryInterpolation>(size % 3);
    SubdivideOnce(meshx::ToMeshX(model), options);
    return 0;
}

// glTF import of arbitrary bytes (as .gltf text, or as .glb when they start like one), then one
// subdivision step on the result; what was read must also write and read back.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "mesh/io/FileError.h"
#include "mesh/io/MeshFile.h"
#include "tests/fuzz/SubdivideOnce.h"

using fuzzing::SubdivideOnce;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path (buffers are found beside the file), so each input becomes a file in a
    // folder of this process's own.
    static const std::string folder = [] {
        std::string dir = "/tmp/meshx-fuzz-gltf-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        return dir;
    }();
    const bool binary = size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "glTF";
    const std::string path = folder + (binary ? "/in.glb" : "/in.gltf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    meshx::CatmullClark::Options options;
    options.boundaryInterpolation = static_cast<meshx::CatmullClark::BoundaryInterpolation>(size % 3);
    meshx::NamedMesh mesh;
    try {
        mesh = meshx::ReadMeshFile(path, false);
    } catch (const meshx::FileError&) {
        return 0;
    }
    // Our own output must always read back: a FileError here is a fault, and is left to abort the run.
    std::ostringstream unused;
    meshx::WriteMeshFile(mesh, folder + "/back.glb", unused);
    meshx::ReadMeshFile(folder + "/back.glb", false);
    SubdivideOnce(std::move(mesh.mesh), options);
    return 0;
}

#include "mesh/io/MeshFile.h"
#include <cctype>
#include <filesystem>
#include "mesh/engine/EngineMesh.h"
#include "mesh/io/FileError.h"
#include "mesh/io/GltfFile.h"
#include "mesh/io/ObjReader.h"
#include "mesh/io/ObjWriter.h"

namespace meshx {
namespace {

enum class Format { obj, gltf };

Format FormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".obj") return Format::obj;
    if (ext == ".gltf" || ext == ".glb") return Format::gltf;
    throw FileError(path, 0, "unknown file type (use .obj, .gltf or .glb)");
}

}  // namespace

MeshX ReadMeshFile(const std::string& path, bool viaTriangles) {
    if (FormatOf(path) == Format::gltf) return MeshFromEngine(ReadGltfFile(path));
    ObjModel model = ReadObjFile(path);
    return viaTriangles ? ObjToMeshXViaTriangles(model) : ObjToMeshX(model);
}

void WriteMeshFile(const MeshX& mesh, const std::string& path) {
    if (FormatOf(path) == Format::gltf)
        WriteGltfFile(ConvertToMesh(mesh), path);
    else
        WriteObjFile(mesh, path);
}

}  // namespace meshx

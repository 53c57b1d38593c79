#include "apps/meshx/OutputEstimate.h"
#include <cctype>
#include <filesystem>

namespace meshtool {

OutputEstimate EstimateOutput(const meshx::MeshX& mesh, std::int32_t steps, const std::string& path) {
    using VC = meshx::VertexContentMethods;
    OutputEstimate e;
    if (steps < 1) {
        e.faces = mesh.faceCount();
    } else {
        // The first step makes one quad per corner, every later one four per quad.
        for (const meshx::Submesh& s : mesh.submeshes) e.faces += s.faces.ItemCount();
        for (std::int32_t s = 1; s < steps && e.faces < (std::int64_t{1} << 56); ++s) e.faces *= 4;
    }
    std::string ext = path == "-" ? ".obj" : std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool uv = VC::HasUV0(mesh.content), normal = VC::HasNormal(mesh.content);
    // Quad meshes have about one vertex per face; the figures are typical sizes of one face and one
    // vertex in each format.
    std::int64_t perFace = 0;
    if (ext == ".obj") perFace = (2 + 4 * (8 + 8 * uv + 8 * normal)) + (36 + 24 * uv + 36 * normal);
    else if (ext == ".gltf") perFace = (24 + 12 + 8 * uv + 12 * normal) * 4 / 3;
    else if (ext == ".glb") perFace = 24 + 12 + 8 * uv + 12 * normal;
    else if (ext == ".ply") perFace = 20 + 12 + 8 * uv + 12 * normal;
    else if (ext == ".off") perFace = 38 + 36;
    else if (ext == ".stl") perFace = 2 * 250;
    e.bytes = e.faces * perFace;
    return e;
}

}  // namespace meshtool

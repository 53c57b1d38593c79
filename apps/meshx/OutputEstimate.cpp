#include "apps/meshx/OutputEstimate.h"
#include "mesh/io/MeshFile.h"

namespace meshtool {

OutputEstimate EstimateOutput(const meshx::MeshX& mesh, std::int32_t steps, const std::string& path,
                              const meshx::WriteOptions& options) {
    using VC = meshx::VertexContentMethods;
    OutputEstimate e;
    if (steps < 1) {
        e.faces = mesh.faceCount();
    } else {
        // The first step makes one quad per corner, every later one four per quad.
        for (const meshx::Submesh& s : mesh.submeshes) e.faces += s.faces.ItemCount();
        for (std::int32_t s = 1; s < steps && e.faces < (std::int64_t{1} << 56); ++s) e.faces *= 4;
    }
    const bool uv = VC::HasUV0(mesh.content), normal = VC::HasNormal(mesh.content);
    // Quad meshes have about one vertex per face; the figures are typical sizes of one face and one
    // vertex in each format.
    std::int64_t perFace = 0;
    switch (meshx::MeshFormatOf(path)) {
        case meshx::MeshFormat::obj: perFace = (2 + 4 * (8 + 8 * uv + 8 * normal)) + (36 + 24 * uv + 36 * normal); break;
        case meshx::MeshFormat::gltf: perFace = (24 + 12 + 8 * uv + 12 * normal) * 4 / 3; break;
        case meshx::MeshFormat::glb: perFace = 24 + 12 + 8 * uv + 12 * normal; break;
        case meshx::MeshFormat::ply: perFace = 20 + 12 + 8 * uv + 12 * normal; break;
        case meshx::MeshFormat::off: perFace = 38 + 36; break;
        case meshx::MeshFormat::stl: perFace = 2 * (options.stlAscii ? 250 : 50); break;
        case meshx::MeshFormat::other: break;
    }
    e.bytes = e.faces * perFace;
    return e;
}

}  // namespace meshtool

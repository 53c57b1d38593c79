#include "apps/meshx/OutputEstimate.h"
#include <fstream>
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
    // Per quad of a result: its corners and offset, about one position with its normal, one vertex
    // with its attributes, and the topology kept for the next step; its source holds a quarter of that.
    const std::int64_t perVertex = 4 + 8 * (VC::HasUV0(mesh.content) + VC::HasUV1(mesh.content) +
                                            VC::HasUV2(mesh.content) + VC::HasUV3(mesh.content)) +
                                   12 * VC::HasTangent(mesh.content) + 16 * VC::HasColor(mesh.content);
    const std::int64_t perQuad = 20 + 12 + 12 * normal + perVertex + 40;
    e.memoryBytes = e.faces * perQuad + e.faces / 4 * perQuad;
    return e;
}

std::int64_t AvailableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    return -1;
}

}  // namespace meshtool

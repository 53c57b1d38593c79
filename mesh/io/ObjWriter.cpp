#include "mesh/io/ObjWriter.h"
#include <fstream>
#include <fmt/format.h>
#include "mesh/io/FileError.h"

namespace meshx {

std::string FormatObj(const MeshX& mesh) {
    const bool hasUv = VertexContentMethods::HasUV0(mesh.content);
    const bool hasNormal = VertexContentMethods::HasNormal(mesh.content);
    fmt::memory_buffer out;
    auto line = std::back_inserter(out);
    if (!mesh.name.empty()) fmt::format_to(line, "o {}\n", mesh.name);
    for (Vec3 p : mesh.positions) fmt::format_to(line, "v {} {} {}\n", p.x, p.y, p.z);
    if (hasUv)
        for (Vec2 t : mesh.uvs0) fmt::format_to(line, "vt {} {}\n", t.x, t.y);
    if (hasNormal)
        for (Vec3 n : mesh.normals) fmt::format_to(line, "vn {} {} {}\n", n.x, n.y, n.z);
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        fmt::format_to(line, "usemtl submesh{}\n", s);
        const RaggedArray<int32_t>& faces = mesh.submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            out.push_back('f');
            for (int32_t v : faces[f]) {
                const int32_t p = posIndices[v];
                const int32_t n = mesh.normalPerPosition ? p : v;
                if (hasUv && hasNormal)
                    fmt::format_to(line, " {}/{}/{}", p + 1, v + 1, n + 1);
                else if (hasUv)
                    fmt::format_to(line, " {}/{}", p + 1, v + 1);
                else if (hasNormal)
                    fmt::format_to(line, " {}//{}", p + 1, n + 1);
                else
                    fmt::format_to(line, " {}", p + 1);
            }
            out.push_back('\n');
        }
    }
    return fmt::to_string(out);
}

void WriteObjFile(const MeshX& mesh, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw FileError(path, 0, "cannot create the file");
    file << FormatObj(mesh);
    file.close();
    if (!file) throw FileError(path, 0, "cannot write the file");
}

}  // namespace meshx

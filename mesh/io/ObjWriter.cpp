#include "mesh/io/ObjWriter.h"
#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>
#include "mesh/io/FileBytes.h"
#include "mesh/io/PolygonModel.h"

namespace meshx {
namespace {

bool AnyObjectNamed(const MeshNames& names) {
    for (const FaceGroup& g : names.groups)
        if (!g.object.empty()) return true;
    return false;
}

/// The usemtl name of submesh `s`: its material, or a made-up name where the reader would otherwise
/// join it to the submesh before.
std::string MaterialOf(const MeshNames& names, size_t s, const std::string& previous) {
    std::string name = s < names.materials.size() ? names.materials[s] : std::string();
    // For the stored names `red`, `red` and an empty one, the submeshes get `red`, `submesh1` and
    // `submesh2`.
    if (name.empty() || (s > 0 && name == previous)) name = "submesh" + std::to_string(s);
    return name;
}

}  // namespace

std::string FormatObj(const MeshX& mesh, const MeshNames& names) {
    const bool hasUv = VertexContentMethods::HasUV0(mesh.content);
    const bool hasNormal = VertexContentMethods::HasNormal(mesh.content);
    fmt::memory_buffer out;
    auto line = std::back_inserter(out);
    if (!names.materialLibrary.empty()) fmt::format_to(line, "mtllib {}\n", names.materialLibrary);
    if (!mesh.name.empty() && !AnyObjectNamed(names)) fmt::format_to(line, "o {}\n", mesh.name);
    if (VertexContentMethods::HasColor(mesh.content)) {
        const std::vector<Vec4> colorAt = ColorPerPosition(mesh);
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            const Vec4 c = colorAt[i];
            fmt::format_to(line, "v {} {} {} {} {} {}\n", p.x, p.y, p.z, c.x, c.y, c.z);
        }
    } else {
        for (Vec3 p : mesh.positions) fmt::format_to(line, "v {} {} {}\n", p.x, p.y, p.z);
    }
    if (hasUv)
        for (Vec2 t : mesh.uvs0) fmt::format_to(line, "vt {} {}\n", t.x, t.y);
    if (hasNormal)
        for (Vec3 n : mesh.normals) fmt::format_to(line, "vn {} {} {}\n", n.x, n.y, n.z);
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    std::string material, object, group;
    size_t nextGroup = 0;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        // One submesh without a name needs no usemtl: the reader puts unnamed faces in one submesh.
        const bool unnamed = mesh.submeshes.size() == 1 && (names.materials.empty() || names.materials[0].empty());
        if (!unnamed) {
            material = MaterialOf(names, s, material);
            fmt::format_to(line, "usemtl {}\n", material);
        }
        const RaggedArray<int32_t>& faces = mesh.submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            std::string_view wantObject, wantGroup;
            while (nextGroup < names.groups.size() &&
                   (names.groups[nextGroup].submesh < static_cast<int32_t>(s) ||
                    (names.groups[nextGroup].submesh == static_cast<int32_t>(s) &&
                     names.groups[nextGroup].firstFace + names.groups[nextGroup].faceCount <= f)))
                ++nextGroup;
            if (nextGroup < names.groups.size()) {
                const FaceGroup& g = names.groups[nextGroup];
                if (g.submesh == static_cast<int32_t>(s) && g.firstFace <= f) {
                    wantObject = g.object;
                    wantGroup = g.group;
                }
            }
            if (wantObject != object) {
                object.assign(wantObject);
                fmt::format_to(line, "o {}\n", object);
            }
            if (wantGroup != group) {
                group.assign(wantGroup);
                fmt::format_to(line, "g {}\n", group);
            }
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

std::string WriteMaterialLibrary(const NamedMesh& mesh, const std::string& path) {
    const MeshNames& names = mesh.names;
    bool anyMaterial = false;
    for (const std::string& m : names.materials) anyMaterial = anyMaterial || !m.empty();
    if (!anyMaterial && names.materialLibrary.empty()) return {};
    namespace fs = std::filesystem;
    const std::string library = names.materialLibrary.empty() ? fs::path(path).stem().string() + ".mtl"
                                                              : fs::path(names.materialLibrary).filename().string();
    const fs::path target = fs::path(path).parent_path() / library;
    std::error_code ec;
    if (!names.materialLibrary.empty() && !mesh.source.empty()) {
        const fs::path original = fs::path(mesh.source).parent_path() / names.materialLibrary;
        // Only a library of the input's folder or below is copied, as a file names it.
        if (IsInsideFolder(fs::path(mesh.source).parent_path().string(), original.string()) &&
            fs::is_regular_file(original, ec)) {
            if (fs::equivalent(original, target, ec)) return library;
            const std::string bytes = ReadFileBytes(original.string());
            std::ostringstream unused;
            WriteFileThrough(target.string(), unused, [&](std::ostream& out) { out << bytes; });
            // The texture images it names go with it, to the same place beside it.
            for (const MaterialLook& look : mesh.looks) {
                if (look.imageFile.empty()) continue;
                const fs::path relative = fs::relative(look.imageFile, original.parent_path(), ec);
                if (ec || relative.empty() || *relative.begin() == "..") continue;
                const fs::path copy = target.parent_path() / relative;
                if (fs::equivalent(look.imageFile, copy, ec)) continue;
                fs::create_directories(copy.parent_path(), ec);
                const std::string image = ReadFileBytes(look.imageFile);
                WriteFileThrough(copy.string(), unused, [&](std::ostream& out) { out << image; });
            }
            return library;
        }
    }
    // No library to copy: one with a material of each name the faces use, as the file read describes
    // it (its colour and texture image), or plain.
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out), "# materials of {}\n", fs::path(path).filename().string());
    std::string material;
    for (size_t s = 0; s < mesh.mesh.submeshes.size(); ++s) {
        material = MaterialOf(names, s, material);
        const auto look = std::find_if(mesh.looks.begin(), mesh.looks.end(),
                                       [&](const MaterialLook& l) { return l.name == material; });
        if (look == mesh.looks.end()) {
            fmt::format_to(std::back_inserter(out), "\nnewmtl {}\nKd 0.8 0.8 0.8\n", material);
            continue;
        }
        const Vec4 c = look->baseColor;
        fmt::format_to(std::back_inserter(out), "\nnewmtl {}\nKd {} {} {}\n", material, c.x, c.y, c.z);
        if (c.w < 1) fmt::format_to(std::back_inserter(out), "d {}\n", c.w);
        if (const std::string image = PlaceImageBeside(*look, path, s); !image.empty())
            fmt::format_to(std::back_inserter(out), "map_Kd {}\n", image);
    }
    std::ostringstream unused;
    WriteFileThrough(target.string(), unused,
                     [&](std::ostream& stream) { stream.write(out.data(), static_cast<std::streamsize>(out.size())); });
    return library;
}

void WriteObjFile(const NamedMesh& mesh, const std::string& path, std::ostream& standardOutput) {
    MeshNames names = mesh.names;
    if (path != "-") names.materialLibrary = WriteMaterialLibrary(mesh, path);
    WriteFileThrough(path, standardOutput, [&](std::ostream& out) { out << FormatObj(mesh.mesh, names); });
}

}  // namespace meshx

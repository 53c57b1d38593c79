#include "mesh/io/MeshFile.h"
#include <cctype>
#include <filesystem>
#include <map>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/GltfFile.h"
#include "mesh/io/ImportedFile.h"
#include "mesh/io/MaterialLibrary.h"
#include "mesh/io/ObjReader.h"
#include "mesh/io/ObjWriter.h"
#include "mesh/io/OffFile.h"
#include "mesh/io/PlyFile.h"
#include "mesh/io/StlFile.h"
#include "meshx/CatmullClark.h"

namespace meshx {
namespace {

using Format = MeshFormat;

/// Joins the submeshes of each material into one where there are more than the subdivision takes, so
/// that files of many primitives over few materials still subdivide; the named runs go with them.
void JoinByMaterial(TriangleMeshArrays& triangles, MeshNames& names) {
    // At or below the limit nothing changes, so separate parts keep their submeshes and named
    // runs.
    if (triangles.submeshes.size() <= static_cast<size_t>(CatmullClark::keyMaxSubmeshes)) return;
    std::vector<std::vector<int32_t>> joined;
    std::vector<std::string> materials;
    std::map<std::string, size_t> slot;
    for (size_t s = 0; s < triangles.submeshes.size(); ++s) {
        const std::string& material = s < names.materials.size() ? names.materials[s] : std::string();
        // Slots follow the first appearance of each material: A, B, A gives slot 0 with submeshes
        // 0 and 2, and slot 1 with submesh 1. Submeshes without a name share one slot. More
        // distinct materials than the limit still leave more submeshes than the limit.
        auto [it, added] = slot.try_emplace(material, joined.size());
        if (added) {
            joined.emplace_back();
            materials.push_back(material);
        }
        joined[it->second].insert(joined[it->second].end(), triangles.submeshes[s].begin(),
                                  triangles.submeshes[s].end());
    }
    triangles.submeshes = std::move(joined);
    names.materials = std::move(materials);
    // The runs refer to the old submesh numbers, which no longer hold after joining.
    names.groups.clear();
}

/// A triangle mesh with its names as a polygon mesh: each named run of a submesh covers the whole
/// submesh as the conversion merged it.
NamedMesh FromTriangles(const TriangleMeshArrays& triangles, MeshNames names) {
    NamedMesh out{MeshX(triangles), std::move(names), {}, {}, {}};
    for (FaceGroup& g : out.names.groups)
        g.faceCount = out.mesh.submeshes[static_cast<size_t>(g.submesh)].faces.Count();
    return out;
}

NamedMesh ReadAnyMeshFile(const std::string& path, bool viaTriangles, const ImportLimits& limits) {
    switch (MeshFormatOf(path)) {
        case Format::obj: {
            NamedMesh out = ToNamedMesh(ReadObjFile(path), viaTriangles);
            if (!out.names.materialLibrary.empty()) out.looks = ReadMaterialLibraryOf(path, out.names.materialLibrary);
            return out;
        }
        case Format::gltf:
        case Format::glb: {
            GltfTriangles gltf = ReadGltfFile(path);
            JoinByMaterial(gltf.mesh, gltf.names);
            NamedMesh out = FromTriangles(gltf.mesh, std::move(gltf.names));
            out.notCarried = std::move(gltf.notCarried);
            out.looks = std::move(gltf.looks);
            return out;
        }
        case Format::ply: return ToNamedMesh(ReadPlyFile(path), viaTriangles);
        case Format::off: return ToNamedMesh(ReadOffFile(path), viaTriangles);
        // Triangles written from quads pair up again.
        case Format::stl: return ToNamedMesh(ReadStlFile(path), true);
        case Format::other: return ToNamedMesh(ReadImportedFile(path, limits), viaTriangles);
    }
    throw FileError(path, 0, "unknown file type");
}

}  // namespace

NamedMesh ReadMeshFile(const std::string& path, bool viaTriangles, const ImportLimits& limits) {
    NamedMesh mesh = ReadAnyMeshFile(path, viaTriangles, limits);
    mesh.source = path;
    return mesh;
}

MeshFormat MeshFormatOf(const std::string& path) {
    // A lone dash has no extension and is treated as OBJ.
    if (path == "-") return Format::obj;
    std::string ext = std::filesystem::path(path).extension().string();
    // Lowercasing lets "Part.GLB" match ".glb". The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".obj") return Format::obj;
    if (ext == ".gltf") return Format::gltf;
    if (ext == ".glb") return Format::glb;
    if (ext == ".ply") return Format::ply;
    if (ext == ".off") return Format::off;
    if (ext == ".stl") return Format::stl;
    // Also the result for a path without an extension, including a bare ".obj", which the
    // filesystem library takes as a file name.
    return Format::other;
}

// Lets a caller reject an output path before doing any work; it looks only at the extension and
// does not touch the file.
void RequireWritableMeshFile(const std::string& path) {
    if (MeshFormatOf(path) == Format::other)
        throw FileError(path, 0, "unknown file type for writing (use .obj, .gltf, .glb, .ply, .off or .stl)");
}

void WriteMeshFile(const NamedMesh& mesh, const std::string& path, std::ostream& standardOutput,
                   const WriteOptions& options) {
    const Format format = MeshFormatOf(path);
    auto through = [&](auto write) { WriteFileThrough(path, standardOutput, write); };
    switch (format) {
        case Format::obj: return WriteObjFile(mesh, path, standardOutput);
        case Format::gltf:
        case Format::glb: {
            const TriangleMeshArrays triangles = mesh.mesh.ConvertToTriangleMeshArrays();
            return through([&](std::ostream& out) {
                WriteGltf(triangles, mesh.names, mesh.looks, format == Format::glb, out, path);
            });
        }
        case Format::ply: return through([&](std::ostream& out) { WritePly(mesh.mesh, out); });
        case Format::off: return through([&](std::ostream& out) { WriteOff(mesh.mesh, out); });
        case Format::stl: return through([&](std::ostream& out) { WriteStl(mesh.mesh, mesh.names, options.stlAscii, out); });
        case Format::other: break;
    }
    RequireWritableMeshFile(path);
}

}  // namespace meshx

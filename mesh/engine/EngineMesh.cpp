/*
 * Carries meshes between the engine's triangle mesh and MeshX by way of TriangleMeshArrays,
 * converting vectors component by component. On the way in, an attribute array of the wrong length
 * becomes an absent one; on the way out, an absent one becomes an empty array. Both directions
 * build new objects and leave their input unchanged.
 */
#include "mesh/engine/EngineMesh.h"

namespace meshx {
namespace {

Vec2 FromEngine(engine::Vec2 v) { return {v.x, v.y}; }
Vec3 FromEngine(engine::Vec3 v) { return {v.x, v.y, v.z}; }
Vec4 FromEngine(engine::Vec4 v) { return {v.x, v.y, v.z, v.w}; }
engine::Vec2 ToEngine(Vec2 v) { return {v.x, v.y}; }
engine::Vec3 ToEngine(Vec3 v) { return {v.x, v.y, v.z}; }
engine::Vec4 ToEngine(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

// Callers name To, since it appears only in the result; From is deduced and selects the FromEngine
// overload.
template <class To, class From> std::vector<To> Converted(const std::vector<From>& from) {
    std::vector<To> to;
    to.reserve(from.size());
    for (const From& v : from) to.push_back(FromEngine(v));
    return to;
}

template <class To, class From> std::vector<To> ConvertedBack(const std::optional<std::vector<From>>& from) {
    std::vector<To> to;
    // An absent attribute and a present but empty one both come out as an empty vector.
    if (!from) return to;
    to.reserve(from->size());
    for (const From& v : *from) to.push_back(ToEngine(v));
    return to;
}

/// The attribute when it has one entry per vertex, else nothing: the engine's rule for a present array.
template <class To, class From>
std::optional<std::vector<To>> PerVertex(const engine::TriangleMesh& mesh, const std::vector<From>& from) {
    // With 4 vertices, an array of 3 normals gives nullopt rather than a short array that cannot
    // be indexed per vertex.
    if (!mesh.HasPerVertex(from)) return std::nullopt;
    return Converted<To>(from);
}

/// The flat arrays of an engine mesh; an attribute counts only when it has one entry per vertex.
TriangleMeshArrays ToTriangleMeshArrays(const engine::TriangleMesh& mesh) {
    TriangleMeshArrays arrays;
    arrays.name = mesh.name;
    // Still one position per engine vertex; the MeshX constructor does the welding.
    arrays.positions = Converted<Vec3>(mesh.vertices);
    arrays.normals = PerVertex<Vec3>(mesh, mesh.normals);
    arrays.tangents = PerVertex<Vec4>(mesh, mesh.tangents);
    for (int c = 0; c < engine::TriangleMesh::kUvChannels; ++c) arrays.uvs[c] = PerVertex<Vec2>(mesh, mesh.uv[c]);
    arrays.submeshes = mesh.submeshes;
    return arrays;
}

/// An engine mesh from flat arrays; missing attributes stay empty.
engine::TriangleMesh ToTriangleMesh(const TriangleMeshArrays& arrays) {
    engine::TriangleMesh mesh;
    mesh.name = arrays.name;
    mesh.vertices.reserve(arrays.positions.size());
    for (Vec3 p : arrays.positions) mesh.vertices.push_back(ToEngine(p));
    mesh.normals = ConvertedBack<engine::Vec3>(arrays.normals);
    mesh.tangents = ConvertedBack<engine::Vec4>(arrays.tangents);
    for (int c = 0; c < engine::TriangleMesh::kUvChannels; ++c) mesh.uv[c] = ConvertedBack<engine::Vec2>(arrays.uvs[c]);
    mesh.submeshes = arrays.submeshes;
    return mesh;
}

}  // namespace

MeshX MeshFromEngine(const engine::TriangleMesh& mesh) { return MeshX(ToTriangleMeshArrays(mesh)); }

engine::TriangleMesh ConvertToMesh(const MeshX& mesh) { return ToTriangleMesh(mesh.ConvertToTriangleMeshArrays()); }

void Trace(const MeshX& mesh, engine::Log& log) {
    // The lambda borrows log by reference, so it must not outlive this call.
    mesh.Trace([&log](std::string_view line) { log.Info("meshx", line); });
}

}  // namespace meshx

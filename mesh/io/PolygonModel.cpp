#include "mesh/io/PolygonModel.h"

namespace meshx {
namespace {

/// The model's creases on the mesh's positions; the mesh's vertices are the model's.
void CarryCreases(const PolygonModel& model, MeshX& mesh) {
    for (const Crease& c : model.creases)
        mesh.creases.push_back({(*mesh.posIndices)[static_cast<size_t>(c.a)], (*mesh.posIndices)[static_cast<size_t>(c.b)],
                                c.sharpness});
}

}  // namespace

MeshX ToMeshX(const PolygonModel& model) {
    MeshX mesh;
    mesh.name = model.name;
    mesh.content = VertexContent::pos;
    WeldedPositions welded = MeshX::WeldPositions(model.positions);
    mesh.positions = std::move(welded.positions);
    mesh.posIndices = std::move(welded.posIndices);
    if (!model.normals.empty()) {
        mesh.content = mesh.content | VertexContent::normal;
        mesh.normals = model.normals;
    }
    if (!model.uvs.empty()) {
        mesh.content = mesh.content | VertexContent::uv0;
        mesh.uvs0 = model.uvs;
    }
    if (!model.colors.empty()) {
        mesh.content = mesh.content | VertexContent::color;
        mesh.colors = model.colors;
    }
    mesh.submeshes = model.submeshes;
    CarryCreases(model, mesh);
    return mesh;
}

MeshX ToMeshXViaTriangles(const PolygonModel& model) {
    TriangleMeshArrays triangles;
    triangles.name = model.name;
    triangles.positions = model.positions;
    if (!model.normals.empty()) triangles.normals = model.normals;
    if (!model.uvs.empty()) triangles.uvs[0] = model.uvs;
    if (!model.colors.empty()) triangles.colors = model.colors;
    triangles.submeshes.reserve(model.submeshes.size());
    for (const Submesh& s : model.submeshes) triangles.submeshes.push_back(MeshX::FacesToTriangles(s.faces));
    MeshX mesh(triangles);
    CarryCreases(model, mesh);
    return mesh;
}

std::vector<Vec4> ColorPerPosition(const MeshX& mesh) {
    std::vector<Vec4> colorAt(mesh.positions.size(), Vec4{1, 1, 1, 1});
    for (size_t v = mesh.posIndices->size(); v-- > 0;) colorAt[(*mesh.posIndices)[v]] = mesh.colors[v];
    return colorAt;
}

NamedMesh ToNamedMesh(const PolygonModel& model, bool viaTriangles) {
    NamedMesh out{viaTriangles ? ToMeshXViaTriangles(model) : ToMeshX(model), model.names, model.looks, {},
                  model.notCarried};
    // Fanned faces no longer line up with the named runs; the materials still do.
    if (viaTriangles) out.names.groups.clear();
    return out;
}

}  // namespace meshx

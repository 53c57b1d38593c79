/*
 * Turns a triangle mesh into a vertex array with one vertex and one index buffer, and draws it in
 * a single call. The constructor does all the uploading and keeps only the GL names and the index
 * count, so later changes to the source mesh do not show. The object owns those names until it is
 * moved from or destroyed.
 */
#include "engine/render/gl/GpuMesh.h"

namespace engine::gl {
namespace {

// Sums the face normals at each vertex, so vertices shared between faces come out smooth and
// unshared ones keep hard edges.
std::vector<Vec3> FaceNormals(const TriangleMesh& mesh) {
    std::vector<Vec3> normals(mesh.vertices.size());
    for (const auto& triangles : mesh.submeshes)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                       c = static_cast<size_t>(triangles[i + 2]);
            // Skips the whole triangle, since a missing corner leaves no face to measure.
            if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
            // Unnormalised, so larger faces weigh more.
            const Vec3 n = Vec3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (Vec3& n : normals) n = n.Normalized();
    return normals;
}

}  // namespace

GpuMesh::GpuMesh(const Api& api, const TriangleMesh& mesh) : gl(&api) {
    const std::vector<Vec3> normals = mesh.HasPerVertex(mesh.normals) ? mesh.normals : FaceNormals(mesh);
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i], n = normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    std::vector<uint32_t> all;
    for (const auto& triangles : mesh.submeshes)
        for (int32_t index : triangles)
            // Out-of-range indices would read past the buffer; point them at the first vertex.
            all.push_back(index >= 0 && index < mesh.vertexCount() ? static_cast<uint32_t>(index) : 0u);
    // Rounds down to whole triangles: 8 indices draw 6.
    indexCount = static_cast<GLsizei>(all.size() - all.size() % 3);

    api.GenVertexArrays(1, &vertexArray);
    api.BindVertexArray(vertexArray);
    api.GenBuffers(1, &vertices);
    api.BindBuffer(GL_ARRAY_BUFFER, vertices);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                   GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already and be unbound before the
    // index buffer.
    api.GenBuffers(1, &indices);
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(),
                   GL_STATIC_DRAW);
    // 24 bytes a vertex, the normal starting at byte 12.
    constexpr GLsizei stride = 6 * sizeof(float);
    api.EnableVertexAttribArray(kPositionLocation);
    api.VertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    api.EnableVertexAttribArray(kNormalLocation);
    api.VertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(3 * sizeof(float)));
    api.BindVertexArray(0);
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : gl(other.gl), vertexArray(other.vertexArray), vertices(other.vertices), indices(other.indices),
      indexCount(other.indexCount) {
    // Zeroed so that the moved-from object's destructor deletes nothing.
    other.vertexArray = other.vertices = other.indices = 0;
}

GpuMesh::~GpuMesh() {
    if (vertexArray) gl->DeleteVertexArrays(1, &vertexArray);
    if (vertices) gl->DeleteBuffers(1, &vertices);
    if (indices) gl->DeleteBuffers(1, &indices);
}

// Leaves its vertex array bound; the caller unbinds it after the last mesh.
void GpuMesh::Draw() const {
    if (indexCount == 0) return;
    gl->BindVertexArray(vertexArray);
    gl->DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl

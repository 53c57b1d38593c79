#include "meshx/MeshX.h"

#include "PositionNormals.h"
#include "VectorMath.h"

#include <string>

namespace meshx {

namespace {

using VC = VertexContentMethods;

void CheckIndex(std::int32_t i, std::size_t size, const char* operation, const char* what) {
    if (i < 0 || static_cast<std::size_t>(i) >= size)
        throw IndexOutOfRange(std::string(operation) + ": " + what + " index " + std::to_string(i) +
                              " out of range [0, " + std::to_string(size) + ")");
}

void RequireBuildMode(bool buildMode, const char* operation) {
    if (!buildMode) throw InvalidOperation(std::string(operation) + ": the mesh is not in build mode");
}

template <class T>
void Set(std::vector<T>& seq, std::int32_t i, const T& value, const char* operation, const char* what) {
    CheckIndex(i, seq.size(), operation, what);
    seq[static_cast<std::size_t>(i)] = value;
}

template <class T>
T Get(const std::vector<T>& seq, std::int32_t i, const char* operation, const char* what) {
    CheckIndex(i, seq.size(), operation, what);
    return seq[static_cast<std::size_t>(i)];
}

}  // namespace

// Returns -1 when there is no index array at all, as opposed to 0 for a mesh that has one without
// entries.
std::int32_t MeshX::vertexCount() const {
    return posIndices ? static_cast<std::int32_t>(posIndices->size()) : -1;
}

std::int64_t MeshX::faceCount() const {
    std::int64_t faces = 0;
    for (const Submesh& s : submeshes) faces += s.faces.Count();
    return faces;
}

void MeshX::StartBuilding() {
    if (VC::HasPosition(content)) positions = {};
    if (VC::HasNormal(content)) normals = {};
    if (VC::HasTangent(content)) tangents = {};
    if (VC::HasUV0(content)) uvs0 = {};
    if (VC::HasUV1(content)) uvs1 = {};
    if (VC::HasUV2(content)) uvs2 = {};
    if (VC::HasUV3(content)) uvs3 = {};
    if (VC::HasColor(content)) colors = {};
    posIndices.emplace();
    buildMode = true;
}

void MeshX::FinishBuilding() {
    buildMode = false;
}

// Returns the index of the new position. A per-position normal is appended here rather than in
// AddVertex, so that normals and positions grow together.
std::int32_t MeshX::AddPosition(const Vertex& v) {
    RequireBuildMode(buildMode, "AddPosition");
    positions.push_back(v.position);
    if (VC::HasNormal(content) && normalPerPosition) normals.push_back(v.normal);
    return static_cast<std::int32_t>(positions.size()) - 1;
}

std::int32_t MeshX::AddVertex(const Vertex& v, bool addPosition) {
    RequireBuildMode(buildMode, "AddVertex");
    std::int32_t pi = v.posIndex;
    if (addPosition)
        pi = AddPosition(v);
    else
        CheckIndex(pi, positions.size(), "AddVertex", "position");
    posIndices->push_back(pi);
    if (VC::HasNormal(content) && !normalPerPosition) normals.push_back(v.normal);
    if (VC::HasTangent(content)) tangents.push_back(v.tangent);
    if (VC::HasUV0(content)) uvs0.push_back(v.uv0);
    if (VC::HasUV1(content)) uvs1.push_back(v.uv1);
    if (VC::HasUV2(content)) uvs2.push_back(v.uv2);
    if (VC::HasUV3(content)) uvs3.push_back(v.uv3);
    if (VC::HasColor(content)) colors.push_back(v.color);
    return static_cast<std::int32_t>(posIndices->size()) - 1;
}

void MeshX::SetPosition(std::int32_t pi, const Vertex& v) {
    Set(positions, pi, v.position, "SetPosition", "position");
    if (VC::HasNormal(content) && normalPerPosition) Set(normals, pi, v.normal, "SetPosition", "normal");
}

void MeshX::SetVertex(std::int32_t vi, const Vertex& v, bool setPosition) {
    const char* op = "SetVertex";
    if (setPosition) SetPosition(v.posIndex, v);
    if (!posIndices) throw IndexOutOfRange(std::string(op) + ": the mesh has no vertices");
    Set(*posIndices, vi, v.posIndex, op, "vertex");
    if (VC::HasNormal(content) && !normalPerPosition) Set(normals, vi, v.normal, op, "normal");
    if (VC::HasTangent(content)) Set(tangents, vi, v.tangent, op, "tangent");
    if (VC::HasUV0(content)) Set(uvs0, vi, v.uv0, op, "uv0");
    if (VC::HasUV1(content)) Set(uvs1, vi, v.uv1, op, "uv1");
    if (VC::HasUV2(content)) Set(uvs2, vi, v.uv2, op, "uv2");
    if (VC::HasUV3(content)) Set(uvs3, vi, v.uv3, op, "uv3");
    if (VC::HasColor(content)) Set(colors, vi, v.color, op, "color");
}

Vertex MeshX::GetPosition(std::int32_t pi) const {
    Vertex v;
    v.position = Get(positions, pi, "GetPosition", "position");
    if (VC::HasNormal(content) && normalPerPosition) v.normal = Get(normals, pi, "GetPosition", "normal");
    return v;
}

Vertex MeshX::GetVertex(std::int32_t vi, VertexContent mask) const {
    const char* op = "GetVertex";
    if (!posIndices) throw IndexOutOfRange(std::string(op) + ": the mesh has no vertices");
    Vertex v;
    v.posIndex = Get(*posIndices, vi, op, "vertex");
    const VertexContent m = mask & content;
    if (VC::HasPosition(m)) v.position = Get(positions, v.posIndex, op, "position");
    if (VC::HasNormal(m)) v.normal = Get(normals, normalPerPosition ? v.posIndex : vi, op, "normal");
    if (VC::HasTangent(m)) v.tangent = Get(tangents, vi, op, "tangent");
    if (VC::HasUV0(m)) v.uv0 = Get(uvs0, vi, op, "uv0");
    if (VC::HasUV1(m)) v.uv1 = Get(uvs1, vi, op, "uv1");
    if (VC::HasUV2(m)) v.uv2 = Get(uvs2, vi, op, "uv2");
    if (VC::HasUV3(m)) v.uv3 = Get(uvs3, vi, op, "uv3");
    if (VC::HasColor(m)) v.color = Get(colors, vi, op, "color");
    return v;
}

std::vector<Vertex> MeshX::GetVertices(std::span<const std::int32_t> indices) const {
    std::vector<Vertex> result;
    result.reserve(indices.size());
    for (std::int32_t i : indices) result.push_back(GetVertex(i, VertexContent::full));
    return result;
}

void MeshX::MakeNormalPerPosition() {
    if (normalPerPosition || !VC::HasNormal(content)) return;
    if (!helpersInited()) InitHelpers();
    const RaggedArray<std::int32_t>& pv = *positionVertices;
    const std::int32_t positionCount = static_cast<std::int32_t>(positions.size());
    if (pv.Count() != positionCount)
        throw InvalidOperation("MakeNormalPerPosition: the helpers are stale");
    for (const std::int32_t v : pv.Items()) CheckIndex(v, normals.size(), "MakeNormalPerPosition", "normal");
    std::vector<Vec3> perPosition(positions.size());
    detail::MeanNormalsPerPosition(pv, normals.data(), perPosition.data());
    normals = std::move(perPosition);
    normalPerPosition = true;
}

}  // namespace meshx

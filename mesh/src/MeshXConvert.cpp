#include "meshx/MeshX.h"

#include <cmath>
#include <cstring>
#include <string>

namespace meshx {

namespace {

using VC = VertexContentMethods;

// Floats that compare equal must give equal bits, or WeldPositions would start probing at
// different slots and miss the match.
std::uint32_t Bits(float f) {
    const float welded = f == 0.0f ? 0.0f : f;  // +0 and -0 weld together
    std::uint32_t bits = 0;
    std::memcpy(&bits, &welded, sizeof bits);  // not bit_cast: the browser build's library lacks it
    return bits;
}

std::uint64_t Hash(Vec3 p) {
    std::uint64_t h = Bits(p.x);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.y);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.z);
    // The caller uses only the low bits of the result, so the shifts fold high bits down into
    // them.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Entry `i` of a per-position array, checked.
Vec3 PerPosition(const std::vector<Vec3>& array, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= array.size())
        throw IndexOutOfRange("ConvertToTriangleMeshArrays: position index " + std::to_string(i) + " out of range [0, " +
                              std::to_string(array.size()) + ")");
    return array[static_cast<std::size_t>(i)];
}

// An array whose length differs from the vertex count is treated as absent, not as an error.
template <class T>
bool Present(const std::optional<std::vector<T>>& array, std::size_t vertexCount) {
    return array && array->size() == vertexCount;
}

}  // namespace

// Numbers the distinct positions in order of first appearance: A, B, A gives positions A, B and
// posIndices 0, 1, 0. Matching is by ==, with no tolerance.
WeldedPositions MeshX::WeldPositions(std::span<const Vec3> vertexPositions) {
    WeldedPositions result;
    result.posIndices.resize(vertexPositions.size());
    // A power of two lets a mask replace the modulo, and at least twice as many slots as entries
    // leaves empty ones, so every probe ends. For 20 positions the capacity is 64.
    std::size_t capacity = 16;
    while (capacity < 2 * vertexPositions.size()) capacity *= 2;
    std::vector<std::int32_t> table(capacity, -1);  // open addressing over indices into positions
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < vertexPositions.size(); ++i) {
        const Vec3 p = vertexPositions[i];
        const auto newIndex = static_cast<std::int32_t>(result.positions.size());
        // Skipping the table also keeps identical NaN positions from piling up in one ever longer
        // probe chain.
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {  // equal to nothing, not even itself
            result.positions.push_back(p);
            result.posIndices[i] = newIndex;
            continue;
        }
        std::size_t slot = Hash(p) & mask;
        while (table[slot] != -1 && !(result.positions[static_cast<std::size_t>(table[slot])] == p))
            slot = (slot + 1) & mask;
        // An empty slot means the position is new. The table holds its index, not the value, so
        // newIndex has to be the place where push_back puts it.
        if (table[slot] == -1) {
            table[slot] = newIndex;
            result.positions.push_back(p);
        }
        result.posIndices[i] = table[slot];
    }
    return result;
}

MeshX::MeshX(const TriangleMeshArrays& mesh) {
    const std::size_t n = mesh.positions.size();
    content = VertexContent::pos;
    if (Present(mesh.normals, n)) content = content | VertexContent::normal;
    if (Present(mesh.tangents, n)) content = content | VertexContent::tangent;
    constexpr VertexContent uvBits[4] = {VertexContent::uv0, VertexContent::uv1, VertexContent::uv2,
                                         VertexContent::uv3};
    for (std::size_t k = 0; k < 4; ++k)
        if (Present(mesh.uvs[k], n)) content = content | uvBits[k];
    if (Present(mesh.colors, n)) content = content | VertexContent::color;

    WeldedPositions welded = WeldPositions(mesh.positions);
    positions = std::move(welded.positions);
    posIndices = std::move(welded.posIndices);
    if (VC::HasNormal(content)) {
        normals = *mesh.normals;
        normalPerPosition = false;
    }
    if (VC::HasTangent(content)) {
        tangents.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec4 t = (*mesh.tangents)[i];
            tangents[i] = Vec3{t.x, t.y, t.z};
        }
    }
    std::vector<Vec2>* uvArrays[4] = {&uvs0, &uvs1, &uvs2, &uvs3};
    for (std::size_t k = 0; k < 4; ++k)
        if (VC::Has(content, uvBits[k])) *uvArrays[k] = *mesh.uvs[k];
    if (VC::HasColor(content)) colors = *mesh.colors;
    submeshes.reserve(mesh.submeshes.size());
    for (const std::vector<std::int32_t>& triangles : mesh.submeshes)
        submeshes.push_back(Submesh{TrianglesToFaces(triangles)});
    name = mesh.name;
}

TriangleMeshArrays MeshX::ConvertToTriangleMeshArrays() const {
    TriangleMeshArrays out;
    out.name = name;
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& pis = posIndices ? *posIndices : none;
    const std::size_t n = pis.size();
    out.positions.resize(n);
    for (std::size_t v = 0; v < n; ++v) out.positions[v] = PerPosition(positions, pis[v]);
    if (VC::HasNormal(content)) {
        if (normalPerPosition) {
            std::vector<Vec3> spread(n);
            for (std::size_t v = 0; v < n; ++v) spread[v] = PerPosition(normals, pis[v]);
            out.normals = std::move(spread);
        } else {
            out.normals = normals;
        }
    }
    if (VC::HasTangent(content)) {
        std::vector<Vec4> withW(tangents.size());
        for (std::size_t v = 0; v < tangents.size(); ++v) withW[v] = Vec4{tangents[v].x, tangents[v].y, tangents[v].z, 1.0f};
        out.tangents = std::move(withW);
    }
    const std::vector<Vec2>* uvArrays[4] = {&uvs0, &uvs1, &uvs2, &uvs3};
    constexpr VertexContent uvBits[4] = {VertexContent::uv0, VertexContent::uv1, VertexContent::uv2,
                                         VertexContent::uv3};
    for (std::size_t k = 0; k < 4; ++k)
        if (VC::Has(content, uvBits[k])) out.uvs[k] = *uvArrays[k];
    if (VC::HasColor(content)) out.colors = colors;
    out.submeshes.reserve(submeshes.size());
    for (const Submesh& s : submeshes) out.submeshes.push_back(FacesToTriangles(s.faces));
    return out;
}

}  // namespace meshx

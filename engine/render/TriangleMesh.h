#pragma once
// The engine's triangle mesh: plain per-vertex arrays and submeshes of triangle lists, as the renderer
// draws them and the mesh tools read and write them. The position array sets the vertex count; every
// other array is optional and counts as missing when its length differs from the vertex count.
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Math.h"

namespace engine {

/// A triangle mesh as plain data; meshes shared between objects are held as shared_ptr<const TriangleMesh>.
struct TriangleMesh {
    static constexpr int kUvChannels = 4;  ///< texture-coordinate channels

    std::string name;
    std::vector<Vec3> vertices;                    ///< positions, one per vertex
    std::vector<Vec3> normals;                     ///< one per vertex, or empty
    std::vector<Vec4> tangents;                    ///< xyz and a handedness sign in w, or empty
    std::array<std::vector<Vec2>, kUvChannels> uv; ///< texture-coordinate channels 0 to 3, each may be empty
    std::vector<std::vector<int32_t>> submeshes;   ///< triangle lists, three vertex indices per triangle

    /// The number of positions.
    int32_t vertexCount() const { return static_cast<int32_t>(vertices.size()); }
    /// The number of triangle lists.
    int32_t subMeshCount() const { return static_cast<int32_t>(submeshes.size()); }
    /// True when `attribute` has one entry per vertex.
    template <class T> bool HasPerVertex(const std::vector<T>& attribute) const {
        return attribute.size() == vertices.size();
    }
};

}  // namespace engine

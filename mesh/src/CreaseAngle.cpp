#include "meshx/MeshX.h"

#include "SubdivisionPasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace meshx {

namespace {

// A face's normal by Newell's rule, right for any polygon, planar or not; its length is twice the area.
Vec3 FaceNormal(const MeshX& mesh, Face f) {
    const std::span<const std::int32_t> face = mesh.GetFaceVertexIndices(f);
    Vec3 n;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Vec3 a = mesh.positions[static_cast<std::size_t>((*mesh.posIndices)[static_cast<std::size_t>(face[i])])];
        const Vec3 b = mesh.positions[static_cast<std::size_t>(
            (*mesh.posIndices)[static_cast<std::size_t>(face[(i + 1) % face.size()])])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

}  // namespace

std::int64_t MeshX::MarkCreasesOverAngle(float degrees) {
    if (!helpersInited()) InitHelpers();
    const double limit = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    std::int64_t added = 0;
    for (Edge e : IterAllEdges()) {
        const EdgeType type = GetEdgeType(e);
        if (type == EdgeType::back || type == EdgeType::boundary) continue;
        const Vec3 a = FaceNormal(*this, e.face), b = FaceNormal(*this, GetNeighbor(e).face);
        const double la = std::hypot(a.x, a.y, a.z), lb = std::hypot(b.x, b.y, b.z);
        if (!(la > 0 && lb > 0)) continue;  // a face of no area has no direction to compare
        const double cosine = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                               static_cast<double>(a.z) * b.z) / (la * lb);
        if (std::acos(std::clamp(cosine, -1.0, 1.0)) <= limit) continue;
        const std::array<std::int32_t, 2> ends = GetEdgeVertexIndices(e);
        creases.push_back({(*posIndices)[static_cast<std::size_t>(ends[0])], (*posIndices)[static_cast<std::size_t>(ends[1])],
                           detail::kFullySharp});
        ++added;
    }
    return added;
}

}  // namespace meshx

#include "engine/render/DrawnBounds.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::optional<Box3> DrawnBounds(const GameObject& object) {
    std::optional<Box3> box;
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
        const auto& mesh = renderer->mesh();
        if (!renderer->enabled() || !mesh) continue;
        const Mat4 toWorld = renderer->localToWorldMatrix();
        for (Vec3 local : mesh->vertices) {
            const Vec3 p = toWorld.MultiplyPoint(local);
            if (!box) box = Box3{p, p};
            box->min = {std::min(box->min.x, p.x), std::min(box->min.y, p.y), std::min(box->min.z, p.z)};
            box->max = {std::max(box->max.x, p.x), std::max(box->max.y, p.y), std::max(box->max.z, p.z)};
        }
    }
    return box;
}

}  // namespace engine

/*
 * Switches a renderer between the shared asset and its own copy, with ownsInstance deciding which
 * one counts.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    shared = std::move(material);
    // The old copy stays in memory, but the next material() call overwrites it from the new asset.
    ownsInstance = false;
}

Material& MeshRenderer::material() {
    if (!ownsInstance) {
        instance = shared ? *shared : Material{};
        instance.name += kInstanceSuffix;
        ownsInstance = true;
    }
    return instance;
}

void MeshRenderer::SetMaterial(const Material& source) {
    // Passing this renderer's own material back in must not add the suffix a second time.
    if (&source != &instance) {
        instance = source;
        instance.name += kInstanceSuffix;
    }
    ownsInstance = true;
}

const std::shared_ptr<const TriangleMesh>& MeshRenderer::mesh() const {
    static const std::shared_ptr<const TriangleMesh> kNone;
    const auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : kNone;
}

Mat4 MeshRenderer::localToWorldMatrix() const { return transform().localToWorld(); }

}  // namespace engine

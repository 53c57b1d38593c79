#pragma once
// Draws the mesh of the object's MeshFilter with a material. The material asset is shared by every renderer that names it;
// asking for material() gives this renderer a copy of its own the first time, so that changing one
// object's look (a tween on a glass's "_OutlineWidth") leaves the asset and the other objects alone.
// The copy lives as long as the renderer and keeps its address, so a tween may hold on to it.
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/TriangleMesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    static constexpr std::string_view kInstanceSuffix = " (Instance)";

    /// What is drawn: the mesh of the MeshFilter on this object; null (no filter or no mesh) draws nothing.
    const std::shared_ptr<const TriangleMesh>& mesh() const;
    /// Multiplies the material's main colour; changes no material.
    Rgba tint{1, 1, 1, 1};

    /// The asset this renderer was given; null when it has none.
    const std::shared_ptr<const Material>& sharedMaterial() const { return shared; }
    /// Uses `material` as it is and drops this renderer's own copy, if it had one.
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    /// This renderer's own material: made on first use as a copy of the shared one (a default material
    /// when there is none) and named after it with " (Instance)".
    Material& material();
    /// Makes this renderer's own material a copy of `source`, whatever it held before.
    void SetMaterial(const Material& source);
    /// True once this renderer draws with its own copy rather than the asset.
    bool hasOwnMaterial() const { return ownsInstance; }
    /// What the renderer draws with: its own copy, else the shared asset, else null.
    const Material* renderMaterial() const { return ownsInstance ? &instance : shared.get(); }

    /// The tint, in the shape colour tweens expect.
    Rgba color() const { return tint; }
    void SetColor(Rgba value) { tint = value; }

    /// The matrix the renderer draws the mesh with.
    Mat4 localToWorldMatrix() const;

private:
    std::shared_ptr<const Material> shared;
    Material instance;          // valid while ownsInstance; kept in place so its address never changes
    bool ownsInstance = false;
};

}  // namespace engine

#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere: `center` in the transform's local space; the radius is scaled by the largest scale axis.
class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

}  // namespace engine

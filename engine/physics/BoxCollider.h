#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box: `center` and `size` in the transform's local space, scaled by the transform.
class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    ColliderShape Shape() const override;
};

}  // namespace engine

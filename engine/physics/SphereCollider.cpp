/*
 * Describes the collider as a sphere, with its centre and radius unscaled.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::Shape() const {
    return {.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
}

}  // namespace engine

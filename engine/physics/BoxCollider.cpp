/*
 * Hands out the live fields unscaled; PhysicsWorld rebuilds the entry when they differ.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::Shape() const {
    return {.kind = ColliderShape::Kind::Box, .center = center, .size = size};
}

}  // namespace engine

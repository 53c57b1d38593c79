#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// One ray hit. The pointers are valid until the end of the current call.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, nullptr for a static collider
    Transform* transform = nullptr;  ///< the body's transform, or the collider's when it has no body
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

}  // namespace engine

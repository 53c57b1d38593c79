#pragma once
// What a contact-enter callback is told. The physics module fills it; behaviours only read it.
#include <vector>
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  ///< points from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other body, nullptr for a static collider
    Transform* transform = nullptr;  ///< transform of the other body (or of the collider if static)
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine

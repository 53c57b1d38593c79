#pragma once
// Base of the collider components. A collider whose object (or an ancestor, up to the nearest one)
// carries a Rigidbody is part of that body: all of them together make one compound body. A collider
// with no Rigidbody above it is static: it stays where its transform puts it, and code or tweens may
// move it. Several colliders on one object (a glass built of boxes) are simply several shapes.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

/// What a collider looks like, in its transform's local space (before scaling).
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};  ///< box edge lengths
    float radius = 0.5f; ///< sphere radius
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Behaviour {
public:
    /// A trigger reports OnTriggerEnter and lets bodies pass through.
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;
    /// The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

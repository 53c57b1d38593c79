#pragma once
// The physics service: a System that owns a Bullet world and keeps it in step with the scene.
// Each fixed step (after every FixedUpdate of the step): transforms moved by code or tweens are pushed to
// their bodies, the world advances 0.02 s under gravity, dynamic bodies write their pose and velocities
// back, and the contact-enter and trigger-enter events of the step are delivered. A pair begins in the
// step in which its shapes come to touch (solids within 0.001 units, triggers overlapping) and lasts
// while they stay close, so a resting contact begins once.
// Events are sorted by the registration order of the two colliders. Each goes to both sides, the side
// registered first first; a side is the object of the collider's body, or the collider's own object
// when it has none, and every behaviour on it is told (disabled ones too, so that they can re-enable
// themselves). Handlers run outside Bullet and may create, move, disable or destroy anything, either
// body included; what they change reaches the world at the next step or query.
// Add it to the World before building the scene: components register with it as they are enabled.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "engine/core/World.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public System {
public:
    /// Ray length used when a query asks for no limit.
    static constexpr float kUnlimited = 1000.0f;
    static constexpr float kDefaultGravity = -9.81f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    /// The nearest hit along the ray within maxDistance. Colliders that contain the origin are not hit.
    /// Triggers are hit unless hitTriggers is false.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kUnlimited, bool hitTriggers = true);
    /// Every hit along the ray, nearest first (ties in collider registration order).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kUnlimited, bool hitTriggers = true);

    /// Pushes every transform to its body now. Each step does this itself; queries between steps see
    /// static colliders and bodies where the last step (or this call) left them.
    void SyncTransforms();

    void OnFixedStep(World& world) override;
    void OnObjectDestroyed(GameObject& object) override;

    /// Called by the components as they are enabled and disabled.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

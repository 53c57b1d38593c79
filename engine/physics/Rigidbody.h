#pragma once
// A body simulated by the PhysicsWorld. Its shape is made of the colliders on its object and on child
// objects that have no Rigidbody of their own; a body with no enabled collider is not simulated. The
// fields are read before every physics step, so a change (say, turning a body kinematic inside a
// contact handler) applies from the next step on. Bodies never sleep.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody : public Behaviour {
public:
    float mass = 1;
    /// Moved by its transform only (code, tweens); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    bool useGravity = true;

    /// World units per second; the physics step writes back what it computed.
    Vec3 velocity() const { return linearVelocity; }
    void SetVelocity(Vec3 v) { linearVelocity = v; }
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const { return spin; }
    void SetAngularVelocity(Vec3 w) { spin = w; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vec3 linearVelocity;
    Vec3 spin;
};

}  // namespace engine

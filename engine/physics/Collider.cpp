/*
 * Enabling and disabling only edit PhysicsWorld's registration list; Bullet objects are regrouped
 * at its next sync or raycast.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest active Rigidbody wins; an inactive one
    // is passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine

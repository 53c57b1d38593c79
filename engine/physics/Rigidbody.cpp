/*
 * Enters the body in the world's PhysicsWorld when enabled and takes it out when disabled; without
 * that system, neither does anything.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine

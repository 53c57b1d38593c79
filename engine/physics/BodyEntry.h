#pragma once
// Internal to the physics module: one collision object in the Bullet world and the colliders it is
// made of. The raw component pointers are valid while the components are registered; the PhysicsWorld
// rebuilds an entry before use whenever one of its components leaves.
#include <cstdint>
#include <memory>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

enum class BodyKind { Static, Trigger, Dynamic, Kinematic };

struct BodyMember {
    Collider* collider = nullptr;
    uint32_t id = 0;         ///< registration order of the collider; orders events and ties
    ColliderShape shape;     ///< as built; a change rebuilds the entry
    Vec3 scale{1, 1, 1};     ///< transform scale as built
    btCollisionShape* btShape = nullptr;  ///< owned by the entry
};

struct BodyEntry {
    BodyKind kind = BodyKind::Static;
    Rigidbody* rigidbody = nullptr;  ///< nullptr for static colliders and triggers
    std::vector<BodyMember> members; ///< exactly one unless `compound`
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    btCompoundShape* compound = nullptr;  ///< set when the body has several colliders or offset ones
    std::unique_ptr<btCollisionObject> object;
    /// The transform's pose as last pushed to or read back from the body; a difference means code moved it.
    Vec3 syncedPosition;
    Quat syncedRotation;
    /// Rigidbody settings as built.
    float builtMass = 0;
    bool builtKinematic = false;
    bool builtGravity = true;
    bool keep = false;  ///< scratch flag of the structure rebuild

    /// The member a contact or ray hit names by its compound child index.
    const BodyMember& MemberAt(int childIndex) const {
        return members[compound && childIndex >= 0 ? static_cast<size_t>(childIndex) : 0];
    }
    static BodyEntry* Of(const btCollisionObject* object) {
        return static_cast<BodyEntry*>(object->getUserPointer());
    }
};

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

/// Makes Rigidbody, BoxCollider and SphereCollider, with their fields, available to templates.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine

/*
 * Reaches transform and world through the owner, null until GameObject attaches the component.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

World& Component::world() const { return owner->world(); }

}  // namespace engine

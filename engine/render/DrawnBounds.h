#pragma once
// Where an object's meshes are in the world, as drawn: for tools and tests that ask where something
// shows on the screen rather than where its transform sits.
#include <optional>
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// An axis-aligned box in world space.
struct Box3 {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
};

/// The box round every mesh that the enabled renderers of `object` and its active descendants draw;
/// nullopt when none draws anything.
std::optional<Box3> DrawnBounds(const GameObject& object);

}  // namespace engine

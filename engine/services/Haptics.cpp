/*
 * Looks the service up on each call and hands callers a reference, never null.
 */
#include "engine/services/Haptics.h"

#include <stdexcept>

namespace engine {

Haptics& Haptics::Of(World& world) {
    auto* haptics = world.GetSystem<Haptics>();
    if (haptics == nullptr) throw std::logic_error("Haptics: no haptics service was added to the world");
    return *haptics;
}

}  // namespace engine

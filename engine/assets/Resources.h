#pragma once
// Makes a world's resource store reachable from its components: Resources::Of(world()).
#include <stdexcept>
#include "engine/assets/ResourceStore.h"
#include "engine/core/World.h"

namespace engine {

class Resources : public System {
public:
    /// `store` must outlive the world.
    explicit Resources(ResourceStore& store) : resourceStore(store) {}

    /// The store added to this world; throws std::logic_error when there is none.
    static ResourceStore& Of(World& world) {
        auto* resources = world.GetSystem<Resources>();
        if (!resources) throw std::logic_error("no resource store was added to this world");
        return resources->resourceStore;
    }

private:
    ResourceStore& resourceStore;
};

}  // namespace engine

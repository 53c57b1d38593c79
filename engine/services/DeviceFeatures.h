#pragma once
// What the device the game runs on offers, as its platform layer reports it, so that the game offers only
// what works there: whether the run may end itself (a desktop window may; a page cannot close itself),
// whether it can switch between a window and full screen, and whether a keyboard is known to be there
// (Input tells, besides, once a key has been used). Until a platform says otherwise: a run that may end
// itself and switch, with no keyboard known.
#include "engine/core/World.h"

namespace engine {

class DeviceFeatures final : public System {
public:
    bool canQuit = true;
    bool canSwitchFullScreen = true;
    bool keyboard = false;

    /// The world's features; the defaults are added on first use.
    static DeviceFeatures& Of(World& world) {
        if (auto* features = world.GetSystem<DeviceFeatures>()) return *features;
        return world.AddSystem(std::make_unique<DeviceFeatures>());
    }
};

}  // namespace engine

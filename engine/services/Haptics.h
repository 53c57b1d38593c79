#pragma once
// Haptic effects for the game. With no backend plugged in (a headless run, a browser that cannot vibrate)
// they do nothing.
#include <memory>
#include "engine/core/World.h"
#include "engine/services/HapticsBackend.h"

namespace engine {

class Haptics : public System {
public:
    explicit Haptics(std::unique_ptr<HapticsBackend> haptics = nullptr) : backend(std::move(haptics)) {}

    /// The service added to `world`; throws std::logic_error when the app did not add one.
    static Haptics& Of(World& world);

    void HeavyImpact() {
        if (backend && enabled) backend->HeavyImpact();
    }
    /// The player's switch: while off, effects are dropped.
    void SetEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    /// Whether the device itself can vibrate (a phone's browser that offers it): what a haptics switch
    /// means there. A controller's rumble is not this.
    bool deviceCanVibrate() const { return backend && backend->VibratesDevice(); }
    /// Plugs in (or, with nullptr, removes) the backend, e.g. when a controller connects.
    void SetBackend(std::unique_ptr<HapticsBackend> haptics) { backend = std::move(haptics); }

private:
    std::unique_ptr<HapticsBackend> backend;  ///< may be null: effects are then dropped
    bool enabled = true;
};

}  // namespace engine

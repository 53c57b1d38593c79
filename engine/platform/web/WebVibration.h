#pragma once
// The phone's own vibration, through the page's navigator.vibrate. Browsers without it (a phone's Safari,
// most desktops) get no backend at all, so the game can tell that the device cannot vibrate.
#include "engine/services/HapticsBackend.h"

namespace engine {

class WebVibration final : public HapticsBackend {
public:
    /// How long a heavy impact shakes the phone.
    static constexpr int kHeavyImpactMs = 40;

    /// Whether this browser offers navigator.vibrate.
    static bool Available();

    void HeavyImpact() override;
    bool VibratesDevice() const override { return true; }
};

}  // namespace engine

#pragma once

namespace engine {

/// What plays a haptic effect: the desktop platform rumbles its game controllers, the page vibrates the
/// phone, tests record.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void HeavyImpact() = 0;
    /// Whether it shakes the device itself (a phone), rather than a controller held beside it.
    virtual bool VibratesDevice() const { return false; }
};

}  // namespace engine

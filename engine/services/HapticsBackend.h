#pragma once

namespace engine {

/// What plays a haptic effect: the desktop platform rumbles its game controllers, tests record.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void HeavyImpact() = 0;
};

}  // namespace engine

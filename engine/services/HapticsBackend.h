#pragma once

namespace engine {

/// What a haptic effect is felt as: a phone's vibration or a game pad's rumble.
enum class HapticsKind { Vibration, Rumble };

/// What plays a haptic effect: the desktop platform rumbles its game controllers, tests record.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void HeavyImpact() = 0;
    /// Whether an effect can be felt now (a pad rumbles only while one is plugged in).
    virtual bool ready() const { return true; }
    virtual HapticsKind kind() const { return HapticsKind::Vibration; }
};

}  // namespace engine

#pragma once
// The player's settings, kept in the progress store under keys of their own and applied at once to the
// engine services they steer: effects volume and mute to the audio, haptics to the rumble, full screen to
// the window; reduced motion is read by the pieces that shake, celebrate or fly. One per world, made by
// the game host. M toggles mute and F11 full screen in any state of the game.
#include <string_view>
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace game {

class GameSettings final : public engine::System {
public:
    static constexpr std::string_view SFX_VOLUME = "sfx_volume";        ///< 0 to 100, default 100
    static constexpr std::string_view MUTE = "mute";                    ///< 0 or 1, default 0
    static constexpr std::string_view HAPTICS = "haptics";              ///< 0 or 1, default 1
    static constexpr std::string_view REDUCED_MOTION = "reduced_motion";  ///< 0 or 1, default 0
    static constexpr std::string_view FULL_SCREEN = "full_screen";      ///< 0 or 1, default 0
    static constexpr int kMaxVolume = 100;

    /// Reads the stored settings and applies them. `world` and `store` must outlive the settings.
    GameSettings(engine::World& world, engine::Store& store);

    /// The world's settings, or nullptr where the game host made none (engine tests).
    static GameSettings* Find(engine::World& world) { return world.GetSystem<GameSettings>(); }
    /// The setting, or the system's own wish for less motion (the page's prefers-reduced-motion); false
    /// where there are neither settings nor a screen.
    static bool ReducedMotion(engine::World& world);

    int volume() const { return sfxVolume; }
    bool muted() const { return mute; }
    bool haptics() const { return rumble; }
    bool reducedMotion() const { return calm; }
    bool fullScreen() const { return full; }

    /// Each setter stores the value (a volume clamped to 0..100) and applies it before returning.
    void SetVolume(int value);
    void SetMuted(bool value);
    void SetHaptics(bool value);
    void SetReducedMotion(bool value);
    void SetFullScreen(bool value);

    /// M and F11.
    void OnInput(engine::World& world) override;

private:
    void Apply();

    engine::World& owner;
    engine::Store& store;
    int sfxVolume = kMaxVolume;
    bool mute = false;
    bool rumble = true;
    bool calm = false;
    bool full = false;
};

}  // namespace game

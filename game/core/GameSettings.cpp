#include "game/core/GameSettings.h"

#include <algorithm>
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Screen.h"

namespace game {

namespace {

// A stored flag is anything but 0; a stored volume outside 0..100 is brought back into it.
bool Flag(const engine::Store& store, std::string_view key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

GameSettings::GameSettings(engine::World& world, engine::Store& keyValues) : owner(world), store(keyValues) {
    // Only the member is clamped: a stored 250 plays as 100 and stays 250 in the store until the
    // next SetVolume.
    sfxVolume = std::clamp(store.GetInt(SFX_VOLUME, kMaxVolume), 0, kMaxVolume);
    mute = Flag(store, MUTE, false);
    rumble = Flag(store, HAPTICS, true);
    calm = Flag(store, REDUCED_MOTION, false);
    full = Flag(store, FULL_SCREEN, false);
    Apply();
}

bool GameSettings::ReducedMotion(engine::World& world) {
    const GameSettings* settings = Find(world);
    if (settings && settings->reducedMotion()) return true;
    // The system's own preference counts too, so a player who asked every program for less motion gets it here.
    const auto* screen = world.GetSystem<engine::Screen>();
    return screen && screen->device().reducedMotion;
}

void GameSettings::SetVolume(int value) {
    sfxVolume = std::clamp(value, 0, kMaxVolume);
    store.SetInt(SFX_VOLUME, sfxVolume);
    Apply();
}

void GameSettings::SetMuted(bool value) {
    mute = value;
    store.SetInt(MUTE, value ? 1 : 0);
    Apply();
}

void GameSettings::SetHaptics(bool value) {
    rumble = value;
    store.SetInt(HAPTICS, value ? 1 : 0);
    Apply();
}

void GameSettings::SetReducedMotion(bool value) {
    calm = value;
    // No Apply here, since no service holds this value; the next ReducedMotion call sees it.
    store.SetInt(REDUCED_MOTION, value ? 1 : 0);
}

void GameSettings::SetFullScreen(bool value) {
    full = value;
    store.SetInt(FULL_SCREEN, value ? 1 : 0);
    Apply();
}

void GameSettings::OnInput(engine::World& world) {
    if (const engine::Input* input = world.GetSystem<engine::Input>()) {
        // Toggles through the setter, so a key press is stored as well.
        if (input->GetKeyDown(engine::Key::M)) SetMuted(!mute);
        if (input->GetKeyDown(engine::Key::F11)) SetFullScreen(!full);
    }
    // Every frame: the platform may add its screen after the settings were made.
    if (auto* screen = world.GetSystem<engine::Screen>()) screen->SetWindowFullScreen(full);
}

void GameSettings::Apply() {
    if (auto* audio = engine::AudioSystem::Find(owner)) {
        audio->SetMuted(mute);
        // The cast comes before the division: volume 50 gives 0.5, where integer division would
        // give 0.
        audio->mixer().SetMasterGain(static_cast<float>(sfxVolume) / kMaxVolume);
    }
    if (auto* haptics = owner.GetSystem<engine::Haptics>()) haptics->SetEnabled(rumble);
}

}  // namespace game

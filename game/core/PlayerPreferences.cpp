#include "game/core/PlayerPreferences.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "game/core/GameContext.h"

namespace game {
namespace {

// Takes 64 bits so that a caller may form a sum beyond the int range; once clamped to
// lowest..kLimit, the value always fits the cast.
int Held(int64_t value, int lowest) {
    return static_cast<int>(std::clamp<int64_t>(value, lowest, PlayerPreferences::kLimit));
}

}  // namespace

PlayerPreferences& PlayerPreferences::Instance(engine::World& world) { return GameContext::Of(world).preferences(); }

PlayerPreferences::PlayerPreferences(engine::Store& target, engine::Log& sink) : store(target), log(sink) {
    _coins = GetCoins();
    IncreaseLaunchCount();
}

int PlayerPreferences::Read(std::string_view key, int fallback, int lowest) const {
    const int stored = store.GetInt(key, fallback);
    const int held = Held(stored, lowest);
    // Keys are compared by text but kept as views, so a key must outlive this object, as the
    // static key constants do.
    if (held != stored && std::find(reported.begin(), reported.end(), key) == reported.end()) {
        reported.push_back(key);
        log.Warning("progress", fmt::format("stored \"{}\" is {}, outside {} to {}: read as {}", key, stored, lowest,
                                            kLimit, held));
    }
    return held;
}

int PlayerPreferences::Add(std::string_view key, int count, int lowest) {
    Read(key, lowest, lowest);  // for its one line about a stored value out of range
    return store.AddInt(key, count, lowest, lowest, kLimit);
}

int PlayerPreferences::GetCoins() const { return Read(COIN, 0, 0); }

void PlayerPreferences::UpdateCoins(int count) {
    _coins = Held(count, 0);
    store.SetInt(COIN, _coins);
}

void PlayerPreferences::GainCoins(int count) { _coins = Add(COIN, count, 0); }

int PlayerPreferences::GetLevel() const { return Read(LEVEL, 1, 1); }

void PlayerPreferences::IncreaseLevel() { store.SetInt(LEVEL, Held(int64_t{GetLevel()} + 1, 1)); }

int PlayerPreferences::GetWinCount() const { return Read(WIN_COUNT, 0, 0); }

void PlayerPreferences::IncreaseWinCount() { Add(WIN_COUNT, 1, 0); }

int PlayerPreferences::GetLoseCount() const { return Read(LOSE_COUNT, 0, 0); }

void PlayerPreferences::IncreaseLoseCount() { Add(LOSE_COUNT, 1, 0); }

int PlayerPreferences::GetTaughtProps() const { return Read(TAUGHT_PROPS, 0, 0); }

void PlayerPreferences::MarkTaught(int bits) {
    if ((GetTaughtProps() & bits) != bits) store.SetInt(TAUGHT_PROPS, GetTaughtProps() | bits);
}

void PlayerPreferences::UpdatePlayerName(std::string_view newName) { store.SetString(PLAYER_NAME, newName); }

std::string PlayerPreferences::GetPlayerName() const {
    std::string name = store.GetString(PLAYER_NAME, "");
    return name.empty() ? "Player" : name;
}

void PlayerPreferences::UpdateActiveSkin(int index) {
    store.SetInt(ACTIVE_SKIN, index);
    _selectedSkinIndex = index;
}

void PlayerPreferences::IncreaseLaunchCount() { _launchCount = Add(LAUNCH_COUNT, 1, 0); }

}  // namespace game

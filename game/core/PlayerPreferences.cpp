#include "game/core/PlayerPreferences.h"

#include "game/core/GameContext.h"

namespace game {

PlayerPreferences& PlayerPreferences::Instance(engine::World& world) { return GameContext::Of(world).preferences(); }

PlayerPreferences::PlayerPreferences(engine::Store& target) : store(target) {
    _coins = GetCoins();
    IncreaseLaunchCount();
}

int PlayerPreferences::GetCoins() const { return store.GetInt(COIN, 0); }

void PlayerPreferences::UpdateCoins(int count) {
    store.SetInt(COIN, count);
    _coins = count;
}

void PlayerPreferences::GainCoins(int count) { UpdateCoins(count + _coins); }

int PlayerPreferences::GetLevel() const { return store.GetInt(LEVEL, 1); }

void PlayerPreferences::IncreaseLevel() { store.SetInt(LEVEL, GetLevel() + 1); }

int PlayerPreferences::GetWinCount() const { return store.GetInt(WIN_COUNT, 0); }

void PlayerPreferences::IncreaseWinCount() { store.SetInt(WIN_COUNT, GetWinCount() + 1); }

int PlayerPreferences::GetLoseCount() const { return store.GetInt(LOSE_COUNT, 0); }

void PlayerPreferences::IncreaseLoseCount() { store.SetInt(LOSE_COUNT, GetLoseCount() + 1); }

void PlayerPreferences::UpdatePlayerName(std::string_view newName) { store.SetString(PLAYER_NAME, newName); }

std::string PlayerPreferences::GetPlayerName() const {
    std::string name = store.GetString(PLAYER_NAME, "");
    return name.empty() ? "Player" : name;
}

void PlayerPreferences::UpdateActiveSkin(int index) {
    store.SetInt(ACTIVE_SKIN, index);
    _selectedSkinIndex = index;
}

void PlayerPreferences::IncreaseLaunchCount() {
    _launchCount = store.GetInt(LAUNCH_COUNT, 0) + 1;
    store.SetInt(LAUNCH_COUNT, _launchCount);
}

}  // namespace game

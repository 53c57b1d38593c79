#pragma once
// The player's progress across runs, kept in the engine's persistent store under fixed keys. One instance
// per run, kept by the run's game context and made on first use of Instance(); making it counts the
// launch. Level, win and lose counts and the name are read from the store every time; coins, launch count
// and skin are cached.
#include <string>
#include <string_view>
#include "engine/store/Store.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class PlayerPreferences {
public:
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view WIN_COUNT = "win_count";
    static constexpr std::string_view LOSE_COUNT = "lose_count";
    static constexpr std::string_view LAUNCH_COUNT = "launch_count";
    static constexpr std::string_view PLAYER_NAME = "player_name";
    static constexpr std::string_view ACTIVE_SKIN = "active_skin";
    static constexpr std::string_view MAX_SKIN = "max_skin";  ///< reserved, unused
    static constexpr std::string_view SKIN = "skin";          ///< reserved, unused

    /// The instance of the run that `world` belongs to, made on first use against the run's store.
    /// Throws std::logic_error if the run has no store.
    static PlayerPreferences& Instance(engine::World& world);

    /// Counts the launch; use Instance, which makes one per run.
    explicit PlayerPreferences(engine::Store& store);

    int coins() const { return _coins; }
    int selectedSkinIndex() const { return _selectedSkinIndex; }
    int launchCount() const { return _launchCount; }

    int GetCoins() const;
    /// Stores the coin total, then caches it.
    void UpdateCoins(int count);
    /// Adds onto the cached total.
    void GainCoins(int count);
    int GetLevel() const;
    void IncreaseLevel();
    int GetWinCount() const;
    void IncreaseWinCount();
    int GetLoseCount() const;
    void IncreaseLoseCount();
    void UpdatePlayerName(std::string_view newName);
    /// "Player" while the stored name is empty.
    std::string GetPlayerName() const;
    /// Stored, but never read back: every run starts with skin 0.
    void UpdateActiveSkin(int index);

private:
    void IncreaseLaunchCount();

    engine::Store& store;
    int _coins = 0;
    int _selectedSkinIndex = 0;
    int _launchCount = 0;
};

}  // namespace game

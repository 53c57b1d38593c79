#pragma once
// The player's progress across runs, kept in the engine's persistent store under fixed keys. One instance
// per run, kept by the run's game context and made on first use of Instance(); making it counts the
// launch. Level, win and lose counts and the name are read from the store every time; coins, launch count
// and skin are cached. Counts and coins are added in the store rather than written as totals, so two runs
// on one store add up.
//
// The store takes any int, and a file may hold what this game never wrote. A stored number outside what
// the game can use (a level below 1, a count or coin total below 0, anything above kLimit) is read as the
// nearest value inside, with one log line per key and run; additions stop at kLimit, so nothing that adds
// onto these numbers overflows.
#include <string>
#include <string_view>
#include <vector>
#include "engine/store/Store.h"

namespace engine {
class Log;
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
    /// The props whose card the player has been shown, one bit each (see TeachSection).
    static constexpr std::string_view TAUGHT_PROPS = "taught_props";

    /// The largest level, count or coin total kept: far enough below the int limit for every sum the game
    /// forms from one (a level group's last box, a rewarded payout).
    static constexpr int kLimit = 1'000'000'000;

    /// The instance of the run that `world` belongs to, made on first use against the run's store.
    /// Throws std::logic_error if the run has no store.
    static PlayerPreferences& Instance(engine::World& world);

    /// Counts the launch; use Instance, which makes one per run. Out-of-range values are reported to `log`.
    PlayerPreferences(engine::Store& store, engine::Log& log);

    int coins() const { return _coins; }
    int selectedSkinIndex() const { return _selectedSkinIndex; }
    int launchCount() const { return _launchCount; }

    int GetCoins() const;
    /// Stores the coin total (held to 0 to kLimit), then caches it.
    void UpdateCoins(int count);
    /// Adds onto the stored total in one step of the store, so coins of runs sharing it add up; the
    /// cache takes the sum.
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
    /// The bits of the props taught so far; 0 for a new player.
    int GetTaughtProps() const;
    /// Adds `bits` to the taught props.
    void MarkTaught(int bits);
    /// Stored, but never read back: every run starts with skin 0.
    void UpdateActiveSkin(int index);

private:
    void IncreaseLaunchCount();
    /// The stored number of `key` held to lowest..kLimit; the first value outside is logged.
    int Read(std::string_view key, int fallback, int lowest) const;
    /// Adds `count` onto the stored number (held to lowest..kLimit, as read) in one step of the store, so
    /// runs sharing it add up; answers the sum.
    int Add(std::string_view key, int count, int lowest);

    engine::Store& store;
    engine::Log& log;
    mutable std::vector<std::string_view> reported;  ///< keys already logged as out of range
    int _coins = 0;
    int _selectedSkinIndex = 0;
    int _launchCount = 0;
};

}  // namespace game

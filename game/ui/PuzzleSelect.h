#pragma once
// The puzzle select: the day's puzzle (today's, by the UTC date) with the streak of days won in a row,
// the three packs with the stars won in each, and the puzzles of the pack shown, each with its best
// stars. A pack's first puzzle is open; each other one opens when the one before it is won. The puzzles
// button beside the gear opens it in the main menu; on a puzzle's own board the same button leaves the
// puzzle for it. Choosing a puzzle plays it behind the restart button's cover, and a win of it brings the
// select back, on that pack. Keys and a pad move the focus over what can be chosen (locked puzzles take
// none); Escape or the pad's B closes it.
#include <array>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/ui/BallHold.h"
#include "game/ui/ButtonFocus.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
struct Sprite;
class Store;
class Text;
}  // namespace engine

namespace game {

class PauseSection;
class SettingsSection;
struct PuzzleRequest;

class PuzzleSelect : public TandroBehavior {
public:
    static constexpr std::string_view kTypeName = "PuzzleSelect";
    static constexpr std::array<std::string_view, 3> kPacks{"easy", "medium", "hard"};
    static constexpr int kMostPerPack = 30;  ///< the cells the grid holds

    int columns = 6;                  ///< cells in a row of the grid
    engine::Vec2 cellPitch{74, 80};   ///< from one cell's centre to the next one's, across and down

    void Awake() override;
    void Start() override;
    /// The puzzles button's visibility and, while open, the keys.
    void Update() override;

    /// Shows the select on the pack shown last, the focus on its newest open puzzle.
    void Open();
    void Close();
    bool isOpen() const { return open; }
    int64_t changedFrame() const { return lastChange; }
    /// Shows pack `pack` (an index of kPacks).
    void ShowPack(size_t pack);
    size_t packShown() const { return shownPack; }

    /// Plays a pack's puzzle (`number` from 1) or today's; ignored while it is locked or a cover runs.
    void ChoosePuzzle(size_t pack, int number);
    void ChooseDaily();

    /// Today's date in UTC, YYYY-MM-DD: the day's puzzle the select offers.
    std::string Today() const;
    /// The store name of a pack's puzzle: "easy-07".
    static std::string PuzzleName(size_t pack, int number);
    /// A pack's puzzle is open when it is the first one or the one before it has been won.
    static bool IsOpen(const engine::Store& store, size_t pack, int number);
    /// The streak to show on `today` (YYYYMMDD): the stored one while its last day won is today or
    /// yesterday, else none.
    static int LiveStreak(const engine::Store& store, int today);

    static void Register(engine::ComponentRegistry& registry);

private:
    struct Cell {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> number, stars;
    };
    /// How many puzzles pack `pack` has in the content (read once).
    int PuzzlesIn(size_t pack);
    void Refresh();
    void Play(const PuzzleRequest& request);
    engine::Store& Store() const;

    bool open = false;
    int64_t lastChange = -1;
    size_t shownPack = 0;
    std::array<int, kPacks.size()> packSizes{-1, -1, -1};
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> dailyButton, backButton, cornerButton;
    engine::Ref<engine::Text> dailyLabel, dailyStreak;
    std::array<engine::Ref<engine::Button>, kPacks.size()> packButtons;
    std::array<engine::Ref<engine::Text>, kPacks.size()> packStars;
    std::vector<Cell> cells;
    std::shared_ptr<const engine::Sprite> lockedSprite, openSprite, wonSprite;
    engine::Ref<PauseSection> pause;
    engine::Ref<SettingsSection> settings;
    ui::ButtonFocus focus;
    BallHold balls;
};

}  // namespace game

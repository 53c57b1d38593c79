// The puzzle select in the whole game: the star beside the gear opens it over the main menu; a pack's
// puzzles open one at a time as the one before is won; a chosen puzzle is played behind the cover and its
// win leads back to the select, the next one open and the stars shown; the day's puzzle is today's by
// the UTC date; the star on a puzzle's board leaves it for the select; keys and a pad work it.
#include <gtest/gtest.h>
#include "engine/input/Input.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleSession.h"
#include "game/rules/Solver.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PauseSection.h"
#include "game/ui/PuzzleSelect.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::PuzzleSelect;
using game::UIState;
using play::PlayHarness;

constexpr double k20270103 = 1798934400;  // 2027-01-03 00:00 UTC

PuzzleSelect& Select(PlayHarness& game) { return *game.ui().puzzleSelect.Get(); }

std::string TextIn(PlayHarness& game, const std::string& button, const std::string& part) {
    const auto found = game.Named(button);
    if (found.size() != 1) return "(no " + button + ")";
    const engine::Transform* t = found[0]->transform().Find(part);
    return t ? t->gameObject().GetComponent<engine::Text>()->text() : "(no " + part + ")";
}

bool Pressable(PlayHarness& game, const std::string& button) {
    const auto found = game.Named(button);
    return found.size() == 1 && found[0]->GetComponent<engine::Button>()->IsInteractable();
}

void OpenSelect(PlayHarness& game) {
    game.Frame();  // the button shows from the frame after the menu's intro
    game.Click("PuzzlesButton");
    game.Frame();
    ASSERT_TRUE(Select(game).isOpen());
}

/// Waits for the chosen puzzle's board in the menu, then wins it in the solver's fewest swipes.
void WinChosenPuzzle(PlayHarness& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game::PuzzleSession::Of(game.world()) && !Select(game).isOpen(); }, 3));
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().world.Get() && game.ui().guiActiveState == UIState::MainMenu; }, 5));
    game.RunSeconds(0.5);
    const auto win = game::rules::Solve(game::PlayedBoard(game.world(), game.levels().realLevel()));
    ASSERT_TRUE(win.solvable);
    for (const auto& m : win.moves) {
        game.Swipe({m.cell.i, m.cell.j}, m.dir);
        game.RunSeconds(2.5);
    }
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel, 10));
    game.RunSeconds(3);
    game.Click("ButtonNormal");
}

TEST(PuzzleSelect, AWonPuzzleOpensTheNextAndLeadsBackToTheSelectWithItsStars) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    OpenSelect(game);
    EXPECT_EQ(Select(game).packShown(), 0u);
    EXPECT_TRUE(Pressable(game, "Puzzle1"));
    EXPECT_FALSE(Pressable(game, "Puzzle2")) << "the second puzzle is locked until the first is won";
    EXPECT_EQ(TextIn(game, "Easy", "Stars"), "\u2605 0/90");
    // A tap on a locked puzzle does nothing.
    game.Click("Puzzle2");
    game.RunSeconds(1);
    EXPECT_TRUE(Select(game).isOpen());
    EXPECT_EQ(game::PuzzleSession::Of(game.world()), nullptr);

    game.Click("Puzzle1");
    WinChosenPuzzle(game);
    ASSERT_TRUE(game.RunUntil([&] { return Select(game).isOpen(); }, 3)) << "the win leads back to the select";
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(1);
    EXPECT_EQ(game::PuzzleSession::Of(game.world()), nullptr) << "the ladder's board is back behind it";
    EXPECT_EQ(game.levels().currentLevel(), 1);
    EXPECT_EQ(game.store().GetInt(game::PuzzleSession::StoreKey("easy-01"), 0), 3);
    EXPECT_EQ(game.store().GetInt(game::PlayerPreferences::LEVEL, -1), -1) << "the ladder's progress is untouched";
    // The ladder's board built under the select takes no swipe while it covers it.
    game.Swipe({5, 1}, game::Direction::Right);
    game.RunSeconds(1);
    EXPECT_EQ(game.gameplay().state, game::SceneState::MainMenu);
    EXPECT_TRUE(Select(game).isOpen());
    EXPECT_EQ(TextIn(game, "Puzzle1", "Stars"), "\u2605\u2605\u2605");
    EXPECT_EQ(TextIn(game, "Easy", "Stars"), "\u2605 3/90");
    EXPECT_TRUE(Pressable(game, "Puzzle2"));
    EXPECT_FALSE(Pressable(game, "Puzzle3"));
    // Another pack keeps its own order.
    game.Click("Medium");
    EXPECT_EQ(Select(game).packShown(), 1u);
    EXPECT_TRUE(Pressable(game, "Puzzle1"));
    EXPECT_FALSE(Pressable(game, "Puzzle2"));
    game.Click("Back");
    EXPECT_FALSE(Select(game).isOpen());
}

TEST(PuzzleSelect, TheDaysPuzzleIsTodaysByTheUtcDateAndItsWinCountsTheStreak) {
    PlayHarness game({.wallClockStart = k20270103 + 23 * 3600});
    game.store().SetInt(game::PuzzleSession::kStreakKey, 4);
    game.store().SetInt(game::PuzzleSession::kLastDayKey, 20270102);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    OpenSelect(game);
    EXPECT_EQ(TextIn(game, "Daily", "Label"), "Daily puzzle 2027-01-03");
    EXPECT_EQ(TextIn(game, "Daily", "Streak"), "4 days in a row");
    game.Click("Daily");
    WinChosenPuzzle(game);
    ASSERT_TRUE(game.RunUntil([&] { return Select(game).isOpen(); }, 3));
    EXPECT_EQ(game.store().GetInt(game::PuzzleSession::StoreKey("2027-01-03"), 0), 3);
    EXPECT_EQ(TextIn(game, "Daily", "Streak"), "\u2605\u2605\u2605  5 days in a row");
}

TEST(PuzzleSelect, TheStarOnAPuzzlesBoardLeavesItForTheSelectAndThePagesMainMenuForTheLadder) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    OpenSelect(game);
    game.Click("Puzzle1");
    ASSERT_TRUE(game.RunUntil([&] { return game::PuzzleSession::Of(game.world()) != nullptr; }, 3));
    ASSERT_TRUE(game.RunUntil([&] { return game.Named("PuzzlesButton").size() == 1; }, 3));
    game.Click("PuzzlesButton");
    ASSERT_TRUE(game.RunUntil([&] { return Select(game).isOpen(); }, 3));
    EXPECT_EQ(game::PuzzleSession::Of(game.world()), nullptr);
    EXPECT_EQ(game.store().GetInt(game::PuzzleSession::StoreKey("easy-01"), 0), 0);

    // Where the run cannot quit, the pause overlay's "Main menu" leads from a puzzle to the ladder's menu.
    engine::DeviceFeatures::Of(game.world()).canQuit = false;
    ASSERT_TRUE(game.RunUntil([&] { return !game.ui().isTransition; }, 3));
    game.Click("Puzzle1");
    ASSERT_TRUE(game.RunUntil([&] { return game::PuzzleSession::Of(game.world()) != nullptr; }, 3));
    ASSERT_TRUE(game.RunUntil([&] { return game.Named("PuzzlesButton").size() == 1; }, 3));
    auto& pause = *game.world().scene().FindObjectOfType<game::PauseSection>();
    pause.Pause("key");
    game.Frame();
    game.Click("Quit");
    ASSERT_TRUE(game.RunUntil([&] { return game::PuzzleSession::Of(game.world()) == nullptr; }, 3));
    ASSERT_TRUE(game.RunUntil([&] { return game.Named("PuzzlesButton").size() == 1; }, 3));
    EXPECT_FALSE(Select(game).isOpen());
    EXPECT_EQ(game.levels().currentLevel(), 1);
}

void Press(PlayHarness& game, engine::Key key) {
    using T = engine::InputEvent::Type;
    auto& input = *game.world().GetSystem<engine::Input>();
    input.Post(engine::InputEvent::KeyPress(T::KeyDown, key));
    game.Frame();
    input.Post(engine::InputEvent::KeyPress(T::KeyUp, key));
    game.Frame();
}

TEST(PuzzleSelect, KeysAndAPadWorkIt) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    OpenSelect(game);
    auto& pause = *game.world().scene().FindObjectOfType<game::PauseSection>();
    // Escape closes the select, and asks nothing more of the menu; B does as Escape.
    Press(game, engine::Key::Escape);
    EXPECT_FALSE(Select(game).isOpen());
    EXPECT_FALSE(pause.isOpen());
    OpenSelect(game);
    Press(game, engine::Key::PadB);
    EXPECT_FALSE(Select(game).isOpen());
    // The focus starts on the puzzle to play next and goes the way of the arrows on the screen: up to
    // the pack above it, right along the packs; A shows the pack, the focus on its puzzle to play next.
    OpenSelect(game);
    Press(game, engine::Key::PadUp);
    Press(game, engine::Key::PadA);
    EXPECT_EQ(Select(game).packShown(), 0u);
    Press(game, engine::Key::Up);
    Press(game, engine::Key::PadRight);
    Press(game, engine::Key::Right);
    Press(game, engine::Key::Right);  // nothing further that way
    Press(game, engine::Key::PadA);
    EXPECT_EQ(Select(game).packShown(), 2u);
    EXPECT_TRUE(Select(game).isOpen());
    // Enter plays it; no key reached the balls under the select meanwhile.
    Press(game, engine::Key::Return);
    ASSERT_TRUE(game.RunUntil([&] { return game::PuzzleSession::Of(game.world()) != nullptr; }, 3));
    EXPECT_EQ(game::PuzzleSession::Of(game.world())->name(), "hard-01");
    EXPECT_TRUE(game.Traced("game_started").empty());
    EXPECT_EQ(game.gameplay().state, game::SceneState::MainMenu);
}

struct OpenCase {
    int wonBefore;  ///< best stars of the puzzle before, 0 for none
    int number;
    bool open;
};

TEST(PuzzleSelect, APuzzleOpensWhenTheOneBeforeItIsWonAndAStreakLastsIntoTheNextDay) {
    auto db = engine::Database::OpenInMemory();
    engine::Store store(*db);
    for (const OpenCase c : {OpenCase{0, 1, true}, {0, 2, false}, {1, 2, true}, {3, 2, true}, {0, 0, false}}) {
        SCOPED_TRACE(c.number);
        store.SetInt(game::PuzzleSession::StoreKey(PuzzleSelect::PuzzleName(1, c.number - 1)), c.wonBefore);
        EXPECT_EQ(PuzzleSelect::IsOpen(store, 1, c.number), c.open);
        EXPECT_FALSE(PuzzleSelect::IsOpen(store, 0, 2)) << "another pack's win opens nothing here";
    }
    EXPECT_EQ(PuzzleSelect::PuzzleName(2, 7), "hard-07");
    EXPECT_EQ(PuzzleSelect::LiveStreak(store, 20270103), 0);
    store.SetInt(game::PuzzleSession::kStreakKey, 6);
    for (const auto& [last, today, shown] : {std::tuple{20270103, 20270103, 6}, {20270102, 20270103, 6},
                                              {20270101, 20270103, 0}, {20261231, 20270101, 6}}) {
        SCOPED_TRACE(today);
        store.SetInt(game::PuzzleSession::kLastDayKey, last);
        EXPECT_EQ(PuzzleSelect::LiveStreak(store, today), shown);
    }
}

}  // namespace

// Two runs of the game in one process, played frame by frame in turn: each run answers only for itself,
// so their stores, traces and boards never mix.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/util/NameGenerator.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::SceneState;
using game::UIState;
using play::PlayHarness;

/// Frames of both runs in turn until both hold `done`, at most `seconds` of simulated time each.
template <class F> bool BothUntil(PlayHarness& a, PlayHarness& b, F done, double seconds) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0 && !(done(a) && done(b)); --frames) {
        a.Frame();
        b.Frame();
    }
    return done(a) && done(b);
}

std::vector<int> StoredLevels(const PlayHarness& game) {
    std::vector<int> levels;
    for (const auto& e : game.Traced("store"))
        if (e.data.value("key", "") == "level") levels.push_back(e.data.value("value", 0));
    return levels;
}

void ExpectBoardIsOwn(PlayHarness& game) {
    const engine::GameObject* board = game.gameplay().world.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(&board->world(), &game.world());
    for (const engine::GameObject* ball : game.Balls()) EXPECT_EQ(&ball->world(), &game.world());
    EXPECT_EQ(&game.levels().world(), &game.world());
    EXPECT_EQ(&game.ui().world(), &game.world());
}

TEST(TwoGamesTest, TwoInterleavedRunsKeepTheirStoresTracesAndBoards) {
    PlayHarness a({.seed = 1, .replace = play::OneSwipeBoards()});
    PlayHarness b({.seed = 2, .level = 3, .replace = play::OneSwipeBoards()});
    auto inMenu = [](PlayHarness& g) { return g.ui().guiActiveState == UIState::MainMenu; };
    ASSERT_TRUE(BothUntil(a, b, inMenu, 5));
    EXPECT_NE(&game::PlayerPreferences::Instance(a.world()), &game::PlayerPreferences::Instance(b.world()));
    EXPECT_NE(&game::NameGenerator::Instance(a.world()), &game::NameGenerator::Instance(b.world()));
    EXPECT_EQ(a.levels().currentLevel(), 1);
    EXPECT_EQ(b.levels().currentLevel(), 3);
    ExpectBoardIsOwn(a);
    ExpectBoardIsOwn(b);

    // The swipes go in turn: one to each run.
    const auto& first = play::MovesFor(1).win;
    const auto& third = play::MovesFor(3).win;
    for (size_t k = 0; k < first.size(); ++k) {
        a.Swipe(first[k].cell, first[k].dir);
        b.Swipe(third[k].cell, third[k].dir);
    }
    auto won = [](PlayHarness& g) { return g.ui().guiActiveState == UIState::SuccessLevel; };
    ASSERT_TRUE(BothUntil(a, b, won, 15));
    EXPECT_EQ(a.gameplay().ballScore, 3);
    EXPECT_EQ(b.gameplay().ballScore, 3);
    // Each run heard only its own board: three fills, one win, no death.
    for (PlayHarness* g : {&a, &b}) {
        EXPECT_EQ(g->SoundCount("Success"), 3);
        EXPECT_EQ(g->SoundCount("LevelSuccess"), 1);
        EXPECT_EQ(g->SoundCount("Death"), 0);
    }

    // The plain button grows in last; both panels settle before the taps.
    BothUntil(a, b, [](PlayHarness&) { return false; }, 2.5);
    a.Click("ButtonNormal");
    b.Click("ButtonNormal");
    ASSERT_TRUE(BothUntil(a, b, inMenu, 5));
    ASSERT_TRUE(BothUntil(a, b, [](PlayHarness& g) { return g.gameplay().world != nullptr; }, 5));
    EXPECT_EQ(a.store().GetInt(game::PlayerPreferences::LEVEL, 0), 2);
    EXPECT_EQ(b.store().GetInt(game::PlayerPreferences::LEVEL, 0), 4);
    EXPECT_EQ(StoredLevels(a), std::vector<int>{2});
    EXPECT_EQ(StoredLevels(b), std::vector<int>{4});
    EXPECT_EQ(a.levels().currentLevel(), 2);
    EXPECT_EQ(b.levels().currentLevel(), 4);
    EXPECT_EQ(a.Balls().size(), 3u);
    EXPECT_EQ(b.Balls().size(), 4u);
    ExpectBoardIsOwn(a);
    ExpectBoardIsOwn(b);
}

}  // namespace

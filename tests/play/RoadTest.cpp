// The road of one level, start to end, as a player takes it: a fresh install, swipes, the outcome, a
// result panel button (or the restart button), and the next board in the main menu.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/store/AnalyticsTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"  // Slider.h needs it complete
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using game::PlayerPreferences;
using game::SceneState;
using game::UIState;
using play::PlayHarness;

// A button counts presses only once its panel has finished showing.
constexpr double kPanelSettles = 2.5;

/// Game time of the first trace event of `kind` whose `key` is `value`, at or after `from`; -1 if none.
double FirstTime(const PlayHarness& game, const std::string& kind, const std::string& key, const std::string& value,
                 double from = 0) {
    for (const auto& e : game.Traced(kind))
        if (e.time >= from && e.data.value(key, "") == value) return e.time;
    return -1;
}

/// The first board's three balls each roll off an edge into the glass that waits there; the middle one
/// picks up the coin on (4, 6) on its way.
void WinTheFirstLevel(PlayHarness& game) {
    game.Swipe({1, 1}, Direction::Left);
    game.Swipe({5, 1}, Direction::Right);
    game.Swipe({4, 5}, Direction::Up);
}

/// The main menu's strip shows the group of five holding `level`, with that level current.
void ExpectStripAt(PlayHarness& game, int level) {
    const int box = (level - 1) % 5 + 1;
    const auto progress = game.Named("LevelProgress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]->GetComponent<engine::Slider>()->value(), 20.0f * float(box - 1));
    const auto current = game.Named("LevelBox" + std::to_string(box));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_GT(current[0]->transform().localScale().x, 0.9f);  // pulses around 1, passed boxes sit at 0.85
}

TEST(RoadTest, AWinStoresTheNextLevelPaysTheCoinsAndBuildsTheNextBoard) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    WinTheFirstLevel(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 10));
    EXPECT_EQ(game.gameplay().ballScore, 3);
    EXPECT_EQ(game.SoundCount("LevelSuccess"), 1);
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel));
    game.RunSeconds(kPanelSettles);

    game.Click("ButtonNormal");
    EXPECT_EQ(game.SoundCount("Button"), 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.store().GetInt(PlayerPreferences::LEVEL, 0) == 2; }, 3));
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::WIN_COUNT, 0), 1);
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 0);
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::COIN, 0), 1);

    const auto rows = engine::AnalyticsTable(game.host().database()).ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].event, "game_started");
    EXPECT_EQ(rows[0].level, "1");
    EXPECT_EQ(rows[1].event, "game_finished");
    EXPECT_EQ(rows[1].level, "1");
    EXPECT_EQ(rows[1].completed, true);

    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    ASSERT_TRUE(game.gameplay().world);
    EXPECT_EQ(game.gameplay().world->name(), "Level2");
    const double finished = FirstTime(game, "analytics", "event", "game_finished");
    const double built = FirstTime(game, "object.created", "name", "Level2");
    EXPECT_GE(built - finished, 0.2 - 1e-6);
    EXPECT_LT(built - finished, 0.2 + 1.5 / 60);
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    ExpectStripAt(game, 2);
}

std::string CounterText(PlayHarness& game) {
    const auto counter = game.Named("CollectibleText");
    if (counter.size() != 1) throw std::logic_error("the coin counter is not showing");
    return counter[0]->GetComponent<engine::Text>()->text();
}

/// Wins the first level (one coin), presses `button` on the settled success panel and returns to the menu.
/// Whatever the counter shows on the way must be a total that the store holds or will hold.
void WinAndPress(PlayHarness& game, const std::string& button, int paid) {
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    WinTheFirstLevel(game);
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel, 15));
    game.RunSeconds(kPanelSettles);
    EXPECT_EQ(CounterText(game), "1");  // the stored 0 and the level's one coin
    game.Click(button);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::COIN, 0), paid);
    EXPECT_EQ(CounterText(game), std::to_string(paid));
}

TEST(RoadTest, EachSuccessButtonPaysWhatItShows) {
    for (const auto& [button, paid] : {std::pair{"ButtonNormal", 1}, std::pair{"ButtonRewarded", 4}}) {
        SCOPED_TRACE(button);
        PlayHarness game;
        WinAndPress(game, button, paid);
    }
}

TEST(RoadTest, TheTutorialHintsGoWithTheFirstBoard) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.Named("tutPack").size(), 1u);
    EXPECT_TRUE(game.gameplay().tut1);
    WinTheFirstLevel(game);
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel, 15));
    game.RunSeconds(kPanelSettles);
    game.Click("ButtonNormal");
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    ASSERT_EQ(game.gameplay().world->name(), "Level2");
    EXPECT_TRUE(game.Named("tutPack").empty());
    for (const char* tag : {"Tut1", "Tut2", "Tut3", "Tut4"}) EXPECT_EQ(game.world().scene().FindWithTag(tag), nullptr);
    EXPECT_FALSE(game.gameplay().tut1);
}

TEST(RoadTest, ALostFirstLevelShowsOneSetOfHintsAgain) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({1, 1}, Direction::Up);
    ASSERT_TRUE(game.WaitForUI(UIState::FailLevel));
    game.RunSeconds(kPanelSettles);
    game.Click("ButtonNormal");
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.Named("tutPack").size(), 1u);
    EXPECT_EQ(game.world().scene().FindGameObjectsWithTag("Tut1").size(), 1u);
}

TEST(RoadTest, ALossStoresALossAndBuildsTheSameLevelAgain) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // The ball on (1, 1) runs up its column, off the far edge where no glass stands.
    game.Swipe({1, 1}, Direction::Up);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::DeadStage; }, 5));
    ASSERT_TRUE(game.WaitForUI(UIState::FailLevel));
    EXPECT_EQ(game.SoundCount("LevelFail"), 1);
    game.RunSeconds(kPanelSettles);

    game.Click("ButtonNormal");
    ASSERT_TRUE(game.RunUntil([&] { return game.store().GetInt(PlayerPreferences::LOSE_COUNT, 0) == 1; }, 3));
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::LEVEL, 1), 1);
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::WIN_COUNT, 0), 0);
    const auto rows = engine::AnalyticsTable(game.host().database()).ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].event, "game_finished");
    EXPECT_EQ(rows[1].level, "1");
    EXPECT_EQ(rows[1].completed, false);

    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.gameplay().world->name(), "Level1");
    EXPECT_EQ(game.Balls().size(), 3u);
    ExpectStripAt(game, 1);
}

TEST(RoadTest, TheRestartButtonStoresNothingButTheCoins) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // The middle ball collects the coin on (4, 6) and drops into its glass; the others stay put.
    game.Swipe({4, 5}, Direction::Up);
    ASSERT_TRUE(game.WaitForUI(UIState::InGame));
    game.RunSeconds(1);
    const engine::Ref<engine::GameObject> firstBoard = game.gameplay().world;

    game.Click("ResetButton");
    ASSERT_TRUE(game.RunUntil([&] { return !firstBoard; }, 3));
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::COIN, 0), 1);
    EXPECT_FALSE(game.store().HasKey(PlayerPreferences::WIN_COUNT));
    EXPECT_FALSE(game.store().HasKey(PlayerPreferences::LOSE_COUNT));
    EXPECT_EQ(game.store().GetInt(PlayerPreferences::LEVEL, 1), 1);
    EXPECT_EQ(engine::AnalyticsTable(game.host().database()).ReadAll().size(), 1u);

    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.gameplay().world->name(), "Level1");
    EXPECT_EQ(game.gameplay().ballScore, 0);
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    ExpectStripAt(game, 1);
}

}  // namespace

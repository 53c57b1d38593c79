// The game scene's start-up, the level catalogue and the level road, through a real GameHost on a
// temporary data folder.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/store/AnalyticsTable.h"
#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameHost.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/ResourceLoader.h"
#include "game/ui/GUIManager.h"
#include "game/util/TransformExtensions.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

using namespace game;

// Runs the whole game on a temporary data folder that outlives each host. A test can call Start
// again to get a second run that sees what the first one stored.
class GameStartTest : public ::testing::Test {
protected:
    /// Starts a run on the data folder; `level` is written to the store first when given.
    GameHost& Start(int level = 0) {
        // Ends the previous run before another host opens the same data folder.
        host.reset();
        if (level > 0) {
            // This host lives only inside the braces, so its store is closed again before the real
            // run opens it. With `level` at 0 the block is skipped and the store stays as it was.
            GameHost seed(Config());
            seed.store().SetInt(PlayerPreferences::LEVEL, level);
        }
        host = std::make_unique<GameHost>(Config());
        host->world().log().SetEcho(false);
        host->LoadScene();
        // One frame lets the managers start and the first board be built before the test looks at
        // them.
        host->Frame();
        return *host;
    }
    GameConfig Config() const {
        GameConfig config;
        config.dataDir = dir.path();
        config.contentDir = testing_support::SourceContentDir();
        return config;
    }
    // Counts in frames of 1/60 s and rounds to the nearest, so 0.15 s is 9 frames even if the
    // product comes out slightly below 9.
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) host->Frame();
    }
    RootManager& Managers() const { return RootManager::Of(host->world()); }

    // Declared before `host`, so the host is destroyed first and the folder is removed only after
    // its files are closed.
    testing_support::TempDir dir;
    std::unique_ptr<GameHost> host;
};

using Cells = std::set<std::pair<int, int>>;

/// The (x, z) cells of the balls on the current board; empty while there is none.
Cells BallCells(const RootManager& managers) {
    Cells cells;
    const engine::GameObject* board = managers.gameplayManager()->world.Get();
    if (board == nullptr) return cells;
    for (const engine::GameObject* ball : TransformExtensions::FindObjectsWithTag(board->transform(), "Player")) {
        const engine::Vec3 p = ball->transform().position();
        // One cell is one unit of the world, and rounding absorbs small shifts of a ball. Two
        // balls in the same cell would count once, because the result is a set.
        cells.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    }
    return cells;
}

// Gives the cells a layout asks for in the same form as BallCells: the first index is x, the
// second z, and a 1 marks a ball.
Cells BallCellsOf(const LevelGrid& grid) {
    Cells cells;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (grid[static_cast<size_t>(i)][static_cast<size_t>(j)] == 1) cells.insert({i, j});
    return cells;
}

// Compares each link with the registry's own pointer. Two nulls are equal as well, so callers have
// to check separately that the managers exist.
void ExpectLinksFilled(const TandroBehavior& b) {
    const RootManager& registry = RootManager::Of(b.world());
    EXPECT_EQ(b.levelManager.Get(), registry.levelManager());
    EXPECT_EQ(b.uiManager.Get(), registry.uiManager());
    EXPECT_EQ(b.audioManager.Get(), registry.audioManager());
    EXPECT_EQ(b.animManager.Get(), registry.animManager());
    EXPECT_EQ(b.gameplayManager.Get(), registry.gameplayManager());
}

TEST_F(GameStartTest, EveryManagerRegistersAndLinksAllFive) {
    Start();
    ASSERT_NE(Managers().levelManager(), nullptr);
    ASSERT_NE(Managers().uiManager(), nullptr);
    ASSERT_NE(Managers().audioManager(), nullptr);
    ASSERT_NE(Managers().animManager(), nullptr);
    ASSERT_NE(Managers().gameplayManager(), nullptr);
    for (const TandroBehavior* m : std::initializer_list<const TandroBehavior*>{
             Managers().levelManager(), Managers().uiManager(), Managers().audioManager(),
             Managers().animManager(), Managers().gameplayManager()}) {
        SCOPED_TRACE(m->gameObject().name());
        ExpectLinksFilled(*m);
    }
}

// Copies its links in Start, which runs in a later frame and not when the component is added.
struct LateBehaviour : TandroBehavior {
    void Start() override { LoadManagers(); }
};

TEST_F(GameStartTest, ABehaviourMadeLongAfterStartUpGetsAllFiveLinks) {
    Start();
    RunSeconds(5);
    auto& late = host->world().scene().CreateObject("Late").AddComponent<LateBehaviour>();
    EXPECT_EQ(late.levelManager, nullptr);  // copied when its life starts, not before
    host->Frame();
    ExpectLinksFilled(late);
    EXPECT_NE(late.gameplayManager, nullptr);
}

TEST_F(GameStartTest, LoaderFailuresCarryThePathOnlyForClips) {
    Start();
    auto& world = host->world();
    const std::string text = "...no file found - please check the configuration";
    // Turns the outcome of a load into text. A load that does not throw gives "no failure", so it
    // shows up as a mismatch in the comparison.
    auto message = [](auto load) -> std::string {
        try {
            load();
        } catch (const FileNotFoundException& e) {
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(message([&] { ResourceLoader::LoadPrefab(world, "Prefabs/Nothing"); }), text);
    EXPECT_EQ(message([&] { ResourceLoader::LoadMaterial(world, "Materials/Nothing"); }), text);
    EXPECT_EQ(message([&] { ResourceLoader::LoadAudioClip(world, "Audio/Nothing"); }), "Audio/Nothing" + text);
    // A path that would leave the content folder is simply not found.
    EXPECT_EQ(message([&] { ResourceLoader::LoadPrefab(world, "../content/Scenes/Game"); }), text);
    // The same template loads by its plain path, so the failure just above comes from the way the
    // path was written and not from a missing file.
    EXPECT_NE(ResourceLoader::LoadPrefab(world, "Scenes/Game"), nullptr);
}

// The slot is (level - 1) % 10 + 1, and slots 6 to 10 have the second look: level 26 gives 25 % 10
// + 1 = 6, so slot 6 with the second look. The rows sit on both sides of each change.
struct SlotCase { int level, slot; bool secondLook; };
constexpr SlotCase kSlots[] = {{1, 1, false},  {5, 5, false},  {6, 6, true},   {10, 10, true}, {11, 1, false},
                               {15, 5, false}, {16, 6, true},  {20, 10, true}, {21, 1, false}, {26, 6, true}};

TEST(LevelCatalogue, LevelNumbersCycleThroughTenSlotsAndTwoLooks) {
    for (auto c : kSlots) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelManager::SlotOf(c.level), c.slot);
        EXPECT_EQ(Level::IsSecondLook(c.level), c.secondLook);
    }
    // Five layouts, each used twice, five slots apart, and every slot its own array.
    for (size_t k = 0; k < 5; ++k) {
        // Equal contents but different addresses: slot 1 pairs with slot 6, slot 2 with slot 7,
        // and so on.
        EXPECT_EQ(*Level::levels[k], *Level::levels[k + 5]);
        EXPECT_NE(Level::levels[k], Level::levels[k + 5]);
    }
    auto balls = [](const LevelGrid& g) {
        int n = 0;
        for (const auto& row : g)
            for (int v : row) n += v == 1;
        return n;
    };
    const int expected[] = {3, 3, 3, 4, 5};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(balls(*Level::levels[k]), expected[k]);
    // Equal pairs and ball counts would also hold for shifted layouts, so one known cell in each
    // of two levels pins their place.
    EXPECT_EQ(Level::level1[1][1], 1);
    EXPECT_EQ(Level::level5[6][6], 1);
}

TEST_F(GameStartTest, AFreshInstallPlaysLevelOneSlotOne) {
    Start();
    EXPECT_EQ(Managers().levelManager()->currentLevel(), 1);
    EXPECT_EQ(Managers().levelManager()->realLevel(), 1);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LAUNCH_COUNT, 0), 1);
}

TEST_F(GameStartTest, StoredLevelPicksItsSlot) {
    for (auto c : kSlots) {
        SCOPED_TRACE(c.level);
        // Each round is a complete new run on the same folder, with the stored level overwritten
        // first.
        Start(c.level);
        EXPECT_EQ(Managers().levelManager()->currentLevel(), c.level);
        EXPECT_EQ(Managers().levelManager()->realLevel(), c.slot);
    }
}

TEST_F(GameStartTest, AWinOnLevelTenStoresElevenAndTheNextBoardIsSlotOne) {
    Start(10);
    LevelManager& lm = *Managers().levelManager();
    lm.OnLevelStart();
    // The session is ended before the result is reported, the order the failure tests use as well.
    Managers().gameplayManager()->EndSession();
    lm.OnLevelSuccess();
    // The store moves on at once, while the manager keeps the old level until the next board is
    // due. Leaving the game in between would therefore not lose the win.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), 11);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::WIN_COUNT, 0), 1);
    EXPECT_EQ(lm.currentLevel(), 10);  // until the routine has waited its 0.2 s of real time
    RunSeconds(0.1);
    EXPECT_EQ(lm.currentLevel(), 10);
    // Brings the total to 6 + 9 = 15 frames, or 0.25 s, just past the 0.2 s wait.
    RunSeconds(0.15);
    EXPECT_EQ(lm.currentLevel(), 11);
    EXPECT_EQ(lm.realLevel(), 1);
    EXPECT_EQ(BallCells(Managers()), BallCellsOf(Level::level1));

    auto rows = engine::AnalyticsTable(host->database()).ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].event, "game_started");
    EXPECT_EQ(rows[0].level, "10");
    EXPECT_EQ(rows[1].event, "game_finished");
    EXPECT_EQ(rows[1].level, "10");  // the level played, though the store is already one ahead
    EXPECT_EQ(rows[1].completed, true);
    EXPECT_EQ(rows[1].score, 1.0);
}

TEST_F(GameStartTest, AFailureOrARestartRebuildsTheSameLevel) {
    Start(4);
    LevelManager& lm = *Managers().levelManager();
    Managers().gameplayManager()->EndSession();
    lm.OnLevelFail();
    RunSeconds(0.3);
    EXPECT_EQ(lm.currentLevel(), 4);
    EXPECT_EQ(BallCells(Managers()), BallCellsOf(Level::level4));  // the ended board is gone; this one is new
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), 4);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 1);
    auto rows = engine::AnalyticsTable(host->database()).ReadAll();
    // One row and not two, because this test reports no level start.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].completed, false);
    EXPECT_EQ(rows[0].score, 0.0);

    lm.ResetCurrentlevel();
    // The restart removes the old board at once; the new one comes only after the same wait.
    EXPECT_EQ(BallCells(Managers()), Cells{});
    RunSeconds(0.3);
    EXPECT_EQ(lm.currentLevel(), 4);
    EXPECT_EQ(BallCells(Managers()), BallCellsOf(Level::level4));
    // A restart counts as neither a loss nor a win and adds no analytics row, so the totals are
    // those left by the earlier failure.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 1);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::WIN_COUNT, 0), 0);
    EXPECT_EQ(engine::AnalyticsTable(host->database()).ReadAll().size(), 1u);
}

TEST_F(GameStartTest, TheNextBoardWaitsInRealTime) {
    Start(3);
    // At quarter speed a wait of 0.2 s in game time would take 0.8 s, or 48 frames, so the board
    // seen after 15 frames proves that real time is used.
    host->world().time().SetTimeScale(0.25f);
    Managers().gameplayManager()->EndSession();
    Managers().levelManager()->OnLevelFail();
    RunSeconds(0.15);
    EXPECT_EQ(BallCells(Managers()), Cells{});
    RunSeconds(0.1);  // 0.25 s of real time, but only 0.0625 s of game time
    EXPECT_EQ(BallCells(Managers()), BallCellsOf(Level::level3));
}

// The store takes any int; the game reads a level below 1 as 1 and builds its board.
TEST_F(GameStartTest, AStoredLevelBelowOneIsPlayedAsLevelOne) {
    Start();
    std::vector<std::string> warnings;
    // Subscribed after the start-up, so only messages caused by the bad level are collected.
    const int listener = host->world().trace().Subscribe([&](const engine::TraceEvent& e) {
        if (e.kind == "log" && e.data.value("level", "") != "info") warnings.push_back(e.data.value("message", ""));
    });
    // Written straight into the store while the game runs, as Start writes only levels above 0.
    host->store().SetInt(PlayerPreferences::LEVEL, 0);
    Managers().gameplayManager()->EndSession();
    Managers().levelManager()->OnLevelEnd();
    RunSeconds(0.3);
    // Exactly one warning: the bad value is reported once for the new board, however often it is
    // read. The assertion also guards the index on the next line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"level\" is 0"), std::string::npos) << warnings[0];
    ASSERT_NE(Managers().gameplayManager()->world, nullptr);
    EXPECT_EQ(BallCells(Managers()), BallCellsOf(Level::level1));
    EXPECT_EQ(Managers().levelManager()->currentLevel(), 1);
    // The listener refers to the local `warnings`, while the host lives on until the fixture is
    // destroyed.
    host->world().trace().Unsubscribe(listener);
}

TEST_F(GameStartTest, CoinsGoOntoTheCachedTotal) {
    Start();
    PlayerPreferences::Instance(host->world()).UpdateCoins(50);
    Managers().levelManager()->GainCoins(7);
    // The 50 set before and the 7 gained must show in the store as well as in the cached total, so
    // that neither falls behind the other.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::COIN, 0), 57);
    EXPECT_EQ(PlayerPreferences::Instance(host->world()).coins(), 57);
}

// The count has to come from the data folder, since each Start destroys the previous host and
// everything it held in memory.
TEST_F(GameStartTest, LaunchCountGoesUpOncePerRun) {
    Start();
    Start();
    Start();
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LAUNCH_COUNT, 0), 3);
}

}  // namespace

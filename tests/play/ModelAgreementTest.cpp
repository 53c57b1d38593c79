// The physics obeys the board model: random swipe sequences (seeded) are played through the real
// headless game, on every shipped level and on generated boards, and after every move the scene is
// compared with the model: every ball's cell, every glass's fill, the coins, won or lost. A difference
// fails with the board and the moves that led to it. Played as puzzles, the runs take swipes back with
// Undo now and then (its button, its key, and the failure panel's button after a loss), and the board
// built again must agree with the model before that swipe.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleFile.h"
#include "game/pieces/CharCollecter.h"
#include "game/pieces/CharMovement.h"
#include "game/rules/Generator.h"
#include "game/rules/Solver.h"
#include "game/rules/Swipe.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

using game::Direction;
using game::SceneState;
using game::rules::Board;
using game::rules::Cell;
using game::rules::Move;
using game::rules::Outcome;
using play::PlayHarness;

constexpr int kMovesPerRun = 12;
/// In runs with undos: one step in this many is an undo, and a loss is taken back but for one in this many.
constexpr int kUndoOneIn = 4, kLossKeptOneIn = 3;

// True when each ball outside a glass is idle, has its movement enabled and stands on exact whole
// x and z: 3.0 passes, 2.98 does not. A ball whose movement is off but which lacks the in-glass
// name keeps the board unsettled. With no balls left outside glasses the answer is true.
bool Settled(PlayHarness& game) {
    for (engine::GameObject* ball : game.Balls()) {
        if (ball->name() == game::CharCollecter::kInGlassName) continue;
        const auto* drive = ball->GetComponent<game::CharMovement>();
        if (!drive->enabled() || drive->moveDirection() != Direction::Idle) return false;
        const engine::Vec3 p = ball->transform().position();
        if (p.x != std::round(p.x) || p.z != std::round(p.z)) return false;
    }
    return true;
}

Outcome SceneOutcome(PlayHarness& game) {
    switch (game.gameplay().state) {
    case SceneState::WinStage: return Outcome::Won;
    case SceneState::DeadStage: return Outcome::Lost;
    default: return Outcome::Playing;
    }
}

// What differs between the scene and the model, or empty.
std::string Differences(PlayHarness& game, const Board& model) {
    std::ostringstream out;
    const Outcome seen = SceneOutcome(game);
    if (seen != model.outcome)
        out << "outcome " << int(seen) << " in the scene, " << int(model.outcome) << " in the model; ";
    if (model.outcome == Outcome::Lost) return out.str();  // where the lost ball rests does not matter
    // The outcomes agree here, so the text is still empty; balls, fills and coins are not compared
    // after a win. If the scene has not won yet, the comparison goes on and adds detail to the
    // message.
    if (model.outcome == Outcome::Won && seen == Outcome::Won) return out.str();
    std::vector<Cell> balls;
    for (engine::GameObject* ball : game.Balls()) {
        if (ball->name() == game::CharCollecter::kInGlassName) continue;
        const engine::Vec3 p = ball->transform().position();
        balls.push_back({int(std::lround(p.x)), int(std::lround(p.z))});
    }
    // Scene and model may list the balls in different orders, so both lists are sorted before they
    // are compared. Duplicates stay in, so two balls on one cell do not pass for one.
    std::vector<Cell> expected = model.balls;
    std::sort(balls.begin(), balls.end());
    std::sort(expected.begin(), expected.end());
    if (balls != expected) {
        out << "balls in the scene:";
        for (Cell c : balls) out << " [" << c.i << "," << c.j << "]";
        out << "; in the model:";
        for (Cell c : expected) out << " [" << c.i << "," << c.j << "]";
        out << "; ";
    }
    for (const auto& glass : model.glasses) {
        const auto found = game.Named(glass.name);
        if (found.size() != 1) {
            out << found.size() << " objects named " << glass.name << "; ";
            continue;
        }
        // A glass is empty as long as it has a child tagged liqtrig. Equal flags below are
        // therefore a contradiction: filled in the model with that child still present prints "is
        // empty".
        bool empty = false;
        for (engine::Transform* child : found[0]->transform().GetChildren())
            empty = empty || child->gameObject().CompareTag("liqtrig");
        if (empty == glass.filled) out << glass.name << (glass.filled ? " is empty" : " is filled") << "; ";
    }
    // A collected coin shrinks away at once.
    int coinsLeft = 0, modelCoinsLeft = 0;
    for (auto* collider : game.gameplay().world->GetComponentsInChildren<engine::Collider>())
        if (collider->gameObject().CompareTag("Coin") && collider->transform().localScale().x > 0.999f) ++coinsLeft;
    // Totals are compared, not cells: a wrong coin taken in place of the right one shows up
    // through the ball positions instead.
    for (const auto& column : model.coins) modelCoinsLeft += int(std::count(column.begin(), column.end(), true));
    if (coinsLeft != modelCoinsLeft)
        out << coinsLeft << " coins left in the scene, " << modelCoinsLeft << " in the model; ";
    return out.str();
}

// A swipe taken back shows as "undo".
std::string Describe(const std::vector<std::optional<Move>>& moves) {
    std::ostringstream out;
    for (const auto& m : moves) {
        if (m) out << " [" << m->cell.i << "," << m->cell.j << "] " << game::rules::DirectionName(m->dir) << ";";
        else out << " undo;";
    }
    return out.str();
}

std::string Describe(const game::LevelGrid& grid) {
    std::ostringstream out;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (grid[size_t(i)][size_t(j)] == 1) out << " [" << i << "," << j << "]";
    return out.str();
}

/// How a run takes a swipe back.
enum class UndoBy { Button, Key };

/// Takes the last swipe back in play, or from the failure panel once it answers.
void Undo(PlayHarness& game, UndoBy by, bool afterLoss) {
    if (afterLoss) {
        ASSERT_TRUE(game.WaitForUI(game::UIState::FailLevel, 8));
        // The panel's late button grows in after the others.
        game.RunSeconds(game::GUIManager::NonRewardedButtonDelay + 0.6);
    }
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().CanUndo(); }, 3));
    if (by == UndoBy::Key) game.PressKey(engine::Key::U);
    else game.Click(afterLoss ? "ButtonUndo" : "UndoButton");
    ASSERT_TRUE(game.WaitForUI(game::UIState::InGame, 3));
}

/// The undos runs made: in play, and from the failure panel.
struct Undone {
    int inPlay = 0, afterLoss = 0;
};

/// Plays one seeded random sequence on a fresh run; `what` names the board for the failure message.
/// `undos`: the run is a puzzle's, and takes swipes back now and then, counted into `undone`.
void PlayAgainstModel(const play::PlayOptions& options, const game::LevelGrid& grid, uint32_t seed,
                      const std::string& what, Undone* undone = nullptr) {
    const bool undos = undone != nullptr;
    PlayHarness game(options);
    ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu)) << what;
    const int slot = game.levels().realLevel();
    Board model = options.puzzle ? game::PlayedBoard(game.world(), slot) : game::SlotBoard(game.world(), slot, grid);
    std::mt19937 random(seed);
    auto oneIn = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random) == 0; };
    std::vector<std::optional<Move>> played;
    std::vector<Board> before;  // the model before each swipe still standing
    for (int step = 0; step < kMovesPerRun; ++step) {
        const bool lost = model.outcome == Outcome::Lost;
        if (model.outcome != Outcome::Playing && !(undos && lost && !oneIn(kLossKeptOneIn))) break;
        if (undos && !before.empty() && (lost || oneIn(kUndoOneIn))) {
            played.push_back(std::nullopt);
            Undo(game, oneIn(2) ? UndoBy::Key : UndoBy::Button, lost);
            if (testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << what << "\nballs:" << Describe(grid) << "\nmoves:" << Describe(played);
                return;
            }
            model = std::move(before.back());
            before.pop_back();
            ++(lost ? undone->afterLoss : undone->inPlay);
        } else {
            std::vector<std::pair<Move, game::rules::SwipeResult>> certain;
            for (const Move& m : game::rules::LegalMoves(model))
                if (auto r = game::rules::Swipe(model, m.cell, m.dir); r.certain) certain.emplace_back(m, std::move(r));
            if (certain.empty()) break;
            auto& [move, result] = certain[std::uniform_int_distribution<size_t>(0, certain.size() - 1)(random)];
            played.push_back(move);
            game.Swipe({move.cell.i, move.cell.j}, move.dir);
            before.push_back(std::move(model));
            model = std::move(result.board);
            game.RunUntil([&] { return Settled(game) || SceneOutcome(game) != Outcome::Playing; }, 6);
            // A win by fills comes when the last liquid has risen; a loss may wait for a fall.
            if (model.outcome != Outcome::Playing)
                game.RunUntil([&] { return SceneOutcome(game) != Outcome::Playing; }, 5);
        }
        game.RunSeconds(0.25);
        const std::string diff = Differences(game, model);
        ASSERT_TRUE(diff.empty()) << what << "\nballs:" << Describe(grid) << "\nmoves:" << Describe(played) << "\n"
                                  << diff;
    }
}

TEST(ModelAgreement, ShippedLevels) {
    for (int level = 1; level <= 10; ++level)
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(level);
            play::PlayOptions options;
            options.level = level == 1 ? 0 : level;
            // The factor keeps seeds apart across levels: level 3 with seed 2 gives 2 * 7919 + 3 =
            // 15841. A failed assertion returns from PlayAgainstModel alone, so the remaining
            // seeds and levels still run.
            PlayAgainstModel(options, *game::Level::levels[size_t(level - 1)], seed * 7919u + uint32_t(level),
                             "level " + std::to_string(level));
        }
}

// A random board: balls from one of the catalogue's grids or scattered, and scenery of every kind.
struct Generated {
    game::LevelGrid grid{};
    nlohmann::json level;
};

// All choices draw from one generator in sequence, so adding, removing or moving a pick changes
// the boards that existing seeds give.
Generated Generate(std::mt19937& random) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Generated g;
    std::vector<std::vector<bool>> used(7, std::vector<bool>(7, false));
    auto freeCell = [&]() -> Cell {
        // Ends only if a cell is free. Scattered boards ask for at most 5 balls, 4 walls, 2 traps,
        // 3 coins and a finish line, 15 of the 49 cells.
        for (;;) {
            const Cell c{pick(7), pick(7)};
            if (!used[size_t(c.i)][size_t(c.j)]) {
                used[size_t(c.i)][size_t(c.j)] = true;
                return c;
            }
        }
    };
    if (pick(2) == 0) {
        g.grid = *game::Level::levels[size_t(pick(10))];
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) used[size_t(i)][size_t(j)] = g.grid[size_t(i)][size_t(j)] == 1;
    } else {
        for (int n = 1 + pick(5); n > 0; --n) {
            const Cell c = freeCell();
            g.grid[size_t(c.i)][size_t(c.j)] = 1;
        }
    }
    nlohmann::json children = nlohmann::json::array();
    auto place = [&](const std::string& templ, const std::string& name, Cell c, int yaw = 0) {
        // Cell i becomes x and j becomes z, so cell [3,5] is placed at [3, 1, 5]. The cell is not
        // reserved here; callers pass one already marked as used.
        children.push_back({{"template", "Prefabs/Props/" + templ},
                            {"name", name},
                            {"transform", {{"position", {c.i, 1, c.j}}, {"rotation", {0, yaw, 0}}}}});
    };
    for (int n = pick(5); n > 0; --n) place("Wall", "PathBlock" + std::to_string(n), freeCell());
    for (int n = pick(3); n > 0; --n) place("Trap", "Trap" + std::to_string(n), freeCell());
    for (int n = pick(4); n > 0; --n) place("Coin", "Coin" + std::to_string(n), freeCell());
    if (pick(4) == 0) place("FinishLine", "FinishLine", freeCell(), 90 * pick(2));
    if (pick(2) == 0) {
        // The gate stands two cells along the tile's local +z.
        for (int tries = 0; tries < 20; ++tries) {
            const Cell tile{pick(7), pick(7)};
            const int yaw = 90 * pick(4);
            // Yaw turns local +z: at 90 it points to +x, so a tile on [1,4] has its gate on [3,4];
            // at 180 the gate is on [1,2].
            const Cell gate{tile.i + (yaw == 90 ? 2 : yaw == 270 ? -2 : 0), tile.j + (yaw == 0 ? 2 : yaw == 180 ? -2 : 0)};
            // OnBoard must come first. A tile on [0,3] with yaw 270 puts the gate on [-2,3], which
            // would index outside the table.
            if (!game::rules::OnBoard(gate) || used[size_t(tile.i)][size_t(tile.j)] ||
                used[size_t(gate.i)][size_t(gate.j)])
                continue;
            used[size_t(tile.i)][size_t(tile.j)] = used[size_t(gate.i)][size_t(gate.j)] = true;
            place("TriggerTile", "TriggerTile", tile, yaw);
            break;
        }
    }
    // Glasses on distinct lanes past the edges.
    std::vector<std::pair<int, int>> spots;  // edge, lane
    // A repeated spot is dropped and not drawn again, so there may be fewer glasses than drawn,
    // but the first one always lands.
    for (int n = 1 + pick(5); n > 0; --n) {
        const std::pair<int, int> s{pick(4), pick(7)};
        if (std::find(spots.begin(), spots.end(), s) != spots.end()) continue;
        spots.push_back(s);
        const int lane = s.second;
        static constexpr int kYaw[] = {0, 90, 180, 270};
        // Cells run from 0 to 6, so 7 and -1 are one step past the edge. Edge 1 with lane 4 gives
        // [7, 0, 4] and yaw 90.
        const std::vector<int> at = s.first == 0 ? std::vector<int>{lane, 0, 7}
                                    : s.first == 1 ? std::vector<int>{7, 0, lane}
                                    : s.first == 2 ? std::vector<int>{lane, 0, -1}
                                                   : std::vector<int>{-1, 0, lane};
        // Numbering by spots.size() leaves no gaps after a dropped repeat and keeps names unique,
        // which Differences needs to find each glass.
        children.push_back({{"template", "Prefabs/Props/Glass"},
                            {"name", "Glass" + std::to_string(spots.size())},
                            {"transform", {{"position", at}, {"rotation", {0, kYaw[s.first], 0}}}}});
    }
    g.level = {{"name", "Generated"}, {"children", children}};
    return g;
}

class GeneratedBoards : public testing::TestWithParam<int> {};

constexpr int kShards = 8, kBoardsPerShard = 26;

TEST_P(GeneratedBoards, AgreeWithTheModel) {
    for (int k = 0; k < kBoardsPerShard; ++k) {
        // Shards get separate seeds: shard 0 runs 1 to 26 and shard 7 runs 183 to 208. The same
        // seed later picks the moves.
        const uint32_t seed = uint32_t(GetParam() * kBoardsPerShard + k + 1);
        std::mt19937 random(seed);
        const Generated g = Generate(random);
        testing_support::TempDir folder;
        const auto file = folder / "Level2.json";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the game opens it.
        std::ofstream(file) << g.level.dump();
        play::PlayOptions options;
        options.level = 2;
        options.replace = {{"Prefabs/Levels/Level2.json", file}};
        // The level file holds scenery but no balls; those reach the game through this grid, which
        // must be the one the model gets.
        options.grid = g.grid;
        PlayAgainstModel(options, g.grid, seed, "generated board " + std::to_string(seed) + ": " + g.level.dump());
        // An assertion that fails inside PlayAgainstModel leaves just that function, so the shard
        // has to check here to stop at its first bad board.
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, GeneratedBoards, testing::Range(0, kShards));

// The puzzle generator's boards, of every difficulty, played as the game plays a puzzle file.
class GeneratedPuzzles : public testing::TestWithParam<game::rules::Difficulty> {};

TEST_P(GeneratedPuzzles, AgreeWithTheModelWithUndos) {
    Undone undone;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        const auto puzzle = game::rules::Generate(seed, GetParam());
        const std::string text = game::PuzzleText(puzzle);
        play::PlayOptions options;
        options.puzzle = game::PuzzleRequest{"generated", "generated.json", text, false};
        const game::PuzzleFile file = game::ParsePuzzle(text, "generated");
        for (uint32_t run = 1; run <= 3; ++run) {
            PlayAgainstModel(options, file.grid, uint32_t(seed) * 31u + run,
                             std::string("puzzle ") + game::rules::DifficultyName(GetParam()) + " " +
                                 std::to_string(seed) + ": " + file.templateText,
                             &undone);
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
    EXPECT_GT(undone.inPlay, 0);
    EXPECT_GT(undone.afterLoss, 0);
}

// The shipped levels' boards played as puzzles, so that undos meet every kind of prop (finish lines too).
TEST(ModelAgreement, ShippedLevelsAsPuzzlesWithUndos) {
    Undone undone;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        std::ifstream in(testing_support::SourceContentDir() / "Prefabs" / "Levels" /
                         ("Level" + std::to_string(level) + ".json"));
        nlohmann::json puzzle = nlohmann::json::parse(in);
        const game::LevelGrid& grid = *game::Level::levels[size_t(level - 1)];
        puzzle["grid"] = grid;
        play::PlayOptions options;
        options.puzzle = game::PuzzleRequest{"level", "level.json", puzzle.dump(), false};
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            PlayAgainstModel(options, grid, seed * 104729u + uint32_t(level), "level " + std::to_string(level),
                             &undone);
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
    EXPECT_GT(undone.inPlay, 0);
    EXPECT_GT(undone.afterLoss, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratedPuzzles,
                         testing::Values(game::rules::Difficulty::Easy, game::rules::Difficulty::Medium,
                                         game::rules::Difficulty::Hard),
                         [](const auto& p) { return std::string(game::rules::DifficultyName(p.param)); });

}  // namespace

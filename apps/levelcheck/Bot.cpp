#include "apps/levelcheck/Bot.h"

#include <random>
#include "game/core/LevelManager.h"
#include <unordered_map>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/core/GamePlayManager.h"
#include "game/rules/Solver.h"
#include "game/rules/Swipe.h"
#include "game/ui/GUIManager.h"

namespace levelcheck {

namespace {

constexpr double kMenuSeconds = 10, kMoveSeconds = 6, kPanelSeconds = 10, kButtonSeconds = 5;

using game::rules::Board;
using game::rules::Move;
using game::rules::Outcome;

game::rules::Outcome SceneOutcome(BoardDriver& driver) {
    switch (driver.gameplay().state) {
    case game::SceneState::WinStage: return Outcome::Won;
    case game::SceneState::DeadStage: return Outcome::Lost;
    default: return Outcome::Playing;
    }
}

class Player {
public:
    Player(BoardDriver& d, const BotOptions& o) : driver(d), options(o), random(static_cast<uint32_t>(o.seed)) {}

    BotSummary Play() {
        const int subscription = driver.host().world().trace().Subscribe([this](const engine::TraceEvent& e) {
            if (e.kind == "log" && e.data.value("level", "") == "error") ++summary.logErrors;
        });
        for (int k = 0; k < options.levels && !summary.stalled; ++k) PlayOne();
        driver.host().world().trace().Unsubscribe(subscription);
        return summary;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    // A level ends when its board is destroyed; the next one is built a moment later.
    bool BoardGone() {
        return driver.RunUntil([&] { return !levelBoard.Get(); }, kMenuSeconds);
    }

    bool ClickWhenShown(const std::string& name) {
        if (driver.RunUntil([&] { return driver.Click(name); }, kButtonSeconds)) return true;
        summary.stalled = true;
        return false;
    }

    // The solver's move from `board`, or nothing when no win is left.
    std::optional<Move> SolverMove(const Board& board) {
        // Slots with one grid give equal keys to different boards: the slot is part of the key.
        auto [it, added] = solutions.try_emplace(std::to_string(driver.levels().realLevel()) + ":" + board.Key());
        if (added) {
            const auto a = game::rules::Solve(board);
            if (a.solvable) it->second = a.moves.front();
        }
        return it->second;
    }

    std::optional<Move> RandomMove(const Board& board) {
        std::vector<Move> certain;
        for (const Move& m : game::rules::LegalMoves(board))
            if (game::rules::Swipe(board, m.cell, m.dir).certain) certain.push_back(m);
        if (certain.empty()) return std::nullopt;
        return certain[std::uniform_int_distribution<size_t>(0, certain.size() - 1)(random)];
    }

    void PlayOne() {
        auto& ui = driver.ui();
        if (!driver.RunUntil([&] { return ui.guiActiveState == game::UIState::MainMenu && driver.gameplay().world; },
                             kMenuSeconds)) {
            summary.stalled = true;
            return;
        }
        levelBoard = engine::Ref(*driver.gameplay().world.Get());
        Board model = driver.ModelBoard();
        // Counted on the scene, not the model: a ball that wins on a finish line rolls on undriven.
        const int coinsAtStart = driver.CoinsStanding();
        const bool giveUp = Chance(options.restarts);
        for (int moves = 0; model.outcome == Outcome::Playing; ++moves) {
            std::optional<Move> move = Chance(options.mistakes) ? std::nullopt : SolverMove(model);
            if (!move) move = RandomMove(model);
            if (!move || (giveUp && moves == 1)) {
                // The restart button belongs to the play screen.
                if (LeaveBoard(game::UIState::InGame, kMenuSeconds, "ResetButton", coinsAtStart)) ++summary.restarted;
                return;
            }
            driver.Play(*move, [&] { return SceneOutcome(driver) != Outcome::Playing; }, kMoveSeconds);
            model = game::rules::Swipe(model, move->cell, move->dir).board;
            if (model.outcome != Outcome::Playing)
                driver.RunUntil([&] { return SceneOutcome(driver) != Outcome::Playing; }, kMoveSeconds);
            if (SceneOutcome(driver) != model.outcome) {
                ++summary.outOfStep;
                model.outcome = SceneOutcome(driver);
            }
        }
        const auto panel = model.outcome == Outcome::Won ? game::UIState::SuccessLevel : game::UIState::FailLevel;
        if (LeaveBoard(panel, kPanelSeconds, "ButtonNormal", coinsAtStart))
            ++(model.outcome == Outcome::Won ? summary.won : summary.lost);
    }

    // Waits up to `limit` for `screen`, counts the coins taken since the board began, then presses
    // `button` and waits until the board goes; false, with the run stalled, when any of it does not come.
    bool LeaveBoard(game::UIState screen, double limit, const std::string& button, int coinsAtStart) {
        if (!driver.RunUntil([&] { return driver.ui().guiActiveState == screen; }, limit)) {
            summary.stalled = true;
            return false;
        }
        summary.coins += coinsAtStart - driver.CoinsStanding();
        if (!ClickWhenShown(button) || !BoardGone()) {
            summary.stalled = true;
            return false;
        }
        return true;
    }

    BoardDriver& driver;
    BotOptions options;
    std::mt19937 random;
    BotSummary summary;
    engine::Ref<engine::GameObject> levelBoard;  // the board of the level under way
    std::unordered_map<std::string, std::optional<Move>> solutions;  // first solver move by slot and board
};

}  // namespace

std::string BotSummary::Line() const {
    return fmt::format("bot: levels won {}, lost {}, restarted {}, coins {}; out of step {}, log errors {}{}", won, lost,
                       restarted, coins, outOfStep, logErrors, stalled ? "; the game stopped answering" : "");
}

BotSummary RunBot(BoardDriver& driver, const BotOptions& options) { return Player(driver, options).Play(); }

}  // namespace levelcheck

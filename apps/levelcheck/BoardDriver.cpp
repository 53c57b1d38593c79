#include "apps/levelcheck/BoardDriver.h"

#include <cmath>
#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/ButtonTapPoint.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/RootManager.h"
#include "game/pieces/CharCollecter.h"
#include "game/pieces/CharMovement.h"
#include "game/pieces/SwipeDelta.h"
#include "game/ui/GUIManager.h"

namespace levelcheck {

void StoreLevelReached(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, int level) {
    game::GameConfig earlier;
    earlier.dataDir = dataDir;
    earlier.contentDir = contentDir;
    // The host is a temporary that is destroyed at the end of this statement, so it is gone before
    // a caller opens its own host on the same data folder.
    game::GameHost(std::move(earlier)).store().SetInt(game::PlayerPreferences::LEVEL, level);
}

BoardDriver::BoardDriver(game::GameConfig config) : gameHost(std::make_unique<game::GameHost>(std::move(config))) {
    engine::World& w = gameHost->world();
    w.log().SetEcho(false);
    auto input = std::make_unique<engine::ScriptedInput>();
    // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
    script = input.get();
    w.GetSystem<engine::Input>()->AddSource(std::move(input));
    gameHost->LoadScene();
}

BoardDriver::~BoardDriver() = default;

game::GamePlayManager& BoardDriver::gameplay() { return *game::RootManager::Of(gameHost->world()).gameplayManager(); }
game::GUIManager& BoardDriver::ui() { return *game::RootManager::Of(gameHost->world()).uiManager(); }
game::LevelManager& BoardDriver::levels() { return *game::RootManager::Of(gameHost->world()).levelManager(); }

void BoardDriver::Frame() { gameHost->Frame(); }

bool BoardDriver::RunUntil(const std::function<bool()>& done, double limit) {
    // The condition is tested before each frame, so one that already holds costs no frame.
    for (auto frames = std::lround(limit / game::GameHost::kFrameSeconds); frames > 0 && !done(); --frames) Frame();
    // Asked once more because the loop can run out right after a frame that made the condition
    // true.
    return done();
}

void BoardDriver::Gesture(engine::Vec2 from, engine::Vec2 to, double seconds) {
    // The press is timed one frame ahead of the current clock, so it lies in the future when the
    // script receives it.
    const double pressAt = gameHost->world().time().realtimeSinceStartup() + game::GameHost::kFrameSeconds;
    script->Swipe(pressAt, from, to, seconds);
    while (!script->finished()) Frame();
}

void BoardDriver::Swipe(game::rules::Move move) {
    auto* camera = engine::Camera::main(gameHost->world().scene());
    if (!camera) throw std::runtime_error("the game scene has no main camera");
    const engine::Vec2 from = game::CellScreenPoint(*camera, float(move.cell.i), float(move.cell.j));
    Gesture(from, from + game::SwipeDelta(move.dir, game::kSwipePixels), game::kSwipeSeconds);
}

void BoardDriver::Play(game::rules::Move move, const std::function<bool()>& over, double limit) {
    Swipe(move);
    // Swipe returns once the script is finished, so the first Settled test already sees the board
    // after the release.
    RunUntil([&] { return Settled() || over(); }, limit);
}

bool BoardDriver::Click(const std::string& name) {
    const std::optional<engine::Vec2> at = engine::ButtonTapPoint(gameHost->world(), name);
    if (!at) return false;
    // Equal end points make a press and release without travel, one frame long.
    Gesture(*at, *at, game::GameHost::kFrameSeconds);
    return true;
}

bool BoardDriver::Settled() {
    engine::GameObject* board = gameplay().world.Get();
    // Without a board nothing can be moving, so a wait ends when the board is destroyed during a
    // move.
    if (!board) return true;
    for (auto* drive : board->GetComponentsInChildren<game::CharMovement>(true)) {
        const engine::GameObject& ball = drive->gameObject();
        if (ball.name() == game::CharCollecter::kInGlassName) continue;
        if (!drive->enabled() || drive->moveDirection() != game::Direction::Idle) return false;
        const engine::Vec3 at = ball.transform().position();
        // The comparison is exact and leaves y out: x = 2.0 counts as on a cell, x = 2.001 as
        // still rolling.
        if (at.x != std::round(at.x) || at.z != std::round(at.z)) return false;
    }
    return true;
}

int BoardDriver::CoinsStanding() {
    engine::GameObject* board = gameplay().world.Get();
    int standing = 0;
    if (board)
        for (auto* collider : board->GetComponentsInChildren<engine::Collider>())
            if (collider->gameObject().CompareTag("Coin") && collider->transform().localScale().x > 0.999f) ++standing;
    return standing;
}

void BoardDriver::BuildBoard(const game::LevelGrid& grid) {
    gameplay().EndSession();
    Frame();  // the old board goes at the end of a frame; its balls must not meet the new ones
    gameplay().SetupGame(levels().realLevel(), grid);
    Frame();
}

game::rules::Board BoardDriver::ModelBoard() {
    return game::SlotBoard(gameHost->world(), levels().realLevel());
}

}  // namespace levelcheck

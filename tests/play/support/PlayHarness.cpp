#include "tests/play/support/PlayHarness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/ButtonTapPoint.h"
#include "engine/ui/Screen.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/pieces/SwipeDelta.h"
#include "game/core/RootManager.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/support/SourceContent.h"

namespace play {

PlayHarness::PlayHarness(PlayOptions options) {
    if (options.level > 0) {
        // A run before this one left the player at that level.
        game::GameConfig earlier;
        earlier.dataDir = data.path();
        earlier.contentDir = testing_support::SourceContentDir();
        game::GameHost(std::move(earlier)).store().SetInt(game::PlayerPreferences::LEVEL, options.level);
    }
    game::GameConfig config;
    config.seed = options.seed;
    config.dataDir = data.path();
    config.contentDir = testing_support::SourceContentDir();
    config.puzzle = options.puzzle;
    if (!options.replace.empty()) {
        overlay = std::make_unique<ContentOverlay>(config.contentDir, options.replace);
        config.contentDir = overlay->root();
    }
    gameHost = std::make_unique<game::GameHost>(std::move(config));
    engine::World& w = gameHost->world();
    w.log().SetEcho(false);
    if (options.wallClockStart) w.time().SetWallClockStart(*options.wallClockStart);
    subscription = w.trace().Subscribe([this](const engine::TraceEvent& e) { events.push_back(e); });
    auto input = std::make_unique<engine::ScriptedInput>();
    script = input.get();
    w.GetSystem<engine::Input>()->AddSource(std::move(input));
    if (options.screen) {
        const int width = static_cast<int>(options.screen->x), height = static_cast<int>(options.screen->y);
        auto& screen = engine::Screen::In(w);
        screen.SetDeviceSize(width, height);
        screen.SetDeviceSafeArea({0, 0, options.screen->x, options.screen->y});
    }

    gameHost->LoadScene();
    Frame();
    if (options.grid) {
        gameplay().EndSession();
        Frame();  // the old board goes at the end of a frame; its balls must not meet the new ones
        gameplay().SetupGame(levels().realLevel(), *options.grid);
        Frame();
    }
}

// The trace callback captures `this`, and `events` is destroyed before gameHost, so an event
// traced while the host shuts down would otherwise be pushed into a dead vector.
PlayHarness::~PlayHarness() { gameHost->world().trace().Unsubscribe(subscription); }

game::GamePlayManager& PlayHarness::gameplay() { return *game::RootManager::Of(world()).gameplayManager(); }
game::LevelManager& PlayHarness::levels() { return *game::RootManager::Of(world()).levelManager(); }
game::GUIManager& PlayHarness::ui() { return *game::RootManager::Of(world()).uiManager(); }

engine::Camera& PlayHarness::camera() {
    auto* main = engine::Camera::main(world().scene());
    if (!main) throw std::logic_error("the game scene has no main camera");
    return *main;
}

void PlayHarness::Frame() { gameHost->Frame(); }

int PlayHarness::FramesIn(double seconds) {
    // Rounding rather than truncating turns a quotient such as 119.9999 into 120 frames. Less than
    // half a frame gives 0, and RunUntil then only tests its condition.
    return static_cast<int>(std::lround(seconds / game::GameHost::kFrameSeconds));
}

void PlayHarness::RunSeconds(double seconds) {
    for (int frames = FramesIn(seconds); frames > 0; --frames) Frame();
}

bool PlayHarness::WaitForUI(game::UIState state, double limit) {
    return RunUntil([&] { return ui().guiActiveState == state; }, limit);
}

double PlayHarness::now() const { return gameHost->world().time().realtimeSinceStartup(); }

void PlayHarness::Swipe(Cell cell, game::Direction dir, Gesture gesture) {
    SwipeAt(CellPoint(cell), game::SwipeDelta(dir, gesture.pixels), gesture);
}

// The press lands in the next frame, the release in the first frame at least `seconds` after it, so the
// wall clock sees the gesture take exactly that long (in whole frames).
void PlayHarness::SwipeAt(engine::Vec3 from, engine::Vec2 delta, Gesture gesture) {
    // Fixed before any frame runs, so a camera that moves during the gesture does not shift its
    // path.
    const engine::Vec2 start = ScreenPoint(from);
    const double pressAt = now() + game::GameHost::kFrameSeconds;
    if (gesture.touch) script->TouchSwipe(pressAt, 1, start, start + delta, gesture.seconds);
    else script->Swipe(pressAt, start, start + delta, gesture.seconds);
    while (!script->finished()) Frame();
}

engine::Vec2 PlayHarness::ButtonPoint(const std::string& name) {
    std::string fault;
    const std::optional<engine::Vec2> at = engine::ButtonTapPoint(world(), name, &fault);
    if (!at) throw std::logic_error(fault);
    return *at;
}

void PlayHarness::Click(const std::string& name) {
    const engine::Vec2 at = ButtonPoint(name);
    // Down in one frame and up in the next, so that the frame that reads the release is the last one run.
    const double pressAt = now() + game::GameHost::kFrameSeconds;
    script->Swipe(pressAt, at, at, game::GameHost::kFrameSeconds);
    while (!script->finished()) Frame();
}

void PlayHarness::PressKey(engine::Key key) {
    script->Press(now() + game::GameHost::kFrameSeconds, key);
    while (!script->finished()) Frame();
}

engine::Vec2 PlayHarness::ScreenPoint(engine::Vec3 at) {
    const engine::Vec3 p = camera().WorldToScreenPoint(at);
    // A pointer reports whole pixels; so do the gestures made from here, which keeps their travel exact.
    return {std::round(p.x), std::round(p.y)};
}

std::vector<engine::GameObject*> PlayHarness::Balls() const {
    std::vector<engine::GameObject*> out;
    // Without a board the list stays empty, and BallAt then answers nullptr.
    if (auto* board = game::RootManager::Of(gameHost->world()).gameplayManager()->world.Get())
        for (auto* movement : board->GetComponentsInChildren<game::CharMovement>(true))
            out.push_back(&movement->gameObject());
    return out;
}

engine::GameObject* PlayHarness::BallAt(Cell cell) const {
    for (engine::GameObject* ball : Balls()) {
        const engine::Vec3 p = ball->transform().position();
        // Height is ignored and the comparison is strict: for cell {4, 2} a ball at x 4.3, z 1.8
        // matches, while one at x 4.5 belongs to neither 4 nor 5. If two balls match, the first in
        // Balls() order wins.
        if (std::abs(p.x - float(cell.i)) < 0.5f && std::abs(p.z - float(cell.j)) < 0.5f) return ball;
    }
    return nullptr;
}

namespace {

void CollectNamed(engine::Transform& t, const std::string& name, std::vector<engine::GameObject*>& out) {
    // Returning here skips the children too, so an active child of an inactive parent is not
    // reported; activeSelf is enough because the walk starts at the roots.
    if (!t.gameObject().activeSelf()) return;
    if (t.gameObject().name() == name) out.push_back(&t.gameObject());
    for (engine::Transform* child : t.GetChildren()) CollectNamed(*child, name, out);
}

}  // namespace

std::vector<engine::GameObject*> PlayHarness::Named(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : gameHost->world().scene().Roots()) CollectNamed(root->transform(), name, out);
    return out;
}

std::vector<engine::TraceEvent> PlayHarness::Traced(const std::string& kind) const {
    std::vector<engine::TraceEvent> out;
    for (const auto& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> PlayHarness::Sounds() const {
    std::vector<std::string> out;
    // An event without a clip adds an empty string, so the list keeps one entry per sound event.
    for (const auto& e : Traced("sound")) out.push_back(e.data.value("clip", ""));
    return out;
}

int PlayHarness::SoundCount(const std::string& clip) const {
    const auto sounds = Sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

std::filesystem::path PlayHarness::LevelFile(const std::string& name) {
    return std::filesystem::path(POURBALL_SOURCE_DIR) / "tests/play/levels" / (name + ".json");
}

}  // namespace play

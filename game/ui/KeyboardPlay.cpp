#include "game/ui/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/pieces/CharCollecter.h"
#include "game/pieces/CharMovement.h"
#include "game/pieces/SwipeDelta.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelKeys.h"
#include "game/ui/PauseSection.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiParts.h"

namespace game {

using engine::Key;
using ui::CanvasOf;
using ui::Part;
using ui::PartWith;
using ui::With;

namespace {

// Below this height a ball has left the board (it fell off or dropped into a glass).
constexpr float kOnBoardHeight = 0.5f;

bool AnyDown(const engine::Input& input, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.GetKeyDown(k); });
}

// The screen direction asked for this frame, or zero.
engine::Vec2 SwipeDirection(const engine::Input& input) {
    // The pad's direction buttons swipe only while PadA is held; without it, left and right move
    // the ring instead.
    const bool padAim = input.GetKey(Key::PadA);
    auto asked = [&](Key arrow, Key left, Key right, Key pad) {
        return input.GetKeyDown(arrow) || input.GetKeyDown(left) || input.GetKeyDown(right) ||
               (padAim && input.GetKeyDown(pad));
    };
    // The first match wins, so left and up pressed in the same frame give left, and the result
    // always lies along one axis.
    if (asked(Key::Left, Key::LeftStickLeft, Key::RightStickLeft, Key::PadLeft)) return {-1, 0};
    if (asked(Key::Right, Key::LeftStickRight, Key::RightStickRight, Key::PadRight)) return {1, 0};
    if (asked(Key::Up, Key::LeftStickUp, Key::RightStickUp, Key::PadUp)) return {0, 1};
    if (asked(Key::Down, Key::LeftStickDown, Key::RightStickDown, Key::PadDown)) return {0, -1};
    return {};
}

// A tagged ball still in play on the board: not in a glass, not fallen off, still driven.
bool Free(engine::GameObject& ball) {
    // The CharMovement test also protects HandleBalls, which dereferences that component on these
    // balls without a check.
    return ball.name() != CharCollecter::kInGlassName && ball.transform().position().y >= kOnBoardHeight &&
           ball.GetComponent<CharMovement>();
}

}  // namespace

void KeyboardPlay::Awake() {
    engine::GameObject& root = gameObject();
    ring = Part(root, "Ring");
    engine::GameObject& canvas = CanvasOf(root);
    pause = PartWith<PauseSection>(canvas, PauseSection::kTypeName);
    settings = PartWith<SettingsSection>(canvas, SettingsSection::kTypeName);
    select = PartWith<PuzzleSelect>(canvas, PuzzleSelect::kTypeName);
}

void KeyboardPlay::Start() {
    LoadManagers();
    if (auto* input = world().GetSystem<engine::Input>()) {
        // The input system takes ownership of the source; `gestures` only points to it and must be
        // set before the move empties `source`. Without an input system it is not set here, and
        // Swipe does nothing while it is null.
        auto source = std::make_unique<engine::ScriptedInput>();
        gestures = source.get();
        input->AddSource(std::move(source));
    }
}

std::vector<engine::GameObject*> KeyboardPlay::FreeBalls() const {
    std::vector<engine::GameObject*> balls;
    for (engine::GameObject* ball : gameObject().scene().FindGameObjectsWithTag("Player"))
        if (Free(*ball)) balls.push_back(ball);
    // Balls are ordered by their rounded cell, x first and then z, so small offsets do not change
    // the order: a ball at x 1.96, z 3.02 counts as (2, 3) and comes after (1, 5) but before (2,
    // 4).
    auto cell = [](const engine::GameObject* b) {
        const engine::Vec3 p = b->transform().position();
        return std::pair{std::lround(p.x), std::lround(p.z)};
    };
    std::stable_sort(balls.begin(), balls.end(), [&](auto* a, auto* b) { return cell(a) < cell(b); });
    return balls;
}

void KeyboardPlay::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    const bool covered = ui::PanelHoldsKeys(world().time().frameCount(), pause.Get(), settings.Get(), select.Get());
    // A player on the pointer needs no ring; the presses of our own gestures do not count.
    if (input && input->pointerPressed() && (!gestures || gestures->finished())) used = false;
    if (input && !covered) {
        if (input->GetKeyDown(Key::U) || input->GetKeyDown(Key::PadB)) uiManager->UndoPressed();
        HandlePanels(*input);
        HandleBalls(*input);
    }
    PlaceRing();
}

void KeyboardPlay::HandlePanels(const engine::Input& input) {
    const UIState state = uiManager->guiActiveState;
    const bool resultOpen = state == UIState::SuccessLevel || state == UIState::FailLevel;
    if (!resultOpen) {
        if (panelState != UIState::Preload) focus.Clear();
        panelState = UIState::Preload;
        return;
    }
    if (panelState != state) {
        panelState = state;
        const ResultPanels& panels = *uiManager->resultPanels.Get();
        if (state == UIState::SuccessLevel)
            focus.SetButtons({panels.normalSuccessButton, panels.rewardedSuccessButton});
        else
            focus.SetButtons({panels.rewardedFailButton, panels.normalFailButton, panels.undoFailButton});
    }
    focus.HandleKeys(input);
}

void KeyboardPlay::HandleBalls(const engine::Input& input) {
    const UIState state = uiManager->guiActiveState;
    if (state != UIState::MainMenu && state != UIState::InGame) return;
    // The scene is searched only when the answer can differ from last frame's: the ringed ball has left
    // play, balls are on their way to rest, or a key asks for the next one.
    std::optional<std::vector<engine::GameObject*>> found;
    // The search runs at most once per call, on first use; later uses in the same frame share the
    // list.
    auto balls = [&]() -> const std::vector<engine::GameObject*>& {
        if (!found) found = FreeBalls();
        return *found;
    };
    auto first = [&]() { return balls().empty() ? nullptr : balls().front(); };
    // The ringed ball is checked anew each time, since it may have been destroyed, deactivated or
    // have left play; the ring then goes to the first free ball, or to none.
    engine::GameObject* current = ringed.Get();
    if (!current || current->destroyed() || !current->activeInHierarchy() || !current->CompareTag("Player") ||
        !Free(*current))
        ringed = first();

    if (awaitingRest) {
        // With no free balls left, all_of is true, so an empty board counts as resting.
        const bool resting = std::all_of(balls().begin(), balls().end(), [](engine::GameObject* b) {
            return b->GetComponent<CharMovement>()->moveDirection() == Direction::Idle;
        });
        // The time at rest must be unbroken: one frame with a moving ball, or with the gesture
        // still running, sets it back to zero. The gesture counts because the balls can still be
        // idle before it has taken effect.
        stillFor = resting && gestures && gestures->finished() ? stillFor + world().time().deltaTime() : 0;
        if (stillFor >= kRestSeconds) {
            awaitingRest = false;
            ringed = first();
        }
    }
    if (input.GetKeyDown(Key::Tab) || (!input.GetKey(Key::PadA) && AnyDown(input, {Key::PadLeft, Key::PadRight}))) {
        // Shift reverses Tab only; the pad has its own button for going back.
        const bool back = (input.GetKeyDown(Key::Tab) && input.GetKey(Key::Shift)) || input.GetKeyDown(Key::PadLeft);
        // The first press shows the ring where it stands, on the first free ball.
        if (used) Step(balls(), back ? -1 : 1);
        // Returning here means that a frame which moves the ring does not also swipe.
        used = true;
        return;
    }
    const engine::Vec2 direction = SwipeDirection(input);
    if (direction.x != 0 || direction.y != 0) {
        used = true;
        Swipe(direction);
    }
}

void KeyboardPlay::Step(const std::vector<engine::GameObject*>& balls, int steps) {
    if (balls.empty()) return;
    const auto n = static_cast<long>(balls.size());
    const long at = std::find(balls.begin(), balls.end(), ringed.Get()) - balls.begin();
    // A ringed ball that is not in the list is treated as the first one.
    const long from = at < n ? at : 0;
    // Adding n before the second remainder keeps the index from going negative: with 3 balls, one
    // step back from 0 gives (-1 + 3) % 3 = 2, the last ball.
    ringed = balls[static_cast<size_t>(((from + steps) % n + n) % n)];
}

void KeyboardPlay::Swipe(engine::Vec2 direction) {
    engine::GameObject* ball = ringed.Get();
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    // One gesture at a time: a press while the last one is still down would not be a new press.
    if (!ball || !camera || !gestures || !gestures->finished()) return;
    const engine::Vec3 p = ball->transform().position();
    // The gesture starts at the centre of the ball's cell, not at its exact position: x 1.96, z
    // 3.02 becomes 2, 3.
    const engine::Vec2 from = CellScreenPoint(*camera, std::round(p.x), std::round(p.z));
    gestures->Swipe(world().time().realtimeSinceStartup(), from, from + direction * kSwipePixels, kSwipeSeconds);
    // HandleBalls now measures the rest time from zero, and moves the ring to the first free ball
    // when it is over.
    awaitingRest = true;
    stillFor = 0;
}

void KeyboardPlay::PlaceRing() {
    engine::GameObject& image = *ring.Get();
    engine::GameObject* ball = ringed.Get();
    const UIState state = uiManager->guiActiveState;
    const bool shown = used && ball && (state == UIState::MainMenu || state == UIState::InGame) &&
                       !(pause.Get() && pause->isOpen());
    // The camera is looked up only when the ring could be shown; past the return below, both ball
    // and camera are non-null.
    const engine::Camera* camera = shown ? engine::Camera::main(gameObject().scene()) : nullptr;
    const bool show = shown && camera;
    image.SetActive(show);
    if (!show) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(ball->transform().position());
    // The screen point is used as the anchored position without conversion, so the ring's anchor
    // and canvas scale have to agree with screen pixels.
    With<engine::RectTransform>(image).SetAnchoredPosition({screen.x, screen.y});
}

void KeyboardPlay::Register(engine::ComponentRegistry& registry) { registry.Register<KeyboardPlay>(std::string(kTypeName)); }

}  // namespace game

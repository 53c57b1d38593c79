#include "game/pieces/CharMovement.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleSession.h"
#include "game/pieces/CharCollecter.h"
#include "game/ui/GUIManager.h"
#include "game/util/MathUtil.h"

namespace game {
namespace {

constexpr float kRollSpeed = 30;  // radians per second about the axis across the path
constexpr float kKillHeight = -2;
constexpr float kFloorProbe = 1;  // a resting ball's centre is half a unit above the block top

void Show(const engine::Ref<engine::GameObject>& hint, bool visible) {
    if (auto* g = hint.Get()) g->SetActive(visible);
}

}  // namespace

void CharMovement::Start() {
    LoadManagers();
    rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    collecter = gameObject().GetComponent<CharCollecter>();
    if (!collecter) collecter = gameObject().GetComponentInChildren<CharCollecter>();
}

void CharMovement::SetDirection(Direction dir) {
    _isMovingFromSwipe = false;
    _moveDirection = dir;
    if (dir == Direction::Idle) return;
    // A new run meets its first obstacle afresh: a ball that stopped at a wall and is sent into it again
    // must be stopped by it again, not pass through it as if the contact were a repeat.
    if (auto* own = collecter.Get()) own->activeCollisionObject = {};
    float yaw = 0;
    switch (dir) {
    case Direction::Up: yaw = 180; break;
    case Direction::Left: yaw = 90; break;
    case Direction::Right: yaw = 270; break;
    default: break;
    }
    transform().SetEulerAngles({0, yaw, 0});
}

// The pointer first, then every touch in list order. A device that reports a touch as the pointer too
// yields one swipe: the pointer takes the ball, and the same finger, pressing on a held ball, is ignored.
void CharMovement::ProcessTouch() {
    const auto* input = world().GetSystem<engine::Input>();
    if (!input) return;
    if (input->pointerPressed()) Press(kPointer, input->pointerPosition());
    if (input->pointerReleased()) Release(kPointer, input->pointerPosition());
    for (const engine::Touch& touch : input->touches()) {
        if (touch.phase == engine::TouchPhase::Began) Press(touch.fingerId, touch.position);
        else if (touch.phase == engine::TouchPhase::Ended) Release(touch.fingerId, touch.position);
        else if (touch.phase == engine::TouchPhase::Cancelled && holder == touch.fingerId) holder.reset();
    }
}

void CharMovement::Press(int contact, engine::Vec2 at) {
    if (holder || !IsUnder(at)) return;
    holder = contact;
    fingerDown = fingerUp = at;
    fingerDownTime = world().time().wallSeconds();
}

void CharMovement::Release(int contact, engine::Vec2 at) {
    if (holder != contact) return;
    holder.reset();
    fingerDown = at;
    fingerUpTime = world().time().wallSeconds();
    // The swipe belongs to the ball under the press point, which fingerUp still holds: a ball struck away
    // from under the finger meanwhile takes none.
    if (IsUnder(fingerUp)) CheckSwipe();
}

bool CharMovement::IsUnder(engine::Vec2 screen) const {
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    auto* physics = world().GetSystem<engine::PhysicsWorld>();
    if (!camera || !physics) return false;
    const auto hit = physics->Raycast(camera->ScreenPointToRay(screen));
    return hit && hit->transform == &transform();
}

void CharMovement::CheckSwipe() {
    const auto elapsed = static_cast<float>(fingerUpTime - fingerDownTime);
    if (timeThreshold < elapsed) return;
    const float dx = fingerDown.x - fingerUp.x;
    if (std::abs(dx) > swipeThreshold) SwipePerformed(dx > 0 ? Direction::Right : Direction::Left);
    const float dy = fingerDown.y - fingerUp.y;
    if (std::abs(dy) > swipeThreshold) SwipePerformed(dy > 0 ? Direction::Up : Direction::Down);
    fingerUp = fingerDown;
}

void CharMovement::SwipePerformed(Direction dir) {
    if (levelManager->currentLevel() == 1) {
        if (tutSwipeCount == 0) {
            Show(gameplayManager->tut1, false);
            Show(gameplayManager->tut2, false);
            Show(gameplayManager->tut3, true);
        } else if (tutSwipeCount == 1) {
            Show(gameplayManager->tut3, false);
            Show(gameplayManager->tut4, true);
        } else if (tutSwipeCount == 2) {
            Show(gameplayManager->tut4, false);
        }
        ++tutSwipeCount;
    }
    if (gameplayManager->state == SceneState::MainMenu && uiManager->guiActiveState == UIState::MainMenu)
        gameplayManager->StartGame();
    if (_moveDirection != Direction::Idle) return;
    audioManager->PlaySfx("Swipe", 1);
    SetDirection(dir);
    _isMovingFromSwipe = true;
    // A decided board takes no more swipes: Undo then takes back the one that decided it.
    const bool decided = gameplayManager->state == SceneState::DeadStage || gameplayManager->state == SceneState::WinStage;
    if (auto* puzzle = PuzzleSession::Of(world()); puzzle && !decided) {
        const engine::Vec3 p = transform().position();
        puzzle->Swiped({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))}, dir);
    }
}

void CharMovement::FixedUpdate() {
    if (gameplayManager->state != SceneState::InGame) return;
    Move();
    if (transform().position().y < kKillHeight) gameplayManager->KillPlayer(gameObject());
}

void CharMovement::Move() {
    auto* body = rigidbody.Get();
    if (!body) return;
    const float vy = body->velocity().y;
    float x = 0, z = 0;
    switch (_moveDirection) {
    case Direction::Up: z = moveSpeed; rotation = 0; break;
    case Direction::Down: z = -moveSpeed; rotation = 180; break;
    case Direction::Left: x = -moveSpeed; rotation = 90; break;
    case Direction::Right: x = moveSpeed; rotation = 270; break;
    default: _moveDirection = Direction::Idle; break;
    }
    const float vertical = IsFalling() ? vy - gravity : 0;
    engine::Vec3 spin;
    if (_moveDirection != Direction::Idle) {
        const engine::Vec2 heading = MathUtil::AngularPos(rotation);
        spin = {kRollSpeed * heading.x, 0, kRollSpeed * heading.y};
    }
    body->SetAngularVelocity(spin);
    body->SetVelocity({x, vertical, z});
}

bool CharMovement::IsFalling() const {
    auto* physics = world().GetSystem<engine::PhysicsWorld>();
    if (!physics) return true;
    const engine::Ray down{transform().position(), {0, -1, 0}};
    for (const engine::RaycastHit& hit : physics->RaycastAll(down, kFloorProbe))
        if (hit.collider->gameObject().CompareTag("Platform")) return false;
    return true;
}

}  // namespace game

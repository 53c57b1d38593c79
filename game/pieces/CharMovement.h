#pragma once
// A ball piece's own gesture reading and drive. Only a swipe that starts on this ball counts for it, so
// one swipe moves at most one ball. The pointer and each finger are followed apart: the first of them
// that presses on the ball holds it until it lifts, its swipe is judged on its own points, and any other
// that presses on the ball meanwhile is ignored. While the level is in play the ball runs at a constant
// speed along one board axis until a contact rule stops it or it drops off the board.
#include <optional>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/pieces/Direction.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CharCollecter;

class CharMovement : public TandroBehavior {
public:
    float moveSpeed = 7;         ///< units per second along the travel axis
    float swipeThreshold = 150;  ///< pixels a swipe must exceed on one screen axis
    float timeThreshold = 0.3f;  ///< longest press-to-release time of a swipe, seconds (inclusive)
    float gravity = 0.3f;        ///< vertical speed taken off on each physics step while falling
    /// Press point on a press, release point on a release.
    engine::Vec2 fingerDown;
    /// Wall-clock seconds of the last press; 0 before the first.
    double fingerDownTime = 0;
    /// Where a swipe is measured from: the press point, then fingerDown after each evaluated swipe.
    engine::Vec2 fingerUp;
    /// Wall-clock seconds of the last release; 0 before the first.
    double fingerUpTime = 0;

    Direction moveDirection() const { return _moveDirection; }
    /// True while the ball travels under its own swipe, or once a hand-over has settled.
    bool isMovingFromSwipe() const { return _isMovingFromSwipe; }

    /// Clears the swipe flag and takes `dir`; a real direction also turns the ball to its yaw.
    void SetDirection(Direction dir);
    void SetMovingFromSwipe() { _isMovingFromSwipe = true; }

    void Start() override;
    void Update() override { ProcessTouch(); }
    void FixedUpdate() override;
    /// A disabled ball sees no release: whatever held it lets go.
    void OnDisable() override { holder.reset(); }

private:
    /// The pointer's contact id, beside the fingers' own (which are never negative).
    static constexpr int kPointer = -1;

    void ProcessTouch();
    void Press(int contact, engine::Vec2 at);
    void Release(int contact, engine::Vec2 at);
    /// Whether the main camera's ray through `screen` hits this ball first.
    bool IsUnder(engine::Vec2 screen) const;
    void CheckSwipe();
    void SwipePerformed(Direction dir);
    void Move();
    bool IsFalling() const;

    Direction _moveDirection = Direction::Idle;
    bool _isMovingFromSwipe = false;
    float rotation = 0;  ///< roll heading of the current direction, degrees
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<CharCollecter> collecter;  ///< its last-contact guard is cleared by each new direction
    int tutSwipeCount = 0;  ///< swipes this ball has received on level 1
    std::optional<int> holder;  ///< the contact (kPointer or a finger id) pressed on this ball, until it lifts
};

}  // namespace game

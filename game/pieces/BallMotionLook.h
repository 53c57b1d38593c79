#pragma once
// How a ball's movement feels, on top of what it does: its model squashes when the ball stops and
// stretches along its way when it is struck, a short trail follows it while it slides, and a strike
// gives the camera a small punch. Only the model child (not the ball's collider) changes shape. Under
// reduced motion none of this plays.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "game/pieces/Direction.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CharMovement;

class BallMotionLook : public engine::Behaviour {
public:
    float squash = 0.22f;         ///< share of the height lost at the deepest squash
    float stretch = 0.25f;        ///< share of length gained along the way when struck
    float seconds = 0.24f;        ///< one squash or stretch, there and back
    float trailHeight = 0.9f;     ///< the trail shows only while the ball is this high (on the board)

    void Start() override;
    void Update() override;

    /// The model's scale `t` seconds into a squash (`struck` false) or a stretch along `along`.
    static engine::Vec3 ShapeAt(float t, float length, float amount, bool struck, Direction along);

private:
    void Begin(bool struck, Direction along);

    engine::Ref<CharMovement> movement;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::ParticleSystem> trail;
    Direction last = Direction::Idle;
    Direction shapeAlong = Direction::Idle;
    bool shapeStruck = false;
    float shapeTime = -1;  // seconds into the running squash or stretch; negative when none runs
};

}  // namespace game

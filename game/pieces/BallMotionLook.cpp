#include "game/pieces/BallMotionLook.h"

#include <cmath>
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameSettings.h"
#include "game/pieces/BoardFraming.h"
#include "game/pieces/CharMovement.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

engine::Vec3 BallMotionLook::ShapeAt(float t, float length, float amount, bool struck, Direction along) {
    if (t < 0 || t >= length || length <= 0) return {1, 1, 1};
    // Out and back once, easing at both ends; volume roughly kept by the other axes.
    const float k = amount * std::sin(kPi * t / length);
    if (!struck) return {1 + k * 0.5f, 1 - k, 1 + k * 0.5f};
    const bool alongX = along == Direction::Left || along == Direction::Right;
    return alongX ? engine::Vec3{1 + k, 1 - k * 0.5f, 1 - k * 0.5f} : engine::Vec3{1 - k * 0.5f, 1 - k * 0.5f, 1 + k};
}

void BallMotionLook::Start() {
    movement = gameObject().GetComponent<CharMovement>();
    if (engine::Transform* m = transform().Find("Model")) model = m->gameObject();
    if (engine::Transform* t = transform().Find("Trail")) trail = t->gameObject().GetComponent<engine::ParticleSystem>();
}

void BallMotionLook::Begin(bool struck, Direction along) {
    shapeStruck = struck;
    shapeAlong = along;
    shapeTime = 0;
}

void BallMotionLook::Update() {
    const CharMovement* m = movement.Get();
    engine::GameObject* shape = model.Get();
    if (!m || !shape) return;
    const bool calm = GameSettings::ReducedMotion(world());
    const Direction now = m->moveDirection();
    if (!calm && now != last) {
        if (now == Direction::Idle) {
            Begin(false, last);
        } else if (last == Direction::Idle && !m->isMovingFromSwipe()) {
            // Set going by another ball, not by a finger: a strike.
            Begin(true, now);
            if (const engine::Camera* camera = engine::Camera::main(gameObject().scene()))
                if (auto* framing = camera->gameObject().GetComponent<BoardFraming>()) framing->Punch();
        }
    }
    last = now;

    if (calm) shapeTime = -1;
    if (shapeTime >= 0) shapeTime += world().time().deltaTime();
    if (shapeTime >= seconds) shapeTime = -1;
    // The ball's own turn is not seen on a plain sphere, so the model keeps to the world's axes and its
    // squash stays upright.
    shape->transform().SetRotation(engine::Quat::Identity());
    shape->transform().SetLocalScale(ShapeAt(shapeTime, seconds, shapeStruck ? stretch : squash, shapeStruck, shapeAlong));

    if (engine::ParticleSystem* t = trail.Get()) {
        const bool sliding = !calm && now != Direction::Idle && transform().position().y >= trailHeight;
        if (sliding && !t->isPlaying()) t->Play();
        if (!sliding && t->isPlaying()) t->Stop();
    }
}

}  // namespace game

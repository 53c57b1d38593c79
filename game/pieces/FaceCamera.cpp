#include "game/pieces/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void FaceCamera::Update() {
    // Without a camera there is nobody to face; checking each frame lets a camera come and go.
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    if (!camera) return;
    engine::Transform& own = transform();
    own.LookAt(camera->transform().position());
    own.SetRotation(own.rotation() * engine::Quat::AngleAxis(180.0f, {0, 1, 0}));
}

}  // namespace game

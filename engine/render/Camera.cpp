/*
 * Converts between world points and viewport pixels and builds the matrices for drawing. Both
 * directions use the same vertical half-angle and aspect, so a projected point can be turned back
 * with the depth returned in z. Screen points go through DirectionThrough first and are then
 * rotated into the world.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = t.rotation().Inverse() * (world - t.position());
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    // At depth z the view spans z * tanHalf up and z * tanHalf * aspect to the right of centre.
    const float nx = local.x / (local.z * tanHalf * aspect());
    const float ny = local.y / (local.z * tanHalf);
    // Maps -1 to 1 across the viewport: with x 0 and width 480, an nx of 0.5 lands on pixel 360.
    return {viewport.x + (nx + 1) * 0.5f * viewport.width, viewport.y + (ny + 1) * 0.5f * viewport.height, local.z};
}

Vec3 Camera::DirectionThrough(Vec2 screen) const {
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    const float nx = (screen.x - viewport.x) / viewport.width * 2 - 1;
    const float ny = (screen.y - viewport.y) / viewport.height * 2 - 1;
    // Left unnormalised with z at 1, so scaling by a depth gives a point at that depth along the
    // forward axis.
    return {nx * tanHalf * aspect(), ny * tanHalf, 1};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (DirectionThrough({screen.x, screen.y}) * screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = transform();
    const Vec3 direction = t.rotation() * DirectionThrough(screen);
    // The origin uses the unnormalised direction so that it lies on the near plane; the unit
    // direction would fall short of it away from the centre.
    return {t.position() + direction * nearClipPlane, direction.Normalized()};
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Quat r = t.rotation();
    const Vec3 eye = t.position();
    // GL's view space looks down -z: keep right and up, mirror forward.
    const Vec3 rows[3] = {r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, -(r * Vec3{0, 0, 1})};
    Mat4 out;
    // Storage is column by column, so index i picks the row. The last column moves the eye to the
    // origin.
    for (int i = 0; i < 3; ++i) {
        out.m[0 + i] = rows[i].x;
        out.m[4 + i] = rows[i].y;
        out.m[8 + i] = rows[i].z;
        out.m[12 + i] = -Vec3::Dot(rows[i], eye);
    }
    return out;
}

Mat4 Camera::projectionMatrix() const {
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::main(const Scene& scene) {
    // A tagged object without a Camera is passed over and the search goes on.
    for (GameObject* g : scene.FindGameObjectsWithTag(kMainCameraTag))
        if (auto* camera = g->GetComponent<Camera>()) return camera;
    return nullptr;
}

}  // namespace engine

#pragma once
// A perspective camera on its object's transform: it looks along the transform's forward (+z) axis with
// its up (+y) axis at the top of the screen. Screen points are pixels of the render resolution with y
// up, inside `viewport`. The math is plain, so headless runs use it as the renderer does.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Scene;

struct PixelRect {
    float x = 0, y = 0, width = 480, height = 853;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    PixelRect viewport;

    float aspect() const { return viewport.width / viewport.height; }

    /// Screen x and y in pixels; z is the distance in front of the camera along its forward axis
    /// (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at screen (x, y) that lies `screen.z` in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The ray from the near plane through a screen point, with a unit direction.
    Ray ScreenPointToRay(Vec2 screen) const;

    /// For the renderer: world to GL view space (looking down -z), and GL clip space.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// The first active object tagged "MainCamera" that carries a Camera, or nullptr.
    static Camera* main(const Scene& scene);

private:
    /// Camera-space direction (x right, y up, z forward, z = 1) through a screen point.
    Vec3 DirectionThrough(Vec2 screen) const;
};

}  // namespace engine

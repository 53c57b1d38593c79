#pragma once
// The scene-wide look the renderer reads every frame: the sky, a vertical gradient whose two colours are
// properties of the sky material, and linear distance fog. Game code changes them at any time; headless
// runs keep them although nothing draws.
#include <string_view>
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings final : public System {
public:
    static constexpr std::string_view kSkyBottomColor = "_Color1";  ///< sky colour at the bottom of the screen
    static constexpr std::string_view kSkyTopColor = "_Color2";     ///< sky colour at the top of the screen

    RenderSettings();

    /// The world's settings, added on first use.
    static RenderSettings& In(World& world);

    /// The gradient sky; a colour it lacks reads as opaque white.
    Material skybox;
    bool fog = false;
    Rgba fogColor{0.5f, 0.5f, 0.5f, 1};
    /// Linear fog by distance from the camera: none before the start distance, all colour past the end.
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    Rgba skyTopColor() const { return skybox.GetColor(kSkyTopColor); }
    Rgba skyBottomColor() const { return skybox.GetColor(kSkyBottomColor); }
};

}  // namespace engine

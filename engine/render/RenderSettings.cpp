#include "engine/render/RenderSettings.h"

#include <memory>

namespace engine {

RenderSettings::RenderSettings() {
    skybox.name = "Sky";
    skybox.shader = "SkyGradient";
    // A clear daytime sky until the scene sets its own.
    skybox.SetColor(kSkyTopColor, {0.36f, 0.62f, 0.92f, 1});
    skybox.SetColor(kSkyBottomColor, {0.86f, 0.93f, 0.98f, 1});
}

RenderSettings& RenderSettings::In(World& world) {
    if (auto* settings = world.GetSystem<RenderSettings>()) return *settings;
    return world.AddSystem(std::make_unique<RenderSettings>());
}

}  // namespace engine

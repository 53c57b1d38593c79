#pragma once

namespace engine {

class ComponentRegistry;

/// Makes MeshRenderer, ParticleSystem, Animator and Camera, with their fields, available to templates.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

/// Makes MeshFilter, MeshRenderer, ParticleSystem, Animator and Camera, with their fields, available to templates.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine

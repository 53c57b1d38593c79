#include "engine/render/RenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Enum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                   {"Sphere", PrimitiveType::Sphere},
                                                   {"Cylinder", PrimitiveType::Cylinder},
                                                   {"Quad", PrimitiveType::Quad},
                                                   {"RoundedCube", PrimitiveType::RoundedCube}});
    registry.Register<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::SetPrimitive)
        .Field("sharedMesh", &MeshFilter::sharedMesh);
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("enabled", &MeshRenderer::SetEnabled)
        .Field("material", &MeshRenderer::SetSharedMaterial)
        .Field("tint", &MeshRenderer::tint);

    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("enabled", &ParticleSystem::SetEnabled)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("randomSeed", &ParticleSystem::randomSeed);

    registry.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                   {"Int", AnimatorParameterType::Int},
                                                                   {"Bool", AnimatorParameterType::Bool},
                                                                   {"Trigger", AnimatorParameterType::Trigger}});
    registry.Enum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                                   {"IfNot", AnimatorConditionMode::IfNot},
                                                                   {"Greater", AnimatorConditionMode::Greater},
                                                                   {"Less", AnimatorConditionMode::Less},
                                                                   {"Equals", AnimatorConditionMode::Equals},
                                                                   {"NotEqual", AnimatorConditionMode::NotEqual}});
    registry.Record<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::defaultValue);
    registry.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length);
    registry.Record<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("parameter", &AnimatorTransition::parameter)
        .Field("mode", &AnimatorTransition::mode)
        .Field("threshold", &AnimatorTransition::threshold);
    registry.Record<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
    registry.Record<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers);
    registry.Register<Animator>("Animator")
        .Field("enabled", &Animator::SetEnabled)
        .Field("controller", &Animator::SetController);

    registry.Register<ContactShadow>("ContactShadow")
        .Field("enabled", &ContactShadow::SetEnabled)
        .Field("size", &ContactShadow::size)
        .Field("roundness", &ContactShadow::roundness)
        .Field("opacity", &ContactShadow::opacity)
        .Field("ground", &ContactShadow::ground)
        .Field("height", &ContactShadow::height);
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace engine

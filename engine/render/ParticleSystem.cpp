/*
 * Runs a particle effect on the CPU. Play opens a cycle and fires its burst; from then on Simulate
 * ages, culls and moves the live particles before it emits new ones, so a newborn first moves in
 * the following step. Emission goes through Emit, which enforces the cap and draws directions from
 * the random source. Cycle time and the owed fraction carry over between steps.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace engine {

void ParticleSystem::Awake() {
    // Through uint32_t first, so that a negative seed is not sign-extended: -1 seeds 4294967295.
    rng.Seed(static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)));
    if (auto* system = world().GetSystem<AnimationSystem>()) system->Add(*this);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Play() {
    if (playing || !isActiveAndEnabled()) return;
    playing = true;
    emitting = true;
    cycleTime = 0;
    emissionOwed = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

void ParticleSystem::Clear() { live.clear(); }

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (Particle& p : live) p.age += seconds;
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : live) {
        // Velocity before position: from rest, a gravity of -10 over 0.1 s gives velocity -1 and
        // already moves the particle by -0.1.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    if (emitting) {
        const float start = cycleTime;
        cycleTime += seconds;
        // With duration 5, rate 10 and a step of 1 s from 4.5, only 5 particles are owed, not 10.
        if (!looping && cycleTime >= duration) {
            // Only the part of the step inside the cycle emits.
            emissionOwed += emissionRate * std::max(0.0f, duration - start);
            cycleTime = std::max(duration, 0.0f);
            emitting = false;
            Emit(static_cast<int>(emissionOwed));
        } else {
            emissionOwed += emissionRate * seconds;
            int bursts = 0;
            if (cycleTime >= duration && duration > 0) {
                // A long step can pass several cycles: time 12 with duration 5 owes 2 bursts and
                // leaves 2 s.
                bursts = static_cast<int>(cycleTime / duration);
                cycleTime -= static_cast<float>(bursts) * duration;
            }
            // At rate 10, steps of 0.25 s owe 2.5: 2 come out, 0.5 stays, and the next step emits
            // 3.
            const int steady = static_cast<int>(emissionOwed);
            emissionOwed -= static_cast<float>(steady);
            Emit(steady);
            // Far more bursts than room would only be cut off by the cap.
            Emit(std::min(bursts, maxParticles) * burstCount);
        }
    }
    if (playing && !emitting && live.empty()) playing = false;
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const Vec3 s = t.lossyScale();
    // Absolute values keep a mirrored object's particles at a positive size and speed: (-2, 2, 2)
    // gives 2.
    const float scale = (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
    const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
    live.reserve(live.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap: cos(theta) is uniform between cos(coneAngle) and 1.
        const float cosTheta = 1.0f - rng.Value() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = rng.Value() * 2.0f * std::numbers::pi_v<float>;
        const Vec3 dir = rotation * Vec3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        live.push_back({origin, dir * (startSpeed * scale), startColor, startSize * scale, 0, startLifetime});
    }
}

}  // namespace engine

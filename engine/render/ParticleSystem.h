#pragma once
// A particle effect: while it plays, it emits billboard particles from its object's world position into a
// cone around the object's up axis, `burstCount` at the start of each cycle of `duration` seconds and
// `emissionRate` per second through it. Particles live in world space: once out, they move under
// `gravity` alone and die after their lifetime. The world's AnimationSystem moves them on by the
// frame's scaled time; the draws of the system's own random source make a run the same every time.
// Deactivating the object (or disabling the component) stops the effect and clears its particles;
// activating it again plays it when `playOnAwake` is set.
#include <span>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

struct Particle {
    Vec3 position;  ///< world space
    Vec3 velocity;  ///< world units per second
    Rgba color;
    float size = 1;      ///< world units across
    float age = 0;       ///< seconds since it was emitted
    float lifetime = 1;  ///< seconds it lives in all
};

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;   ///< Play whenever the component becomes active and enabled
    float duration = 5;        ///< seconds of one emission cycle
    bool looping = true;       ///< cycles follow each other until Stop
    float emissionRate = 10;   ///< particles per second while emitting
    int burstCount = 0;        ///< particles at the start of each cycle
    int maxParticles = 1000;   ///< emission pauses while this many are alive
    Rgba startColor{1, 1, 1, 1};
    float startSize = 1;       ///< times the mean of the emitter's world scale axes
    float startSpeed = 5;      ///< times the same scale, so a scaled-down effect stays in proportion
    float startLifetime = 5;
    float coneAngle = 25;      ///< half-angle in degrees around the object's up axis; 180 emits all round
    Vec3 gravity;              ///< acceleration of every particle, world units per second squared
    int randomSeed = 1;        ///< seeds the effect's own random source when the component wakes

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts a cycle from its beginning, unless the effect already plays. Does nothing on an inactive
    /// object or a disabled component.
    void Play();
    /// Ends emission; the particles out already live on until they die.
    void Stop();
    /// Removes every particle at once.
    void Clear();
    /// From Play until Stop; a non-looping effect also stops by itself once its cycle has passed and its
    /// last particle has died.
    bool isPlaying() const { return playing; }
    /// True while new particles may come out.
    bool isEmitting() const { return emitting; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    std::span<const Particle> particles() const { return live; }
    int particleCount() const { return static_cast<int>(live.size()); }

    /// Ages and moves the particles by `seconds`, then emits what the cycle asks for.
    void Simulate(float seconds);

private:
    void Emit(int count);

    std::vector<Particle> live;
    Random rng;
    float cycleTime = 0;
    float emissionOwed = 0;  // fraction of a particle carried to the next step, so the rate is exact
    bool playing = false;
    bool emitting = false;
};

}  // namespace engine

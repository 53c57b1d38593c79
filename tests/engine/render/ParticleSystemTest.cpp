/*
 * Runs particle systems step by step and compares counts, ages, positions and playing state with
 * values worked by hand. Make configures a system before it wakes; after that a test calls Play
 * and Simulate itself, or lets a world with an AnimationSystem move the particles frame by frame.
 * Play emits the first burst at once, before any time passes, and each step ages and moves what is
 * alive and emits what is due. Emitting and playing are separate: a one-shot stops emitting at the
 * end of its duration but plays on until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include "engine/render/AnimationSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Steps of 1/8 s keep every sum below exact in binary, so counts and positions are worked by hand.
constexpr float kStep = 0.125f;

class ParticleSystemTest : public ::testing::Test {
protected:
    /// A system configured before it wakes, as a template would; quiet unless the test says otherwise.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure, test::TestWorld& in) {
        GameObject& g = in.scene().CreateObject("VFX");
        // Waking is held back until this scope ends on return, so a system with playOnAwake set is
        // already playing when the caller gets it. Without the scope it would wake inside
        // AddComponent, before configure has run.
        Scene::ConstructionScope scope(in.scene());
        auto& ps = g.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0;
        // Runs after the quiet defaults so that a test can override them.
        configure(ps);
        return ps;
    }
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) { return Make(configure, world); }
    // Steps one system directly; no world frame runs, so nothing else moves it.
    static void Steps(ParticleSystem& ps, int count) {
        for (int i = 0; i < count; ++i) ps.Simulate(kStep);
    }

    test::TestWorld world;
    // Initialised after world, which it is added to. Only the tests that run frames depend on it.
    AnimationSystem& animation = world.AddSystem(std::make_unique<AnimationSystem>());
};

TEST_F(ParticleSystemTest, ParticlesRiseAndFallUnderGravity) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.burstCount = 1;
        // With no cone the particle leaves exactly along the up axis, so the velocity can be
        // compared without a tolerance.
        p.coneAngle = 0;
        p.startSpeed = 4;
        p.startSize = 0.5f;
        p.startColor = {1, 0, 0, 1};
        p.gravity = {0, -10, 0};
    });
    ps.transform().SetPosition({1, 2, 3});
    ps.Play();
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(p.velocity, (Vec3{0, 4, 0}));
    EXPECT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.color, (Rgba{1, 0, 0, 1}));
    // Velocity first, then position: 4 - 2.5 = 1.5 moves 0.375; then -1 moves -0.25.
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particles()[0].position, (Vec3{1, 2.375f, 3}));
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particles()[0].position, (Vec3{1, 2.125f, 3}));
    EXPECT_EQ(ps.particles()[0].age, 0.5f);
}

TEST_F(ParticleSystemTest, EmitsAlongTheObjectsUpAxisScaledWithTheObject) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.burstCount = 1;
        p.coneAngle = 0;
        p.startSpeed = 4;
    });
    // A quarter turn about z takes up (0, 1, 0) to (-1, 0, 0), and the scale halves the speed of
    // 4, hence -2 in x.
    ps.transform().SetRotation(Quat::AngleAxis(90, {0, 0, 1}));
    ps.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    ps.Play();
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.x, -2, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-5f);
    EXPECT_EQ(p.size, 0.5f);
}

TEST_F(ParticleSystemTest, AWideConeStaysInsideItsAngle) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.burstCount = 200;
        p.coneAngle = 30;
        p.startSpeed = 1;
    });
    ps.Play();
    // At speed 1 the y velocity is the cosine of the angle from the axis, so the smallest y
    // belongs to the widest particle. The bound is cos 30 = 0.866; falling below 0.9 takes an
    // angle of about 26 degrees.
    float lowest = 1;
    for (const Particle& p : ps.particles()) lowest = std::min(lowest, p.velocity.y);
    EXPECT_GE(lowest, std::cos(30 * kDegToRad) - 1e-5f);
    EXPECT_LT(lowest, 0.9f);  // and uses most of it
}

TEST_F(ParticleSystemTest, StopLetsTheLiveParticlesDieOut) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        // 8 per second times 1/8 s is exactly one particle per step.
        p.emissionRate = 8;
        p.startLifetime = 1;
    });
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Steps(ps, 8);
    // One per step; the first, made at the end of step 1, is 0.875 s old.
    EXPECT_EQ(ps.particleCount(), 8);
    ps.Stop();
    // Stop ends playing at once, even though particles are still alive.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particleCount(), 8);
    ps.Simulate(0.5f);  // the four aged 0.5 s or more reach their lifetime
    EXPECT_EQ(ps.particleCount(), 4);
    // The youngest goes from 0.5 s to exactly 1 s, so reaching the lifetime is enough to die.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearRemovesEverythingAtOnce) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.burstCount = 5; });
    ps.Play();
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    // Clear removes the particles but does not stop the system.
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ALoopBurstsAtTheStartOfEveryCycle) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.burstCount = 3;
    });
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 3);
    Steps(ps, 3);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_EQ(ps.time(), 0.375f);
    // The fourth step brings the time to 0.5, the full duration: it wraps to 0 and the next burst
    // comes in the same step.
    Steps(ps, 1);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_EQ(ps.time(), 0.0f);
    ps.Simulate(1.0f);  // two more cycles in one long step
    // The long step crosses two cycle ends, and each one bursts: 6 + 2 * 3. Nothing may die in
    // these 1.5 s for the count to hold.
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleSystemTest, AOneShotStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.emissionRate = 8;
        p.startLifetime = 0.25f;
    });
    ps.Play();
    Steps(ps, 4);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // Four were made, aged 0.375, 0.25, 0.125 and 0 s by now; the first two have reached the 0.25
    // s lifetime.
    EXPECT_EQ(ps.particleCount(), 2);
    Steps(ps, 2);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    // Playing again starts a new cycle.
    ps.Play();
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(ps.time(), 0.0f);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingGoesOn) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.burstCount = 2; });
    ps.Play();
    Steps(ps, 2);
    ps.Play();
    // A second Play neither rewinds the time nor bursts again.
    EXPECT_EQ(ps.time(), 0.25f);
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleSystemTest, CapsTheLiveCount) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.burstCount = 10;
        p.maxParticles = 4;
        p.emissionRate = 80;
    });
    ps.Play();
    // The burst of 10 is cut to the cap. The 30 particles due over the next three steps find no
    // room either.
    EXPECT_EQ(ps.particleCount(), 4);
    Steps(ps, 3);
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(ParticleSystemTest, PlayOnAnInactiveObjectOrDisabledComponentDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> switchOff;
    };
    // Three ways to be switched off. In the second the object's own flag stays on and only its
    // parent is inactive, so checking that flag alone would not be enough.
    const Case cases[] = {
        {"inactive object", [](ParticleSystem& p) { p.gameObject().SetActive(false); }},
        {"inactive parent",
         [this](ParticleSystem& p) {
             GameObject& parent = world.scene().CreateObject("Parent");
             parent.SetActive(false);
             p.transform().SetParent(&parent.transform());
         }},
        {"disabled component", [](ParticleSystem& p) { p.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object per case, as each one stays switched off.
        ParticleSystem& ps = Make([](ParticleSystem& p) { p.burstCount = 3; });
        c.switchOff(ps);
        ps.Play();
        EXPECT_FALSE(ps.isPlaying());
        EXPECT_EQ(ps.particleCount(), 0);
    }
}

TEST_F(ParticleSystemTest, DeactivatingStopsAndClearsAndActivatingPlaysOnAwake) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = true;
        p.burstCount = 3;
    });
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 3);
    ps.gameObject().SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    // Activating starts afresh with one burst: 3 particles, not those from before plus 3 more.
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleSystemTest, AFirstActivationAfterAnInactiveStartPlaysOnce) {
    // As the win confetti: created inactive, later activated and played.
    GameObject& g = world.scene().CreateObject("Confetti");
    // Inactive before the component is added, so the values below are in place by the time it
    // wakes, without a construction scope.
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.burstCount = 4;
    ps.emissionRate = 0;
    g.SetActive(true);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    // Activation and the Play after it must give a single burst between them: 4, not 8.
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(ParticleSystemTest, TheWorldMovesThemByScaledTime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = true;
        p.burstCount = 1;
        p.coneAngle = 0;
        p.startSpeed = 3;
    });
    world.Run(1.0);
    ASSERT_EQ(ps.particleCount(), 1);
    // Speed 3 for 1 s. The tolerance covers the rounding of many small frame steps.
    EXPECT_NEAR(ps.particles()[0].position.y, 3.0f, 1e-4f);
    // At scale 0 frames still run but no time passes for the particles, so the height stays at 3.
    world.time().SetTimeScale(0);
    world.Run(1.0);
    EXPECT_NEAR(ps.particles()[0].position.y, 3.0f, 1e-4f);
    // Time has to flow again before the object is destroyed, or the frames that follow would step
    // nothing.
    world.time().SetTimeScale(1);
    world.scene().Destroy(ps.gameObject());
    world.RunFrames(2);  // the system lets go of the destroyed effect rather than reach it
}

// Same seed and steps: the same particles, bit for bit; and the world's own random numbers are untouched.
TEST_F(ParticleSystemTest, RunsAreDeterministic) {
    auto run = [this](int seed) {
        // Every run has a world of its own, so neither an earlier run nor the fixture's world can
        // influence it.
        test::TestWorld other;
        other.AddSystem(std::make_unique<AnimationSystem>());
        ParticleSystem& ps = Make(
            [seed](ParticleSystem& p) {
                p.playOnAwake = true;
                p.emissionRate = 30;
                p.burstCount = 10;
                p.coneAngle = 60;
                p.gravity = {0, -9.81f, 0};
                p.startLifetime = 2;
                p.randomSeed = seed;
            },
            other);
        other.RunFrames(90);
        std::vector<Vec3> positions;
        for (const Particle& p : ps.particles()) positions.push_back(p.position);
        // A fresh World supplies the number expected first. The two agree only if the effect drew
        // nothing from the world's generator during its 90 frames.
        EXPECT_EQ(other.random().NextU32(), World().random().NextU32());
        return positions;
    };
    const std::vector<Vec3> first = run(7);
    // 10 + 30 * 1.5 = 55. The 2 s lifetime outlasts the 1.5 s run, so none has died.
    EXPECT_EQ(first.size(), 55u);  // the burst and 1.5 s at 30 per second
    EXPECT_EQ(run(7), first);
    // Another seed must change at least one position, which shows that the seed is used at all.
    EXPECT_NE(run(8), first);
}

}  // namespace
}  // namespace engine

#pragma once
// A TestWorld with physics, a counter of fixed steps, and builders for the board's usual pieces.
#include <functional>
#include <string>
#include <vector>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

/// Counts fixed steps: FixedUpdate runs before the physics step, so an event sees its own step's number.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    std::function<void()> onFixedUpdate;
    void FixedUpdate() override {
        ++steps;
        if (onFixedUpdate) onFixedUpdate();
    }
};

/// Logs "self<-other@step" for contacts and "self<=other@step" for triggers.
class ContactProbe : public Behaviour {
public:
    ContactProbe(std::vector<std::string>& log, const StepCounter& counter) : events(&log), clock(&counter) {}
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onTrigger;
    std::vector<Collision> collisions;

    void OnCollisionEnter(const Collision& c) override {
        events->push_back(fmt::format("{}<-{}@{}", gameObject().name(), c.gameObject->name(), clock->steps));
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(Collider& other) override {
        events->push_back(fmt::format("{}<={}@{}", gameObject().name(), other.gameObject().name(), clock->steps));
        if (onTrigger) onTrigger(other);
    }

private:
    std::vector<std::string>* events;
    const StepCounter* clock;
};

class PhysicsTest : public ::testing::Test {
protected:
    TestWorld world;
    PhysicsWorld& physics = world.AddSystem(std::make_unique<PhysicsWorld>());
    StepCounter& counter = world.scene().CreateObject("clock").AddComponent<StepCounter>();

    /// Runs frames until `count` more fixed steps have run (a 1/60 s frame holds at most one).
    void Steps(int count) {
        const int target = counter.steps + count;
        while (counter.steps < target) world.RunFrames(1);
    }

    GameObject& Box(std::string name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false) {
        GameObject& g = world.scene().CreateObject(std::move(name));
        g.transform().SetPosition(position);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return g;
    }

    GameObject& Ball(std::string name, Vec3 position, Vec3 velocity = {}, bool gravity = true) {
        GameObject& g = world.scene().CreateObject(std::move(name));
        g.transform().SetPosition(position);
        g.AddComponent<SphereCollider>().radius = 0.5f;
        auto& body = g.AddComponent<Rigidbody>();
        body.useGravity = gravity;
        body.SetVelocity(velocity);
        return g;
    }

    ContactProbe& Probe(GameObject& g) { return g.AddComponent<ContactProbe>(world.events, counter); }
};

}  // namespace engine::test

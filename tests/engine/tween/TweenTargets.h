#pragma once
// Small targets of the shapes the generic tweens expect, and a world that plays tweens in fixed steps.
#include <map>
#include <string>
#include <string_view>
#include <gtest/gtest.h>
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/ExpectNear.h"

namespace tweentest {

struct Graphic : engine::Component {
    engine::Rgba colour{0.2f, 0.4f, 0.6f, 1};
    engine::Rgba color() const { return colour; }
    void SetColor(engine::Rgba c) { colour = c; }
};

struct Label : engine::Component {
    std::string text;
    int writes = 0;
    void SetText(std::string t) {
        text = std::move(t);
        ++writes;
    }
};

struct Material {
    std::map<std::string, float, std::less<>> floats;
    float GetFloat(std::string_view name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
};

class TweenWorld : public testing::Test {
protected:
    engine::World world;
    engine::TweenSystem& tweens = engine::TweenSystem::In(world);

    engine::GameObject& Make(std::string name) { return world.scene().CreateObject(std::move(name)); }
    /// Steps as the frame loop would, without the rest of the frame.
    void Run(double seconds, float step = 0.125f) {
        int steps = static_cast<int>(seconds / step + 0.5);
        for (int i = 0; i < steps; ++i) tweens.Advance(step);
    }
};

using engine::test::ExpectNear;

/// Same rotation, whatever Euler angles were used to reach it.
inline void ExpectSameRotation(engine::Quat a, engine::Quat b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
}

}  // namespace tweentest

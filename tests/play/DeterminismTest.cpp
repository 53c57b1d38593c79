// A headless run is a pure function of its seed and its input: the same scripted level, played twice,
// leaves every object in the same place and the same trace behind.
#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using play::PlayHarness;

void Mix(uint64_t& hash, uint64_t value) { hash = (hash ^ value) * 1099511628211ull; }

void HashTree(const engine::Transform& t, uint64_t& hash) {
    Mix(hash, std::hash<std::string>{}(t.gameObject().name()));
    const engine::Vec3 p = t.position();
    for (float v : {p.x, p.y, p.z}) Mix(hash, std::bit_cast<uint32_t>(v));
    for (const engine::Transform* child : t.GetChildren()) HashTree(*child, hash);
}

/// Plays the busiest board with a fixed seed for eight seconds and hashes what it leaves.
uint64_t PlayOnce() {
    PlayHarness game({.seed = 7, .level = 5});
    EXPECT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    game.Swipe({6, 6}, Direction::Up);
    game.Swipe({2, 3}, Direction::Right);  // strikes the ball on (4, 3), which runs on
    game.Swipe({6, 1}, Direction::Left);
    game.RunSeconds(8);
    uint64_t hash = 14695981039346656037ull;
    for (const engine::GameObject* root : game.world().scene().Roots()) HashTree(root->transform(), hash);
    for (const std::string kind : {"sound", "object.created", "object.destroyed", "store", "analytics"})
        for (const auto& e : game.Traced(kind)) {
            Mix(hash, std::hash<std::string>{}(e.kind + e.data.dump()));
            Mix(hash, std::bit_cast<uint64_t>(e.time));
        }
    return hash;
}

TEST(DeterminismTest, TheSameSeedAndSwipesGiveTheSameRun) {
    const uint64_t first = PlayOnce();
    EXPECT_EQ(PlayOnce(), first);
}

}  // namespace

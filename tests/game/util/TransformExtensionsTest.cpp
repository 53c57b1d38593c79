/*
 * Checks that FindObjectsWithTag searches all levels below a transform and returns the matches
 * with parents before their children and siblings in order of creation. One small tree covers the
 * cases, each object standing for one rule.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/util/TransformExtensions.h"

using engine::GameObject;

namespace {

// Turns the result into names, so that a failed comparison prints readable text instead of
// pointers.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* g : objects) names.push_back(g->name());
    return names;
}

}  // namespace

TEST(TransformExtensions, FindObjectsWithTagDepthFirstParentsFirst) {
    engine::World world;
    engine::Scene& scene = world.scene();
    auto make = [&](std::string name, std::string tag, GameObject* parent) -> GameObject& {
        GameObject& g = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
        g.SetTag(std::move(tag));
        return g;
    };
    GameObject& root = make("root", "Coin", nullptr);  // the parent itself is never listed
    GameObject& a = make("A", "Coin", &root);
    make("B", "Coin", &a);
    // Does not match itself, yet the search must go on into its children to find "deep".
    GameObject& plain = make("plain", "Untagged", &root);
    make("deep", "Coin", &plain);
    make("lower", "coin", &plain);  // exact comparison
    GameObject& c = make("C", "Coin", &root);
    c.SetActive(false);             // inactive objects are found too
    EXPECT_EQ(Names(game::TransformExtensions::FindObjectsWithTag(root.transform(), "Coin")),
              (std::vector<std::string>{"A", "B", "deep", "C"}));
    // A tag that no object carries gives an empty list, not an error.
    EXPECT_TRUE(game::TransformExtensions::FindObjectsWithTag(root.transform(), "Trap").empty());
}

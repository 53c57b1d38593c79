// The prop templates carry what the contact rules look for, so a level can nest them as they are.
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameHost.h"
#include "game/pieces/BlockTrigger.h"
#include "game/pieces/CoinAnimationController.h"
#include "game/pieces/Cup.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;

class PropTemplatesTest : public ::testing::Test {
protected:
    PropTemplatesTest() : host(Config()) { host.world().log().SetEcho(false); }
    game::GameConfig Config() const {
        game::GameConfig config;
        config.dataDir = data.path();
        config.contentDir = game::GameHost::DefaultContentDir();
        return config;
    }
    GameObject& Make(const std::string& path) {
        auto source = host.resources().Load<engine::Template>(path);
        if (!source) throw std::runtime_error("no template " + path);
        return engine::Instantiate(host.world(), *source);
    }
    static GameObject& Child(const GameObject& parent, const char* name) {
        engine::Transform* found = parent.transform().Find(name);
        if (!found) throw std::runtime_error(std::string("no child ") + name);
        return found->gameObject();
    }
    static bool AllTriggers(const GameObject& object) {
        auto colliders = object.GetComponents<engine::BoxCollider>();
        if (colliders.empty()) return false;
        for (auto* c : colliders)
            if (!c->isTrigger) return false;
        return true;
    }

    testing_support::TempDir data;
    game::GameHost host;
};

TEST_F(PropTemplatesTest, GlassHasEveryPartTheFillNeeds) {
    GameObject& glass = Make("Prefabs/Props/Glass");
    const auto* cup = glass.GetComponent<game::Cup>();
    ASSERT_NE(cup, nullptr);
    ASSERT_TRUE(cup->mat1 && cup->mat2);
    EXPECT_NE(cup->mat1, cup->mat2);
    const auto* look = glass.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->sharedMaterial()->HasFloat("_OutlineWidth"));
    EXPECT_TRUE(glass.GetComponent<engine::Animator>()->controller().layers.at(0).states.at(0).name == "BeerCupAnim");

    GameObject& body = Child(glass, "Body");
    EXPECT_EQ(body.tag(), "BallCup");
    EXPECT_EQ(body.GetComponents<engine::BoxCollider>().size(), 5u) << "floor, two sides, front and back";
    EXPECT_FALSE(AllTriggers(body));
    EXPECT_FLOAT_EQ(body.transform().lossyScale().x, 1.0f);

    GameObject& volume = Child(glass, "LiquidTrigger");
    EXPECT_EQ(volume.tag(), "liqtrig");
    EXPECT_EQ(volume.transform().parent(), &glass.transform()) << "the fill finds the glass as the volume's parent";
    EXPECT_TRUE(AllTriggers(volume));
    EXPECT_NE(Child(glass, "Liquid").GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(Child(glass, "ConfVFX").GetComponent<engine::ParticleSystem>(), nullptr);
}

TEST_F(PropTemplatesTest, GlassRimSitsBelowTheBoardAndTheBallSettlesInside) {
    // Placed beyond the far edge as the level templates do, 0.6 out from the rim of the board.
    GameObject& glass = Make("Prefabs/Props/Glass");
    glass.transform().SetPosition({3, 0, 7.1f});
    for (auto* wall : Child(glass, "Body").GetComponents<engine::BoxCollider>()) {
        const engine::Vec3 c = wall->center, half = wall->size * 0.5f;
        const engine::Vec3 lowest = glass.transform().TransformPoint(c - half);
        EXPECT_GE(lowest.z + 1e-4f, 6.5f) << "nothing reaches back over the board";
        // All but the tall back wall, which only stops a ball that flies over.
        if (c.z < 0.5f) {
            EXPECT_LE(c.y + half.y, 0.4f + 1e-4f) << "the rim is below the board's top";
        }
    }
    // The ball ends at y = -0.25 with its bottom above the glass's floor.
    auto* floor = Child(glass, "Body").GetComponents<engine::BoxCollider>().front();
    EXPECT_LE(floor->center.y + floor->size.y * 0.5f, -0.25f - 0.5f);
}

TEST_F(PropTemplatesTest, CellPropsCarryTheirTagsAndNames) {
    GameObject& wall = Make("Prefabs/Props/Wall");
    EXPECT_NE(wall.name().find("PathBlock"), std::string::npos);
    EXPECT_FALSE(AllTriggers(wall));
    GameObject& trap = Make("Prefabs/Props/Trap");
    EXPECT_EQ(trap.tag(), "Trap");
    EXPECT_FALSE(AllTriggers(trap));
    GameObject& finish = Make("Prefabs/Props/FinishLine");
    EXPECT_EQ(finish.tag(), "FinishLine");
    EXPECT_TRUE(AllTriggers(finish));
    GameObject& coin = Make("Prefabs/Props/Coin");
    EXPECT_EQ(coin.tag(), "Coin");
    EXPECT_TRUE(AllTriggers(coin));
    EXPECT_NE(coin.GetComponent<game::CoinAnimationController>(), nullptr);
    EXPECT_EQ(coin.GetComponent<engine::Animator>()->controller().layers.at(0).states.at(0).name, "CoinAnimation");
}

TEST_F(PropTemplatesTest, TriggerTileIsLinkedToItsGate) {
    GameObject& root = Make("Prefabs/Props/TriggerTile");
    GameObject& tile = Child(root, "Tile");
    EXPECT_EQ(tile.tag(), "BlockTrigger");
    EXPECT_TRUE(AllTriggers(tile));
    const auto* trigger = tile.GetComponent<game::BlockTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggerThis.Get(), &Child(root, "PathBlockGate"));
    EXPECT_FALSE(AllTriggers(*trigger->triggerThis.Get()));
}

}  // namespace

// The prop templates carry what the contact rules look for, so a level can nest them as they are.
#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameHost.h"
#include "game/pieces/BlockTrigger.h"
#include "game/pieces/CoinAnimationController.h"
#include "game/pieces/Cup.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;

// Starts a full game host on the source content, with a temporary data folder, so that the tests
// build the props from the same templates as the game. What Make() creates stays in the host's
// world until the test ends.
class PropTemplatesTest : public ::testing::Test {
protected:
    PropTemplatesTest() : host(Config()) { host.world().log().SetEcho(false); }
    game::GameConfig Config() const {
        game::GameConfig config;
        config.dataDir = data.path();
        config.contentDir = testing_support::SourceContentDir();
        return config;
    }
    // Throws when the template is missing, because the fatal gtest checks cannot be used in a
    // function that returns a value. The exception fails the test and names the path.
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
    // An object without colliders gives false, so a true result also proves that there is at least
    // one collider to touch.
    static bool AllTriggers(const GameObject& object) {
        auto colliders = object.GetComponents<engine::BoxCollider>();
        if (colliders.empty()) return false;
        for (auto* c : colliders)
            if (!c->isTrigger) return false;
        return true;
    }

    // Config() reads this folder's path while the host is being constructed, so it must be
    // declared before the host.
    testing_support::TempDir data;
    game::GameHost host;
};

TEST_F(PropTemplatesTest, GlassHasEveryPartTheFillNeeds) {
    GameObject& glass = Make("Prefabs/Props/Glass");
    const auto* cup = glass.GetComponent<game::Cup>();
    ASSERT_NE(cup, nullptr);
    // Checked first, because two empty materials would make the comparison below meaningless.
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
    // On the cell beyond the far edge, as the level templates place it; the board ends at z = 6.5.
    GameObject& glass = Make("Prefabs/Props/Glass");
    glass.transform().SetPosition({3, 0, 7});
    // These hold the z of the inner faces: the far side of the front wall and the near side of the
    // back wall. If no back wall is found, backInside stays 0 and the width check below fails.
    float frontInside = 0, backInside = 0;
    for (auto* wall : Child(glass, "Body").GetComponents<engine::BoxCollider>()) {
        const engine::Vec3 c = wall->center, half = wall->size * 0.5f;
        // The corners are taken to world space through the glass's transform. With the glass at z
        // = 7, unscaled and unturned, a local z of -0.5 lands on 6.5, the edge of the board.
        const engine::Vec3 lowest = glass.transform().TransformPoint(c - half);
        const engine::Vec3 highest = glass.transform().TransformPoint(c + half);
        // A ball rolling on the board (bottom at 0.5) never touches what reaches under its edge.
        if (lowest.z < 6.5f) {
            // A top at 0.4 leaves a gap of 0.1 under a ball whose bottom is at 0.5. The extra 1e-4
            // only absorbs float rounding.
            EXPECT_LE(highest.y, 0.4f + 1e-4f) << "only low parts tuck under the board";
        }
        // All but the tall back wall, which only stops a ball that flies over.
        if (c.z < 0.5f) {
            EXPECT_LE(highest.y, 0.4f + 1e-4f) << "the rim is below the board's top";
        } else {
            EXPECT_GE(lowest.z, 6.5f) << "the tall back wall stands beyond the edge";
        }
        // A wall is recognised by its centre: below -0.5 it is the front one, above 0.5 the back
        // one. The floor and the sides lie between and set neither value.
        if (c.z < -0.5f) frontInside = highest.z;
        if (c.z > 0.5f) backInside = lowest.z;
    }
    EXPECT_LE(frontInside, 6.5f) << "a ball that drops off the edge falls inside, not onto the rim";
    EXPECT_GT(backInside - frontInside, 1.0f) << "room for a ball of radius 0.5";
    // The ball ends at y = -0.25 with its bottom above the glass's floor.
    auto* floor = Child(glass, "Body").GetComponents<engine::BoxCollider>().front();
    // The floor must be the first collider on the body, as front() picks it by position. With its
    // centre at -0.25 and a radius of 0.5 the ball's bottom is at -0.75, so the floor's top may be
    // no higher. The glass stands at y = 0, which lets the local height be compared with a world
    // height.
    EXPECT_LE(floor->center.y + floor->size.y * 0.5f, -0.25f - 0.5f);
}

TEST_F(PropTemplatesTest, CellPropsCarryTheirTagsAndNames) {
    GameObject& wall = Make("Prefabs/Props/Wall");
    // The wall is known by a part of its name and the other props here by their tag, so renaming
    // the wall template matters as much as changing a tag. The wall and the trap are solid, while
    // the finish line and the coin let the ball pass through.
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

// Particles are sized in world units times the emitter's world scale, so an effect under a scaled-up
// parent (the grown bottle) must be written small to come out small.
struct EffectCase {
    const char* path;
    const char* child;       // the object that holds the effect; empty for the root
    engine::Vec3 rootScale;  // the root's scale while the effect plays
    const char* liquid;      // the material whose colour a pour takes; empty for other effects
};
constexpr EffectCase kEffects[] = {
    {"Prefabs/Bottle", "VFX", {8.5f, 13.75f, 8.5f}, "Materials/Liquid1"},
    {"Prefabs/Bottle2", "VFX", {8.5f, 13.75f, 8.5f}, "Materials/Liquid2"},
    {"Prefabs/Props/Glass", "ConfVFX", {1, 1, 1}, ""},
    {"Prefabs/HitVfx", "", {1, 1, 1}, ""},
    {"Prefabs/Player/Player", "CollectVFX", {1, 1, 1}, ""},
};

TEST_F(PropTemplatesTest, EffectsComeOutSmallAndDieSoon) {
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(c.path);
        GameObject& root = Make(c.path);
        // The scale is set before Play() so that the particles are born at the size they have in
        // the game. Under a scale of 8.5 a written size of 0.05 comes out as 0.425 and passes,
        // while 0.1 comes out as 0.85 and fails.
        root.transform().SetLocalScale(c.rootScale);
        GameObject& holder = *c.child ? Child(root, c.child) : root;
        auto* effect = holder.GetComponent<engine::ParticleSystem>();
        ASSERT_NE(effect, nullptr);
        effect->Play();
        effect->Simulate(0.05f);
        // Fatal, because the size checks would pass unnoticed with no particles and front() below
        // needs at least one.
        ASSERT_GT(effect->particleCount(), 0);
        for (const engine::Particle& p : effect->particles()) {
            EXPECT_GT(p.size, 0.05f);
            EXPECT_LT(p.size, 0.5f) << "world units across";
            EXPECT_LT(p.velocity.Length(), 8.0f);
        }
        // A pour must show the colour of its liquid's material, so changing the material without
        // the effect fails here. Only red, green and blue are compared, not alpha.
        if (*c.liquid) {
            const engine::Rgba liquid = host.resources().Load<engine::Material>(c.liquid)->color();
            const engine::Rgba drop = effect->particles().front().color;
            EXPECT_FLOAT_EQ(drop.r, liquid.r);
            EXPECT_FLOAT_EQ(drop.g, liquid.g);
            EXPECT_FLOAT_EQ(drop.b, liquid.b);
        }
        // Stop() ends the emission and the particles already out live on, so 60 steps of 0.05 s
        // give them 3 s to run out.
        effect->Stop();
        for (int step = 0; step < 60; ++step) effect->Simulate(0.05f);
        EXPECT_EQ(effect->particleCount(), 0) << "gone within 3 s of its stop";
    }
}

TEST_F(PropTemplatesTest, WinConfettiIsColourfulAndFallsOverTheBoard) {
    host.LoadScene();
    GameObject* confetti = nullptr;
    // The scene may hold the confetti as a root of its own or beneath another root, so both places
    // are tried.
    for (GameObject* root : host.world().scene().Roots()) {
        if (root->name() == "ConfettiWin") confetti = root;
        else if (engine::Transform* t = root->transform().Find("ConfettiWin")) confetti = &t->gameObject();
    }
    ASSERT_NE(confetti, nullptr);
    confetti->SetActive(true);
    confetti->GetComponent<engine::ParticleSystem>()->Play();
    const auto systems = confetti->GetComponentsInChildren<engine::ParticleSystem>();
    // Equal colours collapse into one entry, so the size of the set is the number of different
    // colours seen across the systems.
    std::set<std::array<float, 3>> colours;
    for (auto* s : systems) {
        EXPECT_TRUE(s->isPlaying()) << "activating the object plays every colour";
        s->Simulate(0.05f);
        for (const engine::Particle& p : s->particles()) {
            EXPECT_LT(p.size, 0.5f);
            colours.insert({p.color.r, p.color.g, p.color.b});
        }
    }
    EXPECT_GE(colours.size(), 3u);
    // 3 s on, the last of the stream has turned and everything drifts down around the board's middle.
    engine::Vec3 sum;
    int count = 0;
    for (auto* s : systems) {
        for (int step = 0; step < 60; ++step) s->Simulate(0.05f);
        for (const engine::Particle& p : s->particles()) {
            EXPECT_LT(p.velocity.y, 0.0f);
            sum += p.position;
            ++count;
        }
    }
    // Guards the division below, and shows that the stream is still alive after 3 s, as the
    // systems were not stopped.
    ASSERT_GT(count, 0);
    const engine::Vec3 mean = sum * (1.0f / static_cast<float>(count));
    // The mean position has to lie between 1.5 and 4.5 on both x and z. Height is left out, since
    // the falling is already checked by the velocities.
    EXPECT_NEAR(mean.x, 3.0f, 1.5f);
    EXPECT_NEAR(mean.z, 3.0f, 1.5f);
}

TEST_F(PropTemplatesTest, TriggerTileIsLinkedToItsGate) {
    GameObject& root = Make("Prefabs/Props/TriggerTile");
    GameObject& tile = Child(root, "Tile");
    EXPECT_EQ(tile.tag(), "BlockTrigger");
    EXPECT_TRUE(AllTriggers(tile));
    const auto* trigger = tile.GetComponent<game::BlockTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Compares addresses, so the link must lead to the gate made along with this tile, not to the
    // template's own gate or to that of another copy.
    EXPECT_EQ(trigger->triggerThis.Get(), &Child(root, "PathBlockGate"));
    // The tile is a trigger the ball rolls over, but the gate it is linked to has to be solid to
    // block the way.
    EXPECT_FALSE(AllTriggers(*trigger->triggerThis.Get()));
}

// The world heights and colours of what an object and its children draw.
struct Drawn {
    float top = -1e9f;
    std::set<std::array<float, 3>> colours;
    std::set<std::string> meshes;
};

Drawn DrawnBy(const GameObject& object) {
    Drawn d;
    for (const auto* r : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mat4 toWorld = r->transform().localToWorld();
        for (engine::Vec3 v : r->mesh()->vertices) d.top = std::max(d.top, toWorld.MultiplyPoint(v).y);
        const engine::Rgba c = r->renderMaterial()->color();
        d.colours.insert({c.r, c.g, c.b});
        d.meshes.insert(r->mesh()->name);
    }
    return d;
}

TEST_F(PropTemplatesTest, WallsAndGatesStayLowAndATileSharesItsColourAndGlyphWithItsGate) {
    // As a level places them: the prop's root one unit up on its cell, so the board's top is at 0.5 and
    // a resting ball spans 0.5 to 1.5.
    GameObject& wall = Make("Prefabs/Props/Wall");
    wall.transform().SetPosition({2, 1, 2});
    GameObject& trigger = Make("Prefabs/Props/TriggerTile");
    trigger.transform().SetPosition({4, 1, 2});
    GameObject& gate = Child(trigger, "PathBlockGate");
    GameObject& tile = Child(trigger, "Tile");
    const Drawn w = DrawnBy(wall), g = DrawnBy(gate), t = DrawnBy(tile);
    EXPECT_LE(w.top, 1.0f + 1e-4f) << "a wall rises at most half a ball above the board";
    EXPECT_LE(g.top, 1.05f) << "and so does a gate";
    EXPECT_NE(w.meshes, g.meshes) << "a gate is not shaped like a wall";
    EXPECT_EQ(w.colours.size(), 1u);
    EXPECT_EQ(w.colours.count(*g.colours.begin()) + w.colours.count(*g.colours.rbegin()), 0u) << "nor coloured like one";
    EXPECT_EQ(t.colours, g.colours) << "the tile and its gate share their accent and glyph colours";
    EXPECT_NE(Child(tile, "Glyph").GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(Child(gate, "Glyph").GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace

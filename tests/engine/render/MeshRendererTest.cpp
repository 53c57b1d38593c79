/*
 * Covers the two materials a MeshRenderer can draw with: a shared asset and a copy of its own. It
 * draws the asset until material() or SetMaterial makes the copy, and from then on changes reach
 * that copy alone. Tweens hold on to the copy, so its address has to survive a change of asset.
 * The remaining tests cover the tint, which needs no copy, and the world matrix used for drawing.
 */
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <gtest/gtest.h>
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    MeshRendererTest() {
        auto material = std::make_shared<Material>();
        material->name = "Glass";
        material->SetFloat("_OutlineWidth", 1);
        material->SetColor(Rgba{0.2f, 0.4f, 0.6f, 1});
        // Filled in while mutable, then kept as a pointer to const, so a test can change a
        // renderer's copy but not the asset through this member.
        glassAsset = material;
    }
    MeshRenderer& Glass(const std::string& name) {
        GameObject& glass = world.scene().CreateObject(name);
        glass.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Cylinder);
        auto& renderer = glass.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(glassAsset);
        return renderer;
    }
    void Run(double seconds) {
        // Rounds to the nearest whole frame, as the cast alone would drop one whenever the product
        // falls just short: 1.5 s gives 90.5, cut to 90 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0f / 60);
    }

    World world;
    // Taken from world, which therefore has to be declared first.
    TweenSystem& tweens = TweenSystem::In(world);
    std::shared_ptr<const Material> glassAsset;
};

TEST_F(MeshRendererTest, DrawsTheSharedAssetUntilItsOwnCopyIsAskedFor) {
    MeshRenderer& glass = Glass("Glass1");
    EXPECT_EQ(glass.sharedMaterial(), glassAsset);
    EXPECT_EQ(glass.renderMaterial(), glassAsset.get());
    EXPECT_FALSE(glass.hasOwnMaterial());
    EXPECT_EQ(glass.mesh(), Primitives::Get(PrimitiveType::Cylinder));

    // The first call makes the copy and later ones return the same object. Merely asking for it
    // changes what is drawn.
    Material& own = glass.material();
    EXPECT_TRUE(glass.hasOwnMaterial());
    EXPECT_EQ(&glass.material(), &own);
    EXPECT_EQ(glass.renderMaterial(), &own);
    EXPECT_EQ(own.name, "Glass (Instance)");
    EXPECT_EQ(own.GetFloat("_OutlineWidth"), 1.0f);
    EXPECT_EQ(own.color(), (Rgba{0.2f, 0.4f, 0.6f, 1}));
    // The asset stays what it was.
    EXPECT_EQ(glass.sharedMaterial(), glassAsset);
}

TEST_F(MeshRendererTest, ATweenOnOneGlassLeavesTheOthersAndTheAssetAlone) {
    MeshRenderer& first = Glass("Glass1");
    MeshRenderer& second = Glass("Glass2");
    // Calling material() here gives the first glass its copy before the tween starts, so the tween
    // has no hold on the asset.
    tweens.MaterialFloat(first.gameObject(), first.material(), "_OutlineWidth", 5, 3);
    Run(1.5);
    const float halfway = first.renderMaterial()->GetFloat("_OutlineWidth");
    // Only the bounds are checked, which leaves the easing curve open.
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 5.0f);
    // 90 + 96 frames are 3.1 s, just past the 3 s tween, so rounding cannot leave it short of its
    // end value.
    Run(1.6);
    EXPECT_FLOAT_EQ(first.renderMaterial()->GetFloat("_OutlineWidth"), 5.0f);
    EXPECT_EQ(second.renderMaterial()->GetFloat("_OutlineWidth"), 1.0f);
    EXPECT_EQ(second.renderMaterial(), glassAsset.get());
    EXPECT_EQ(glassAsset->GetFloat("_OutlineWidth"), 1.0f);
}

TEST_F(MeshRendererTest, TheOwnCopyKeepsItsAddressWhenTheMaterialChanges) {
    MeshRenderer& liquid = Glass("Liquid");
    Material* own = &liquid.material();
    own->SetFloat("_OutlineWidth", 3);

    auto other = std::make_shared<Material>();
    other->name = "Beer";
    other->SetFloat("_Fill", 0.5f);
    liquid.SetSharedMaterial(other);
    // A new asset takes the old copy out of use until material() is asked for again.
    EXPECT_FALSE(liquid.hasOwnMaterial());
    EXPECT_EQ(liquid.renderMaterial(), other.get());

    // A fresh copy of the new asset, in the same place, so a tween still holding it stays safe.
    EXPECT_EQ(&liquid.material(), own);
    EXPECT_EQ(own->name, "Beer (Instance)");
    EXPECT_EQ(own->GetFloat("_Fill"), 0.5f);
    // The copy is replaced as a whole, not merged: a value only the old material had is gone.
    EXPECT_FALSE(own->HasFloat("_OutlineWidth"));

    // Copies the values into the same object and leaves the shared asset alone, so
    // sharedMaterial() still returns the other one below.
    liquid.SetMaterial(*glassAsset);
    EXPECT_EQ(liquid.renderMaterial(), own);
    EXPECT_EQ(own->name, "Glass (Instance)");
    own->SetFloat("_OutlineWidth", 7);
    EXPECT_EQ(glassAsset->GetFloat("_OutlineWidth"), 1.0f);
    EXPECT_EQ(liquid.sharedMaterial(), other);
}

TEST_F(MeshRendererTest, WithoutAnAssetItsOwnCopyIsADefaultMaterial) {
    auto& renderer = world.scene().CreateObject("Plain").AddComponent<MeshRenderer>();
    // With neither an asset nor a copy there is no material to draw with; asking for material()
    // creates one.
    EXPECT_EQ(renderer.renderMaterial(), nullptr);
    EXPECT_EQ(renderer.material().shader, "Standard");
    EXPECT_EQ(renderer.material().color(), (Rgba{1, 1, 1, 1}));
}

TEST_F(MeshRendererTest, TintFadesWithoutCopyingTheMaterial) {
    MeshRenderer& glass = Glass("Glass1");
    tweens.Fade(glass, 0.0f, 0.5f);
    Run(0.6);
    EXPECT_EQ(glass.tint, (Rgba{1, 1, 1, 0}));
    EXPECT_FALSE(glass.hasOwnMaterial());
}

TEST_F(MeshRendererTest, DrawsWithItsObjectsWorldMatrix) {
    MeshRenderer& glass = Glass("Glass1");
    GameObject& board = world.scene().CreateObject("Board");
    board.transform().SetLocalPosition({1, 0, 0});
    glass.transform().SetParent(&board.transform(), false);
    glass.transform().SetLocalPosition({0, 2, 0});
    glass.transform().SetLocalScale({2, 2, 2});
    // Scale first, then the offsets: 0.5 * 2 + 2 = 3 in y, and the parent adds 1 in x.
    const Vec3 top = glass.localToWorldMatrix().MultiplyPoint({0, 0.5f, 0});
    EXPECT_EQ(top, (Vec3{1, 3, 0}));
}

}  // namespace
}  // namespace engine

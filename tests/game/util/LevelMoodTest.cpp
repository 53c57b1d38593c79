/*
 * Checks that LevelMood derives a palette from one main colour when it wakes, writes fog and sky
 * colours into the world's RenderSettings, and paints single objects through SetXObject. The Mood
 * helper sets the fields while the object is inactive, and activating it triggers the derivation.
 * Results are then read from the mood's own fields, from the settings and from the material of a
 * painted object.
 */
#include "game/util/LevelMood.h"

#include <stdexcept>
#include <gtest/gtest.h>
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace game {
namespace {

using engine::RenderSettings;
using engine::Rgba;

// The tolerance of 1e-3 covers expected values written with four digits, such as 0.7143 for 1 /
// 1.4. The trace names the colour that failed.
void ExpectColour(Rgba actual, Rgba expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

class LevelMoodTest : public ::testing::Test {
protected:
    /// A mood made inactive, configured, then woken, as a scene object with fields set is.
    LevelMood& Mood(Rgba main, bool autoColorize = true) {
        engine::GameObject& object = world.scene().CreateObject("LevelMood");
        object.SetActive(false);
        LevelMood& mood = object.AddComponent<LevelMood>();
        mood.moodMain = main;
        mood.autoColorize = autoColorize;
        // These colours differ from the derived ones in every case, so a test can tell whether
        // they were replaced or kept.
        mood.fogColor = {0.1f, 0.2f, 0.3f, 1};
        mood.skyTopColor = {0.4f, 0.5f, 0.6f, 1};
        mood.skyBottomColor = {0.7f, 0.8f, 0.9f, 1};
        // Waking reads the fields, so this has to come after they are set.
        object.SetActive(true);
        return mood;
    }

    engine::World world;
};

constexpr Rgba kBlack{0, 0, 0, 1};

struct MoodCase {
    const char* name;
    Rgba main;
    Rgba skyTop, skyBottom, fog, platformBottom, platformLine, platformTop;
    Rgba dim;  // what SetXObject writes as "_ColorDimCurve" and "_OutlineColor"
};

// The expected values follow from hue, saturation and value of the main colour. For teal (S 0.5, V
// 0.8), fog has half the saturation and 1.25 times the value: S 0.25 and V 1 give (0.75, 1, 1).
// The sky bottom and platform top divide S by 3.5, platformBottom divides V by 4, and platformLine
// divides V by 7. The dim colour is half of platformLine. Fog for pure red reaches 1.25, so values
// above 1 are not clamped. Black has V 0 and stays black throughout.
const MoodCase kMoods[] = {
    {"pure red", {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.7143f, 0.7143f, 1}, {1.25f, 0.625f, 0.625f, 1},
     {0.25f, 0, 0, 1}, {0.1429f, 0, 0, 1}, {1, 0.7143f, 0.7143f, 1}, {0.0714f, 0, 0, 1}},
    {"black", kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack},
    // A hue off the primaries, so every sector of the way back is walked: H 0.5, S 0.5, V 0.8.
    {"teal", {0.4f, 0.8f, 0.8f, 1}, {0.4f, 0.8f, 0.8f, 1}, {0.6857f, 0.8f, 0.8f, 1}, {0.75f, 1, 1, 1},
     {0.1f, 0.2f, 0.2f, 1}, {0.0571f, 0.1143f, 0.1143f, 1}, {0.6857f, 0.8f, 0.8f, 1}, {0.0286f, 0.0571f, 0.0571f, 1}},
};

TEST_F(LevelMoodTest, DerivesThePaletteAppliesFogAndSkyAndPaintsAnObject) {
    for (const MoodCase& c : kMoods) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so each new mood must overwrite the settings left by the one
        // before.
        LevelMood& mood = Mood(c.main);
        ExpectColour(mood.platformMiddleSet, c.main, "platformMiddleSet");
        ExpectColour(mood.skyTopColor, c.skyTop, "skyTopColor");
        ExpectColour(mood.skyBottomColor, c.skyBottom, "skyBottomColor");
        ExpectColour(mood.fogColor, c.fog, "fogColor");
        ExpectColour(mood.platformBottom, c.platformBottom, "platformBottom");
        ExpectColour(mood.platformLine, c.platformLine, "platformLine");
        ExpectColour(mood.platformTop, c.platformTop, "platformTop");

        const RenderSettings& settings = RenderSettings::In(world);
        EXPECT_TRUE(settings.fog);
        ExpectColour(settings.fogColor, c.fog, "scene fog");
        EXPECT_EQ(settings.fogStartDistance, 75.0f);
        EXPECT_EQ(settings.fogEndDistance, 400.0f);
        // "_Color2" holds the top of the sky and "_Color1" the bottom, the reverse of what the
        // numbering suggests.
        ExpectColour(settings.skybox.GetColor("_Color2"), c.skyTop, "sky _Color2");
        ExpectColour(settings.skybox.GetColor("_Color1"), c.skyBottom, "sky _Color1");

        engine::GameObject& item = world.scene().CreateObject("Item");
        auto& renderer = item.AddComponent<engine::MeshRenderer>();
        auto shared = std::make_shared<engine::Material>();
        shared->name = "Line";
        renderer.SetSharedMaterial(shared);
        mood.SetXObject(&item);
        // Painting must give the renderer a material of its own, since other renderers may use the
        // shared one. A failure stops the test before that material is read.
        ASSERT_TRUE(renderer.hasOwnMaterial());
        const engine::Material& own = *renderer.renderMaterial();
        ExpectColour(own.GetColor("_Color"), c.platformLine, "_Color");
        ExpectColour(own.GetColor("_ColorDimCurve"), c.dim, "_ColorDimCurve");
        ExpectColour(own.GetColor("_OutlineColor"), c.dim, "_OutlineColor");
        EXPECT_FALSE(shared->HasColor("_Color"));  // the asset stays as it was
    }
}

TEST_F(LevelMoodTest, WithoutAutoColorizeTheSceneColoursAreApplied) {
    LevelMood& mood = Mood({1, 0, 0, 1}, false);
    ExpectColour(mood.platformMiddleSet, {1, 0, 0, 1}, "platformMiddleSet");
    // Without derivation the main colour still reaches platformMiddleSet, but the line colour
    // stays black.
    ExpectColour(mood.platformLine, kBlack, "platformLine");
    const RenderSettings& settings = RenderSettings::In(world);
    ExpectColour(settings.fogColor, {0.1f, 0.2f, 0.3f, 1}, "scene fog");
    ExpectColour(settings.skybox.GetColor("_Color2"), {0.4f, 0.5f, 0.6f, 1}, "sky _Color2");
    ExpectColour(settings.skybox.GetColor("_Color1"), {0.7f, 0.8f, 0.9f, 1}, "sky _Color1");
}

TEST_F(LevelMoodTest, SetXObjectNamesAnObjectWithoutARenderer) {
    LevelMood& mood = Mood({1, 0, 0, 1});
    engine::GameObject& bare = world.scene().CreateObject("Bare");
    EXPECT_THROW(mood.SetXObject(nullptr), std::invalid_argument);
    // EXPECT_THROW would check the type alone; catching the exception lets the test compare the
    // message, which has to contain the object's name.
    try {
        mood.SetXObject(&bare);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SetXObject: Bare has no renderer");
    }
}

}  // namespace
}  // namespace game

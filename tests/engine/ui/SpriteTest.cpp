#include "engine/ui/Sprite.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"
#include "engine/ui/SpritePainter.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct Pixel {
    int r, g, b, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Rows lie one after another with four values per pixel: in a sprite 40 wide, (20, 10) starts at
// (10 * 40 + 20) * 4 = 1680. Nothing checks the range, so x and y must lie inside the sprite.
Pixel At(const Sprite& s, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
    return {s.pixels[i], s.pixels[i + 1], s.pixels[i + 2], s.pixels[i + 3]};
}

TEST(SpritePainter, RoundedBoxWithBorderAndCheck) {
    SpriteRecipe r;
    r.width = 40;
    r.height = 20;
    r.radius = 8;
    r.fill = {1, 0, 0, 1};
    r.border = {0, 0, 1, 1};
    r.borderWidth = 3;
    const Sprite s = PaintSprite(r);
    ASSERT_EQ(s.pixels.size(), 40u * 20u * 4u);
    EXPECT_EQ(At(s, 0, 0).a, 0) << "a rounded corner is transparent";
    EXPECT_EQ(At(s, 20, 10), (Pixel{255, 0, 0, 255})) << "the middle is the fill";
    EXPECT_EQ(At(s, 20, 1), (Pixel{0, 0, 255, 255})) << "the edge is the border";
    EXPECT_EQ(At(s, 0, 10), (Pixel{0, 0, 255, 255})) << "a straight edge is not rounded";

    r.glyph = SpriteGlyph::Check;
    r.glyphColor = {0, 1, 0, 1};
    // The rectangle is in fractions of the sprite, here all of it, so the check's corner point
    // scales to (0.40 * 40, 0.22 * 20) = (16, 4.4) and falls in pixel (16, 4).
    r.glyphRect = {0, 0, 1, 1};
    const Sprite checked = PaintSprite(r);
    // The check's corner point is at (0.40, 0.22) of the rectangle.
    EXPECT_EQ(At(checked, 16, 4), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(checked, 30, 5), (Pixel{255, 0, 0, 255})) << "away from the strokes";
}

// Each glyph shape covers the points that make it what it is and leaves its gaps open; an outline rings
// the glyph and nothing else.
TEST(SpritePainter, EveryGlyphShapeHasItsOwnForm) {
    struct ShapeCase {
        SpriteGlyph glyph;
        std::vector<std::pair<int, int>> inside, outside;  // pixels of a 100 x 100 sprite, y up
    };
    const ShapeCase cases[] = {
        {SpriteGlyph::Hand, {{42, 85}, {42, 60}, {54, 30}, {22, 44}}, {{60, 85}, {30, 85}, {85, 85}, {10, 10}}},
        {SpriteGlyph::Spikes, {{20, 15}, {50, 75}, {80, 60}, {50, 15}}, {{35, 70}, {65, 70}, {50, 97}, {5, 50}}},
        {SpriteGlyph::Diamond, {{50, 50}, {50, 10}, {90, 50}}, {{10, 10}, {90, 90}, {10, 90}}},
        {SpriteGlyph::Checker, {{37, 12}, {12, 37}, {87, 62}}, {{12, 12}, {37, 37}, {62, 62}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.glyph));
        SpriteRecipe r;
        r.width = r.height = 100;
        r.fill = {1, 0, 0, 1};
        r.glyph = c.glyph;
        r.glyphColor = {0, 1, 0, 1};
        r.glyphRect = {0, 0, 1, 1};
        const Sprite s = PaintSprite(r);
        for (auto [x, y] : c.inside) EXPECT_EQ(At(s, x, y), (Pixel{0, 255, 0, 255})) << x << ", " << y;
        for (auto [x, y] : c.outside) EXPECT_EQ(At(s, x, y), (Pixel{255, 0, 0, 255})) << x << ", " << y;
    }
    SpriteRecipe outlined;
    outlined.width = outlined.height = 100;
    outlined.fill = {1, 0, 0, 1};
    outlined.glyph = SpriteGlyph::Diamond;
    outlined.glyphRect = {0, 0, 1, 1};
    outlined.glyphOutline = {0, 0, 1, 1};
    outlined.glyphOutlineWidth = 4;
    const Sprite s = PaintSprite(outlined);
    EXPECT_EQ(At(s, 50, 50), (Pixel{255, 255, 255, 255})) << "the glyph itself";
    EXPECT_EQ(At(s, 50, 3), (Pixel{0, 0, 255, 255})) << "its outline, just outside its lower corner";
    EXPECT_EQ(At(s, 10, 10), (Pixel{255, 0, 0, 255})) << "the fill, away from both";
}

TEST(SpritePainter, RaysShineFromTheMiddleAndFadeTowardsTheRim) {
    SpriteRecipe r;
    r.fill = {0, 0, 0, 0};
    r.glyph = SpriteGlyph::Rays;
    r.glyphColor = {1, 1, 1, 1};
    r.glyphRect = {0, 0, 1, 1};
    const Sprite s = PaintSprite(r);
    // Rays of a 64-pixel sprite stand 30 degrees apart, the first 15 degrees above the x axis.
    auto alphaAt = [&](float degrees, float distance) {
        const float a = degrees * 3.14159265f / 180;
        return At(s, static_cast<int>(32 + distance * std::cos(a)), static_cast<int>(32 + distance * std::sin(a))).a;
    };
    EXPECT_GT(alphaAt(15, 8), 150) << "on a ray near the middle";
    EXPECT_EQ(alphaAt(0, 8), 0) << "between two rays";
    EXPECT_LT(alphaAt(15, 28), alphaAt(15, 8) / 3) << "fading outwards";
    EXPECT_EQ(At(s, 0, 0).a, 0) << "nothing beyond the rim";
    EXPECT_EQ(s.corner, 0) << "a glyph stretches with its sprite";
}

TEST(SpriteKind, TheLevelBoxSpritesLoadFromTheContentFolder) {
    ResourceStore store(std::filesystem::path(POURBALL_SOURCE_DIR) / "content");
    Sprite::RegisterKind(store);
    for (const char* path : {"Canvas/levelCompleted", "Canvas/levelNext", "Canvas/levelCurrent"}) {
        SCOPED_TRACE(path);
        auto sprite = store.Load<Sprite>(path);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->width, 96);
        EXPECT_EQ(sprite->height, 96);
        EXPECT_EQ(At(*sprite, 0, 0).a, 0);
        EXPECT_EQ(At(*sprite, 30, 30).a, 255);
    }
    EXPECT_EQ(store.Load<Sprite>("Canvas/levelCurrent")->name, "levelCurrent");
    // The completed box carries a white check in its upper right.
    EXPECT_EQ(At(*store.Load<Sprite>("Canvas/levelCompleted"), 74, 66), (Pixel{255, 255, 255, 255}));
}

TEST(SpriteKind, AFaultyFileIsReportedWithItsNameAndPointer) {
    testing_support::TempDir dir;
    ResourceStore store(dir.path());
    Sprite::RegisterKind(store);
    struct Case { const char* json; const char* message; };
    const Case cases[] = {
        {R"({ "size": [0, 10] })", "/size: expected whole numbers of pixels from 1 to 1024"},
        {R"({ "size": [10.5, 10] })", "/size: expected whole numbers of pixels"},
        {R"({ "fill": "red" })", "/fill: expected a colour"},
        {R"({ "radius": -1 })", "/radius: expected a length of 0 or more"},
        {R"({ "glyph": { "shape": "star" } })", "/glyph/shape: expected \"check\", \"hand\""},
        {R"({ "glyph": { "color": "#fff000" } })", "/glyph: a glyph needs a \"shape\""},
        {R"({ "shadow": 2 })", "/shadow: unknown field of sprite"},
        {"[1, 2]", ": expected an object"},
        {"{ nope", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::ofstream(dir / "Bad.sprite.json", std::ios::trunc) << c.json;
        try {
            store.Load<Sprite>("Bad");
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr((dir / "Bad.sprite.json").string()));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace engine

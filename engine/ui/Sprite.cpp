#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/DecodeContext.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/ResourceStore.h"
#include "engine/ui/SpritePainter.h"

namespace engine {
namespace {

// Bounds the memory of one sprite as well: 1024 x 1024 pixels of four bytes are 4 MiB.
constexpr int kMaxSide = 1024;

// A sprite file refers to no objects.
class NoObjects final : public ObjectTree {
public:
    std::optional<size_t> Find(std::string_view) const override { return std::nullopt; }
    bool AnyComponent(size_t, const std::function<bool(const ComponentType&)>&) const override { return false; }
};

float DecodeLength(const nlohmann::json& value, DecodeContext& ctx) {
    const float v = DecodeFloat(value, ctx);
    if (v < 0) ctx.Fail("expected a length of 0 or more");
    return v;
}

constexpr std::pair<std::string_view, SpriteGlyph> kShapes[] = {{"check", SpriteGlyph::Check},
                                                               {"hand", SpriteGlyph::Hand},
                                                               {"spikes", SpriteGlyph::Spikes},
                                                               {"diamond", SpriteGlyph::Diamond},
                                                               {"checker", SpriteGlyph::Checker},
                                                               {"rays", SpriteGlyph::Rays}};

void DecodeGlyph(const nlohmann::json& value, DecodeContext& ctx, SpriteRecipe& recipe) {
    if (!value.is_object()) ctx.Fail("expected an object");
    for (const auto& [key, field] : value.items()) {
        auto step = ctx.Enter(key);
        if (key == "shape") {
            const std::string shape = DecodeString(field, ctx);
            const auto named = std::find_if(std::begin(kShapes), std::end(kShapes), [&](const auto& s) { return shape == s.first; });
            if (named == std::end(kShapes)) ctx.Fail("expected \"check\", \"hand\", \"spikes\", \"diamond\" \"checker\" or \"rays\"");
            recipe.glyph = named->second;
        } else if (key == "color") {
            recipe.glyphColor = DecodeRgba(field, ctx);
        } else if (key == "outline") {
            recipe.glyphOutline = DecodeRgba(field, ctx);
        } else if (key == "outlineWidth") {
            recipe.glyphOutlineWidth = DecodeLength(field, ctx);
        } else if (key == "rect") {
            if (!field.is_array() || field.size() != 4) ctx.Fail("expected [x, y, width, height]");
            float v[4];
            for (size_t i = 0; i < 4; ++i) {
                auto item = ctx.Enter(i);
                v[i] = DecodeFloat(field[i], ctx);
            }
            recipe.glyphRect = {v[0], v[1], v[2], v[3]};
        } else {
            ctx.Fail("unknown field of glyph");
        }
    }
    if (recipe.glyph == SpriteGlyph::None) ctx.Fail("a glyph needs a \"shape\"");
}

std::shared_ptr<const Sprite> Parse(const ResourceFile& file) {
    // With exceptions switched off, bad text comes back as a discarded value, which is turned into
    // an error that carries the file name.
    const nlohmann::json doc = nlohmann::json::parse(file.contents, nullptr, false);
    if (doc.is_discarded()) throw AssetError(file.fileName + ": not valid JSON");
    NoObjects none;
    DecodeContext ctx(file.store, file.fileName, none);
    if (!doc.is_object()) ctx.Fail("expected an object");
    SpriteRecipe recipe;
    for (const auto& [key, value] : doc.items()) {
        auto step = ctx.Enter(key);
        if (key == "size") {
            const Vec2 size = DecodeVec2(value, ctx);
            // Tested as floats before the casts to int: 96 passes, while 0, 96.5, 1025 and NaN do
            // not.
            auto whole = [](float v) { return v >= 1 && v <= kMaxSide && v == std::floor(v); };
            if (!whole(size.x) || !whole(size.y))
                ctx.Fail(fmt::format("expected whole numbers of pixels from 1 to {}", kMaxSide));
            recipe.width = static_cast<int>(size.x);
            recipe.height = static_cast<int>(size.y);
        } else if (key == "radius") {
            recipe.radius = DecodeLength(value, ctx);
        } else if (key == "fill") {
            recipe.fill = DecodeRgba(value, ctx);
        } else if (key == "border") {
            recipe.border = DecodeRgba(value, ctx);
        } else if (key == "borderWidth") {
            recipe.borderWidth = DecodeLength(value, ctx);
        } else if (key == "glyph") {
            DecodeGlyph(value, ctx, recipe);
        } else {
            ctx.Fail("unknown field of sprite");
        }
    }
    // Painting waits for the whole loop, as the keys come sorted by name and "size" follows
    // "radius".
    auto sprite = std::make_shared<Sprite>(PaintSprite(recipe));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    sprite->name = file.path.substr(file.path.rfind('/') + 1);
    return sprite;
}

}  // namespace

void Sprite::RegisterKind(ResourceStore& store) { store.RegisterKind<Sprite>(".sprite.json", Parse); }

}  // namespace engine

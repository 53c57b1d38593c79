/*
 * Derives a palette from one main colour and writes the fog and sky into the world's render
 * settings. Awake fills the colour fields first and then copies them over, so a later edit to a
 * field does not reach the settings by itself. SetXObject reads the line colour that Awake
 * derives, so it belongs after Awake. The derivation works in HSV, where dividing the value
 * darkens a colour and dividing the saturation makes it paler.
 */
#include "game/util/LevelMood.h"

#include <stdexcept>
#include <string>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Hsv.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace game {
namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kColorDimCurve = "_ColorDimCurve";
constexpr std::string_view kOutlineColor = "_OutlineColor";

}  // namespace

void LevelMood::Awake() {
    platformMiddleSet = moodMain;
    // When this is off, the fields keep the values they were given and are applied below
    // unchanged.
    if (autoColorize) {
        skyTopColor = moodMain;
        // A main saturation of 0.7 becomes 0.2; hue and value stay.
        skyBottomColor = AutoColorize(ColorizeType::Saturation, 3.5f);
        // The fog conversion has fixed factors and ignores the power, so the 1 has no effect.
        fogColor = AutoColorize(ColorizeType::FogConvert, 1);
        platformBottom = AutoColorize(ColorizeType::Shade, 4);
        // A larger divisor is darker: a main value of 0.7 gives 0.1 here, but 0.175 for the
        // platform's bottom.
        platformLine = AutoColorize(ColorizeType::Shade, 7);
        platformTop = AutoColorize(ColorizeType::Saturation, 3.5f);
    }
    engine::RenderSettings& settings = engine::RenderSettings::In(world());
    settings.fog = fogActive;
    settings.fogColor = fogColor;
    settings.fogEndDistance = fogDistanceEnd;
    settings.fogStartDistance = fogDistanceStart;
    settings.skybox.SetColor(engine::RenderSettings::kSkyTopColor, skyTopColor);
    settings.skybox.SetColor(engine::RenderSettings::kSkyBottomColor, skyBottomColor);
}

void LevelMood::SetXObject(engine::GameObject* item) {
    // A null item and a missing renderer both end up as null here; the message below tells them
    // apart.
    auto* renderer = item ? item->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer)
        throw std::invalid_argument(item ? "SetXObject: " + item->name() + " has no renderer"
                                         : std::string("SetXObject: no object given"));
    engine::Material& material = renderer->material();
    // With a derived line colour this is the main value divided by 14: 0.7 gives 0.1 for the line
    // and 0.05 here.
    const Rgba dim = ShadeIt(platformLine, 2);
    material.SetColor(kColor, platformLine);
    material.SetColor(kColorDimCurve, dim);
    material.SetColor(kOutlineColor, dim);
}

LevelMood::Rgba LevelMood::AutoColorize(ColorizeType cType, float cPower) const {
    if (!autoColorize) return kBlack;
    const engine::Hsv main = engine::Hsv::FromRgb(moodMain);
    switch (cType) {
    case ColorizeType::Shade: return engine::Hsv{main.h, main.s, main.v / cPower}.ToRgb();
    case ColorizeType::Complementary: return moodMain;
    case ColorizeType::Saturation: return engine::Hsv{main.h, main.s / cPower, main.v}.ToRgb();
    // Half the saturation and a quarter more value: 0.8 and 0.6 become 0.4 and 0.75.
    case ColorizeType::FogConvert: return engine::Hsv{main.h, main.s * 0.5f, main.v * 1.25f}.ToRgb();
    }
    // Reached only by a number cast to the enum that matches none of its members.
    throw std::out_of_range("cType");
}

LevelMood::Rgba LevelMood::ShadeIt(Rgba colorH, float sPower) {
    const engine::Hsv hsv = engine::Hsv::FromRgb(colorH);
    return engine::Hsv{hsv.h, hsv.s, hsv.v / sPower}.ToRgb();
}

void LevelMood::Register(engine::ComponentRegistry& registry) {
    // The registered names are separate strings, so renaming a member does not rename its field.
    registry.Register<LevelMood>("LevelMood")
        .Field("moodMain", &LevelMood::moodMain)
        .Field("autoColorize", &LevelMood::autoColorize)
        .Field("fogActive", &LevelMood::fogActive)
        .Field("fogDistanceEnd", &LevelMood::fogDistanceEnd)
        .Field("fogDistanceStart", &LevelMood::fogDistanceStart)
        .Field("fogColor", &LevelMood::fogColor)
        .Field("skyTopColor", &LevelMood::skyTopColor)
        .Field("skyBottomColor", &LevelMood::skyBottomColor)
        .Field("platformBottom", &LevelMood::platformBottom)
        .Field("platformLine", &LevelMood::platformLine)
        .Field("platformMiddle", &LevelMood::platformMiddle)
        .Field("platformMiddleSet", &LevelMood::platformMiddleSet)
        .Field("platformTop", &LevelMood::platformTop)
        .Field("ground", &LevelMood::ground);
}

}  // namespace game

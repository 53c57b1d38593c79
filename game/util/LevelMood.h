#pragma once
// The scene's colour mood from one main colour: a small palette derived by fixed steps in HSV space,
// applied to the fog and the two sky colours when the object is created, and a line colour that
// SetXObject paints on one object. A plain behaviour with no manager links, placed once in a scene.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

enum class ColorizeType : int32_t { Shade = 0, Complementary = 1, Saturation = 2, FogConvert = 3 };

class LevelMood : public engine::Behaviour {
public:
    using Rgba = engine::Rgba;
    static constexpr Rgba kBlack{0, 0, 0, 1};

    Rgba moodMain{0, 0, 0, 0};        ///< the main colour everything derives from; set in the scene
    bool autoColorize = true;         ///< derive the palette from moodMain when created
    bool fogActive = true;
    float fogDistanceEnd = 400;       ///< where fog is complete
    float fogDistanceStart = 75;      ///< where fog starts
    Rgba fogColor = kBlack;
    Rgba skyTopColor = kBlack;
    Rgba skyBottomColor = kBlack;
    Rgba platformBottom = kBlack;     ///< derived: a dark shade
    Rgba platformLine = kBlack;       ///< derived: lines and outlines; SetXObject uses it
    Rgba platformMiddle = kBlack;     ///< set in the scene only
    Rgba platformMiddleSet{0, 0, 0, 0};  ///< copy of moodMain, made when created
    Rgba platformTop = kBlack;        ///< derived: a pale tint
    Rgba ground{0.5f, 0.5f, 0.5f, 1}; ///< set in the scene only

    /// Derives the palette (when autoColorize) and applies the fog and the sky.
    void Awake() override;

    /// Paints `item`'s own copy of its renderer's material with the line colour: "_Color", and its
    /// shade by 2 as "_ColorDimCurve" and "_OutlineColor". Throws std::invalid_argument when `item` is
    /// missing or has no renderer.
    void SetXObject(engine::GameObject* item);

    static void Register(engine::ComponentRegistry& registry);

private:
    /// One derived colour; opaque black when autoColorize is off. Throws std::out_of_range naming
    /// "cType" for a value outside ColorizeType.
    Rgba AutoColorize(ColorizeType cType, float cPower) const;
    /// `colorH` with its value divided by `sPower`.
    static Rgba ShadeIt(Rgba colorH, float sPower);
};

}  // namespace game

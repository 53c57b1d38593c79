#pragma once
// Places the main camera so that the board and the glasses around it fill the screen's free band: the
// part the heads-up display leaves, with a small side margin. The tilt stays fixed, steep enough that
// no low prop hides a ball; only the distance and the height of the aim follow the screen's shape, so
// portrait phones, tall phones and landscape screens all keep the whole board in view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class BoardFraming : public engine::Behaviour {
public:
    float tilt = 72;           ///< degrees below the horizon
    float sideMargin = 0.01f;  ///< of the width, each side
    float topBand = 0.36f;     ///< of the height, kept for the heads-up display
    float bottomBand = 0.06f;  ///< of the height, kept for the bottom buttons

    void Start() override;
    void Update() override;

    /// A short push of the camera towards the board that springs back; a strike calls it.
    void Punch();

    /// The camera position for a screen of `aspect` (width over height) with this tilt and a vertical
    /// field of view of `fieldOfView` degrees.
    engine::Vec3 FramedPosition(float aspect, float fieldOfView) const;
    engine::Quat Rotation() const { return engine::Quat::Euler({tilt, 0, 0}); }

private:
    void Place();

    float framedAspect = 0;
    engine::Vec3 framed;
    float punchLeft = 0;  // seconds
};

}  // namespace game

#pragma once
// Places the main camera so that the board in play and its glasses fill the screen's free band: the part
// the heads-up display leaves, with a small side margin. The tilt stays fixed, steep enough that no low
// prop hides a ball; the distance, the height of the aim and its side follow the screen's shape and where
// the board's glasses stand, so a board with glasses on one side only is framed wider, and portrait
// phones, tall phones and landscape screens all keep the whole board and every glass in view.
#include <array>
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"

namespace engine {
class GameObject;
}

namespace game {

class BoardFraming : public TandroBehavior {
public:
    float tilt = 72;           ///< degrees below the horizon
    float sideMargin = 0.01f;  ///< of the width, each side
    float topBand = 0.36f;     ///< of the height, kept for the heads-up display
    float bottomBand = 0.06f;  ///< of the height, kept for the bottom buttons

    /// A world box, lower and upper corner.
    using Box = std::array<engine::Vec3, 2>;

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
    /// Takes the boxes of the board now in play, if it changed; true if it did.
    bool Gather();

    // What the camera keeps in view: the board with what stands on it, and each glass of the board in
    // play (glasses on every side before a board is built).
    std::vector<Box> shown;
    engine::Ref<engine::GameObject> framedBoard;
    float framedAspect = 0;
    engine::Vec3 framed;
    float punchLeft = 0;  // seconds
};

}  // namespace game

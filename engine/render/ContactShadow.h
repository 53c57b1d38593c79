#pragma once
// A soft dark patch on the surface under an object, so that it reads as standing on it. The patch is a
// rounded rectangle turned with the object about the vertical, drawn on the horizontal plane `ground`
// below the object's position and slid a little away from the light; it fades as the object rises and is
// gone once the object sinks below.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class ContactShadow : public Behaviour {
public:
    Vec2 size{1, 1};       ///< world units across, along the object's x and z
    float roundness = 1;   ///< corner radius as a share of the smaller half: 1 is an ellipse-like blob
    float opacity = 0.35f; ///< at the middle of the patch, for an object resting on the ground
    float ground = 0.5f;   ///< world height of the surface under the object
    float height = 0.5f;   ///< how far above the ground the object's position rests

    /// How dark the patch is now: full at rest, less as the object rises, nothing below the ground.
    float Strength() const;
};

}  // namespace engine

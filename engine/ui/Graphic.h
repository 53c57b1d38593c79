#pragma once
// Something a canvas draws in its object's rectangle (RectTransform): a colour with alpha, and whether it
// takes the pointer. A disabled graphic is neither drawn nor hit.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Behaviour {
public:
    /// Takes pointer presses (and hides what lies under it from them).
    bool raycastTarget = true;

    Rgba color() const { return tint; }
    void SetColor(Rgba value) { tint = value; }

private:
    Rgba tint{1, 1, 1, 1};  // color()
};

}  // namespace engine

#include "engine/render/ContactShadow.h"

#include <algorithm>
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Rising this far above its rest height takes the shadow away.
constexpr float kFadeHeight = 2.0f;
}  // namespace

float ContactShadow::Strength() const {
    const float above = transform().position().y - ground;
    if (above < 0) return 0;
    return opacity * std::clamp(1.0f - std::max(above - height, 0.0f) / kFadeHeight, 0.0f, 1.0f);
}

}  // namespace engine

#pragma once
// The standard Penner easing curves: pure functions from linear progress to eased progress.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The ease of every tween that names none: out-quad. Sequences run linear time unless given one.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1]: 0 gives 0 and 1 gives 1; back and elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine

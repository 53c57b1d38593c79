#pragma once
// When a tween moves: delay, pass length, loops and ease. Pure: the same elapsed time always gives the
// same phase, so tests can sample a tween without playing it.
#include <cstdint>
#include "engine/tween/Ease.h"

namespace engine {

/// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType : uint8_t { Restart, Yoyo };

/// A loop count that never runs out.
constexpr int kEndless = -1;

/// Where a tween stands at one moment.
struct TweenPhase {
    bool begun = false;     ///< the delay is over
    bool finished = false;  ///< every pass has run
    int loop = 0;           ///< index of the current pass
    double position = 0;    ///< linear progress from the start value (0) to the end value (1)
    float eased = 0;        ///< position through the ease
};

struct TweenTiming {
    float duration = 0;  ///< seconds per pass
    float delay = 0;     ///< seconds before the first pass; loops do not repeat it
    int loops = 1;       ///< number of passes, or kEndless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;

    /// The phase `elapsed` seconds after the tween was started, delay included.
    TweenPhase At(double elapsed) const;
    /// The phase at the very end of pass `loop`.
    TweenPhase EndOf(int loop) const;
    /// Elapsed time at which the last pass ends; infinite when endless.
    double End() const;
};

}  // namespace engine

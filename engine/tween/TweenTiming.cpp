#include "engine/tween/TweenTiming.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Far beyond any real run, and small enough that the pass index stays an int.
constexpr double kMaxPasses = 1e9;

TweenPhase Make(const TweenTiming& timing, int loop, double u, bool finished) {
    TweenPhase phase;
    phase.begun = true;
    phase.finished = finished;
    phase.loop = loop;
    bool forward = timing.loopType == LoopType::Restart || loop % 2 == 0;
    phase.position = forward ? u : 1 - u;
    phase.eased = Evaluate(timing.ease, static_cast<float>(phase.position));
    return phase;
}

}  // namespace

TweenPhase TweenTiming::At(double elapsed) const {
    double t = elapsed - delay;
    if (t < 0) return {};
    if (loops != kEndless && (duration <= 0 || t >= static_cast<double>(duration) * loops))
        return EndOf(loops - 1);
    // An endless tween of no length holds its end value.
    if (duration <= 0) return Make(*this, 0, 1, false);
    double passes = std::min(t / duration, kMaxPasses);
    double whole = std::floor(passes);
    return Make(*this, static_cast<int>(whole), passes - whole, false);
}

TweenPhase TweenTiming::EndOf(int loop) const {
    return Make(*this, loop, 1, loops != kEndless && loop >= loops - 1);
}

double TweenTiming::End() const {
    if (loops == kEndless) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * loops;
}

}  // namespace engine

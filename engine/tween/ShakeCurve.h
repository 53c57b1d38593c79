#pragma once
// The offsets of a shake: a zig-zag of random directions at fixed steps, drawn once when the shake is made,
// then a pure function of progress. It starts and ends at zero offset.
#include <vector>
#include "engine/core/Math.h"

namespace engine {

class Random;

struct ShakeOptions {
    float strength = 1;      ///< largest offset: world units for positions, degrees for rotations
    int vibrato = 10;        ///< direction changes per second
    float randomness = 90;   ///< degrees by which each direction may stray from straight back, 0 to 180
    bool snapping = false;   ///< positions only: whole units
    bool fadeOut = true;     ///< the offsets shrink to nothing over the shake
};

class ShakeCurve {
public:
    ShakeCurve(float duration, const ShakeOptions& options, Random& random);
    /// Offset at progress t in [0, 1].
    Vec3 At(float t) const;
    /// Every waypoint, the zero ends included.
    const std::vector<Vec3>& waypoints() const { return points; }

private:
    std::vector<Vec3> points;  // evenly spaced in time
};

}  // namespace engine

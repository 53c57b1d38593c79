#include "game/pieces/GridSnap.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

double RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

float SnapCoordinate(float value) {
    const double rounded = RoundHalfToEven(static_cast<double>(value));
    // A cast of a value outside the integer range (or of NaN) is undefined, so pin it to the range first.
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    const int32_t whole = std::isnan(rounded) ? 0
                          : rounded < kLowest ? std::numeric_limits<int32_t>::min()
                          : rounded > kHighest ? std::numeric_limits<int32_t>::max()
                                               : static_cast<int32_t>(rounded);
    return static_cast<float>(whole);
}

}  // namespace

engine::Vec3 SnapToGrid(engine::Vec3 position) {
    return {SnapCoordinate(position.x), SnapCoordinate(position.y), SnapCoordinate(position.z)};
}

}  // namespace game

/*
 * Pins down how SnapToGrid() turns a position into whole-number cell coordinates, including ties,
 * values beyond the int range and NaN.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "game/pieces/GridSnap.h"

namespace {

using engine::Vec3;

struct SnapCase {
    float in, out;
};
// Halves go to the even neighbour; everything else to the nearest whole number.
constexpr SnapCase kCoordinates[] = {
    {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2}, {1.02f, 1},
    {0.49999997f, 0}, {2.5000002f, 3}, {-0.51f, -1}, {6.0f, 6}, {-0.0f, 0},
};

TEST(GridSnap, RoundsEachCoordinateHalfToEven) {
    for (const SnapCase& c : kCoordinates) {
        SCOPED_TRACE(c.in);
        const Vec3 snapped = game::SnapToGrid({c.in, c.in, c.in});
        // The comparison treats -0.0 and 0 as equal, so the sign of a zero result is not checked.
        EXPECT_EQ(snapped.x, c.out);
        EXPECT_EQ(snapped.y, c.out);
        EXPECT_EQ(snapped.z, c.out);
    }
}

TEST(GridSnap, StoppedBallGoesToItsCell) {
    // The ties 2.5 and -3.5 go to the even 2 and -4, while 1.02 simply goes to 1.
    EXPECT_EQ(game::SnapToGrid({2.5f, 1.02f, -3.5f}), (Vec3{2, 1, -4}));
    EXPECT_EQ(game::SnapToGrid({4.93f, 0.98f, 6.07f}), (Vec3{5, 1, 6}));
}

TEST(GridSnap, ValuesBeyondTheIntegerRangeArePinnedToIt) {
    const Vec3 snapped = game::SnapToGrid({1e10f, -1e10f, std::nanf("")});
    // A float cannot hold 2147483647, so this literal is really 2147483648, the nearest float.
    EXPECT_EQ(snapped.x, 2147483647.0f);
    EXPECT_EQ(snapped.y, -2147483648.0f);
    EXPECT_EQ(snapped.z, 0.0f);
}

}  // namespace

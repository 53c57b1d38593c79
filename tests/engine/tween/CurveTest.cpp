/*
 * Tests the pieces that tweens draw their values from, without a running tween system. Shake
 * curves are built from a seeded random source and judged by their waypoints: length, direction
 * and repeatability. Path curves are sampled by fraction of their length, open and closed, and
 * with too few points to form a curve. The last test covers integer formatting with digit
 * grouping.
 */
#include <gtest/gtest.h>
#include "engine/core/Random.h"
#include "engine/tween/IntegerText.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/ShakeCurve.h"
#include "tests/support/ExpectNear.h"

using engine::PathCurve;
using engine::PathOptions;
using engine::Vec3;
using engine::test::ExpectNear;

TEST(ShakeCurve, StartsAndEndsStillAndStaysWithinStrength) {
    engine::Random random(7);
    engine::ShakeOptions options{.strength = 5, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = true};
    engine::ShakeCurve shake(1.1f, options, random);
    const auto& points = shake.waypoints();
    // The count follows from the first argument times the vibrato: 1.1 * 10 = 11 shakes, plus a
    // zero point at each end.
    ASSERT_EQ(points.size(), 13u);  // 11 shakes between the two still ends
    EXPECT_EQ(shake.At(0), Vec3{});
    EXPECT_EQ(shake.At(1), Vec3{});
    // The first swing has the full strength of 5; the fade shows from the second one on, which is
    // why the loop starts at 2.
    EXPECT_NEAR(points[1].Length(), 5.0f, 1e-4f);
    for (size_t i = 2; i + 1 < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(points[i].Length(), points[i - 1].Length());  // fading out
        // Each swing crosses back over the centre.
        EXPECT_LT(Vec3::Dot(points[i], points[i - 1]), 0.0f);
    }
}

TEST(ShakeCurve, SameSeedSameShake) {
    engine::Random a(3), b(3);
    engine::ShakeCurve first(1, {}, a), second(1, {}, b);
    EXPECT_EQ(first.waypoints(), second.waypoints());
}

TEST(ShakeCurve, WithoutFadeEveryShakeIsFullStrength) {
    engine::Random random(1);
    engine::ShakeCurve shake(0.5f, {.strength = 2, .vibrato = 10, .randomness = 0, .snapping = false, .fadeOut = false},
                             random);
    const auto& points = shake.waypoints();
    for (size_t i = 1; i + 1 < points.size(); ++i) EXPECT_NEAR(points[i].Length(), 2.0f, 1e-4f);
    // No randomness: straight back and forth along one line.
    ExpectNear(points[2], -points[1]);
}

TEST(PathCurve, StraightLineAtEvenSpeed) {
    PathCurve path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}}, PathOptions{.closed = false, .resolution = 20});
    EXPECT_NEAR(path.Length(), 4.0f, 1e-4f);
    ExpectNear(path.At(0), {0, 0, 0});
    ExpectNear(path.At(0.25f), {1, 0, 0}, 2e-3f);
    // The points are unevenly spaced, so this tells length from point count: half of the length 4
    // is x = 2, while half way through the three segments would lie between 1 and 2.
    ExpectNear(path.At(0.5f), {2, 0, 0}, 2e-3f);
    ExpectNear(path.At(1), {4, 0, 0});
}

TEST(PathCurve, PassesThroughItsPointsAndAClosedOneReturns) {
    std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    PathCurve open(square, PathOptions{.closed = false, .resolution = 10});
    ExpectNear(open.At(1), {0, 1, 0});
    PathCurve closed(square, PathOptions{.closed = true, .resolution = 10});
    ExpectNear(closed.At(1), {0, 0, 0});
    // By symmetry the four corners sit at quarters of the closed loop's length.
    ExpectNear(closed.At(0.25f), {1, 0, 0}, 1e-3f);
    // Each side is a quarter of the loop, including the one that leads from the last point back to
    // the first.
    ExpectNear(closed.At(0.5f), {1, 1, 0}, 1e-3f);
    ExpectNear(closed.At(0.75f), {0, 1, 0}, 1e-3f);
    // The curve bulges outside the square between corners.
    EXPECT_LT(closed.At(0.125f).y, 0.0f);
}

TEST(PathCurve, FewerThanTwoPoints) {
    // No points give the zero vector and a single point gives itself, whatever the fraction asked
    // for.
    EXPECT_EQ(PathCurve({}, {}).At(0.5f), Vec3{});
    EXPECT_EQ(PathCurve({{1, 2, 3}}, {}).At(0.5f), (Vec3{1, 2, 3}));
}

TEST(IntegerText, WithAndWithoutSeparators) {
    struct Case { int value; const char* separator; const char* text; };
    // Groups are counted from the right and the sign is not a digit: -100 must not become "-,100",
    // while 999 to 1000 is where the first separator appears.
    constexpr Case kCases[] = {{0, "", "0"},           {12345, "", "12345"},     {999, ",", "999"},
                               {1000, ",", "1,000"},   {-1234567, ",", "-1,234,567"},
                               {123456, ".", "123.456"}, {-100, ",", "-100"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::IntegerText(c.value, c.separator), c.text);
    }
}

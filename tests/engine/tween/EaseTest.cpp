/*
 * Pins the easing curves as pure functions of a fraction t. A table checks single values, and
 * further tests check what the curves share: fixed ends, clamping outside 0 to 1, and the symmetry
 * of the in-out forms. The default ease is pinned as well, because tweens that set none depend on
 * it.
 */
#include <gtest/gtest.h>
#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// One sample of a curve, in the order the table below lists them. For example, OutQuad at 0.5 is 1
// - 0.5 * 0.5 = 0.75, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutBounce at 0.2 is 7.5625 *
// 0.04 = 0.3025.
struct EaseCase { Ease ease; float t, expected; };
// Hand-worked from the curves' formulas.
constexpr EaseCase kEases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},      {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},  {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},            {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},     {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},         {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},         {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.6f, 0.2f},             {Ease::OutCirc, 0.4f, 0.8f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},      {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},  {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InElastic, 0.9f, -0.25f},        {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::InOutElastic, 0.25f, 0.0119694f}, {Ease::InOutElastic, 0.75f, 0.9880306f},
    {Ease::InBounce, 0.5f, 0.234375f},      {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},       {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

}  // namespace

TEST(Ease, KnownValues) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, EveryEaseRunsFromZeroToOne) {
    // The loop takes the enum as unbroken from 0 to InOutBounce; an ease added after that one
    // would not be reached.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        auto ease = static_cast<Ease>(e);
        // The ends are compared exactly. A bare 2^(10(t - 1)) for InExpo would give about 0.001 at
        // 0, so a formula alone is not enough there.
        EXPECT_EQ(engine::Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1), 1.0f);
        // Input outside the range is clamped, so overshooting the end of a tween cannot push its
        // value past the target.
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, InOutCurvesAreSymmetric) {
    constexpr Ease kInOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                               Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                               Ease::InOutElastic, Ease::InOutBounce};
    for (Ease ease : kInOut)
        for (float t : {0.1f, 0.3f, 0.45f}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(ease) << " at " << t);
            // The second half mirrors the first: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75,
            // which add up to 1.
            EXPECT_NEAR(engine::Evaluate(ease, t) + engine::Evaluate(ease, 1 - t), 1.0f, 1e-5f);
        }
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

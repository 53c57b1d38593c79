#pragma once
// Vectors compared component by component, for results that went through float math.
#include <gtest/gtest.h>
#include "engine/core/Math.h"

namespace engine::test {

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test

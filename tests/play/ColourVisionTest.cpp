// The colour arithmetic the picture tests judge by, against published values.
#include <gtest/gtest.h>
#include "tests/support/ColourVision.h"

namespace {

using testing_support::DeltaE2000;
using testing_support::Lab;
using testing_support::Simulate;
using testing_support::Vision;

// Pairs from the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
struct PairCase {
    Lab x, y;
    double difference;
};
constexpr PairCase kPairs[] = {
    {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {{50, 0, 0}, {50, -1, 2}, 2.3669},
    {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourVision, Ciede2000MatchesThePublishedPairs) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.difference);
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.difference, 1e-4);
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.difference, 1e-4) << "the difference is symmetric";
    }
}

TEST(ColourVision, SrgbToLabKnowsWhiteBlackAndRed) {
    const Lab white = testing_support::ToLab({1, 1, 1, 1}), red = testing_support::ToLab({1, 0, 0, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-2);
    EXPECT_NEAR(white.b, 0, 1e-2);
    EXPECT_NEAR(testing_support::ToLab({0, 0, 0, 1}).L, 0, 1e-9);
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
}

TEST(ColourVision, EachDeficiencyLosesItsOwnContrastAndKeepsGreys) {
    const engine::Rgba grey{0.5f, 0.5f, 0.5f, 1}, red{0.8f, 0.1f, 0.1f, 1}, green{0.1f, 0.55f, 0.1f, 1};
    const engine::Rgba blue{0.2f, 0.3f, 0.9f, 1}, teal{0.1f, 0.6f, 0.6f, 1};
    for (Vision v : testing_support::kVisions) {
        SCOPED_TRACE(testing_support::VisionName(v));
        const engine::Rgba g = Simulate(v, grey);
        EXPECT_NEAR(g.r, 0.5f, 0.01f);
        EXPECT_NEAR(g.g, 0.5f, 0.01f);
        EXPECT_NEAR(g.b, 0.5f, 0.01f);
    }
    const double redGreen = testing_support::SeenApart(Vision::Normal, red, green);
    EXPECT_LT(testing_support::SeenApart(Vision::Protanopia, red, green), redGreen / 2);
    EXPECT_LT(testing_support::SeenApart(Vision::Deuteranopia, red, green), redGreen / 2);
    EXPECT_GT(testing_support::SeenApart(Vision::Tritanopia, red, green), redGreen / 2);
    const double blueTeal = testing_support::SeenApart(Vision::Normal, blue, teal);
    EXPECT_LT(testing_support::SeenApart(Vision::Tritanopia, blue, teal),
              testing_support::SeenApart(Vision::Protanopia, blue, teal))
        << "blue against teal is what tritanopia loses";
    EXPECT_GT(blueTeal, 10);
}

}  // namespace

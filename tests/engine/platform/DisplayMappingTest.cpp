/*
 * Runs a table of window shapes through DisplayMapping, checking the fitted viewport and the point
 * mapping in both directions, then checks that an empty window still gives finite coordinates.
 */
#include "engine/platform/DisplayMapping.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct MappingCase {
    const char* what;
    int windowWidth, windowHeight;
    // In window pixels, with y counted from the bottom: at height 1000 the spare 147 rows leave 73
    // below the picture, so window y 927 (1000 - 73) is render y 0.
    Rect viewport;
    Vec2 window, render;  // a window point (y down) and where it lands in render pixels (y up)
};

// A 480 x 853 picture in windows of several shapes.
const MappingCase kCases[] = {
    {"same size: only y flips", 480, 853, {0, 0, 480, 853}, {10, 20}, {10, 833}},
    {"same size: top-left corner", 480, 853, {0, 0, 480, 853}, {0, 0}, {0, 853}},
    {"same size: bottom-right corner", 480, 853, {0, 0, 480, 853}, {480, 853}, {480, 0}},
    {"twice the size", 960, 1706, {0, 0, 960, 1706}, {20, 40}, {10, 833}},
    {"wider: bars left and right", 1000, 853, {260, 0, 480, 853}, {260, 0}, {0, 853}},
    {"wider: a point on the left bar", 1000, 853, {260, 0, 480, 853}, {100, 853}, {-160, 0}},
    {"taller: bars above and below", 480, 1000, {0, 73, 480, 853}, {240, 927}, {240, 0}},
    {"half size", 240, 426, {0, 0, 240, 426}, {120, 213}, {240, 426.5f}},
};

TEST(DisplayMapping, FitsThePictureAndMapsWindowPointsToRenderPixelsAndBack) {
    for (const MappingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const DisplayMapping m(c.windowWidth, c.windowHeight, 480, 853);
        EXPECT_EQ(m.viewport(), c.viewport);
        // Points on a bar are not clamped: x 100 with the picture starting at 260 gives -160. Each
        // axis scales by its own whole-pixel viewport size: 213 of 426 rows is 426.5 of 853.
        const Vec2 r = m.ToRender(c.window);
        EXPECT_NEAR(r.x, c.render.x, 1e-3f);
        EXPECT_NEAR(r.y, c.render.y, 1e-3f);
        // Starts from the table's value, not from r, so an error in ToRender cannot cancel out
        // here.
        const Vec2 back = m.ToWindow(c.render);
        EXPECT_NEAR(back.x, c.window.x, 1e-3f);
        EXPECT_NEAR(back.y, c.window.y, 1e-3f);
    }
}

TEST(DisplayMapping, AZeroSizedWindowDoesNotDivideByZero) {
    const DisplayMapping m(0, 0, 480, 853);
    const Vec2 r = m.ToRender({0, 0});
    // Only finiteness is required; no particular point is promised.
    EXPECT_TRUE(std::isfinite(r.x));
    EXPECT_TRUE(std::isfinite(r.y));
}

}  // namespace
}  // namespace engine

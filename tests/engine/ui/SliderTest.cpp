/*
 * Checks that a slider keeps its value within its range and that its fill rectangle shows the
 * value. The fill is driven through its right anchor, so its width follows from the normal layout.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

TEST(Slider, TheValueStaysInTheRange) {
    test::UiTestWorld w;
    Slider& s = w.scene().CreateObject("Bar").AddComponent<Slider>();
    s.SetMaxValue(80);
    struct Case { float set, value, normalized; };
    const Case cases[] = {{40, 40, 0.5f}, {100, 80, 1}, {-5, 0, 0}, {20, 20, 0.25f}, {80, 80, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
    }
    s.SetMaxValue(60);
    EXPECT_FLOAT_EQ(s.value(), 60) << "a smaller range clamps the value again";
    // A minimum above the maximum of 60 pushes the maximum up with it. The range is then empty,
    // and the normalized value is defined as 0 since there is no span to divide by.
    s.SetMinValue(70);
    EXPECT_FLOAT_EQ(s.maxValue(), 70);
    EXPECT_FLOAT_EQ(s.value(), 70);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0) << "an empty range";
}

TEST(Slider, TheFillStretchesToTheValue) {
    test::UiTestWorld w;
    RectTransform& bar = w.Rect("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 20});
    RectTransform& fill = w.Rect("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, &bar.gameObject());
    Slider& s = bar.gameObject().AddComponent<Slider>();
    s.SetMaxValue(80);
    s.SetFillRect(&fill);
    EXPECT_FLOAT_EQ(fill.canvasRect().width, 0);
    s.SetValue(60);
    // 60 of 80 is 0.75, and three quarters of the 200 wide bar is 150, starting at the bar's left
    // edge, 240 - 100 = 140.
    EXPECT_EQ(fill.anchorMax(), (Vec2{0.75f, 1}));
    const Rect r = fill.canvasRect();
    EXPECT_FLOAT_EQ(r.x, 140);
    EXPECT_FLOAT_EQ(r.width, 150);
}

}  // namespace
}  // namespace engine

#pragma once
// A test world with a screen of a chosen render size and one canvas, and helpers that make UI objects.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

inline void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class UiTestWorld : public TestWorld {
public:
    /// A 1080 x 1920 phone that renders at `width` x `height`.
    UiTestWorld(int width = 480, int height = 800) : screen(Screen::In(*this)) {
        screen.SetResolution(width, height, true, 60);
        canvasObject = &scene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    /// A UI object under `parent` (the canvas when null) with a rectangle placed as given.
    RectTransform& Rect(std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta, GameObject* parent = nullptr) {
        GameObject& g = scene().CreateObject(std::move(name), &(parent ? parent : canvasObject)->transform());
        auto& r = g.AddComponent<RectTransform>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(anchoredPosition);
        r.SetSizeDelta(sizeDelta);
        return r;
    }
    /// A centred 100 x 100 rectangle at `position` from the parent's centre.
    RectTransform& Box(std::string name, Vec2 position = {}, GameObject* parent = nullptr) {
        return Rect(std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {100, 100}, parent);
    }

    Screen& screen;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test

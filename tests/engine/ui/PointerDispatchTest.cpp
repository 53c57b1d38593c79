/*
 * Drives pointer presses and releases through a world holding two overlapping buttons over a
 * full-size background, and checks who is hit and who clicks. Input events are posted, frames are
 * run so that they get dispatched, and the listeners append button names to a shared list that the
 * tests compare. Raycasts are also queried directly, which separates the question of what lies on
 * top from that of which button finally receives the click.
 */
#include "engine/ui/UiSystem.h"

#include <stdexcept>
#include <gtest/gtest.h>
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

// A 480 x 800 canvas. "Back" fills it; buttons "A" (centred) and "B" (to its right, overlapping A's
// right half) stand on it, B drawn later and so on top.
class PointerDispatchTest : public ::testing::Test {
protected:
    // Creation order matters: Back, A and B become siblings in that order, and later siblings are
    // hit first. A box is 100 x 100 about its centre, so A spans x 190 to 290 and B, 50 further
    // right, 240 to 340.
    PointerDispatchTest() {
        input = &w.AddSystem(std::make_unique<Input>());
        UiSystem::In(w);
        back = &w.Rect("Back", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
        back->AddComponent<Image>();
        a = &MakeButton("A", {0, 0});
        b = &MakeButton("B", {50, 0});
        a->onClick.AddListener([this] { clicks.push_back("A"); });
        b->onClick.AddListener([this] { clicks.push_back("B"); });
    }

    Button& MakeButton(std::string name, Vec2 at) {
        GameObject& g = w.Box(std::move(name), at).gameObject();
        g.AddComponent<Image>();
        return g.AddComponent<Button>();
    }

    // Press at `down`, release at `up` a few frames later.
    void Click(Vec2 down, Vec2 up) {
        // Frames run between the two posts, so the press has been handled before the release
        // arrives.
        input->Post(InputEvent::Pointer(InputEvent::Type::PointerDown, down));
        w.RunFrames(2);
        input->Post(InputEvent::Pointer(InputEvent::Type::PointerUp, up));
        w.RunFrames(2);
    }
    void Click(Vec2 at) { Click(at, at); }
    std::string HitName(Vec2 at) {
        // Raycast gives null where no graphic is hit; the empty name stands for that.
        Graphic* g = UiSystem::In(w).Raycast(at);
        return g ? g->gameObject().name() : "";
    }

    test::UiTestWorld w;
    Input* input = nullptr;
    GameObject* back = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> clicks;
};

// Both buttons span y 350 to 450, so these points differ in x alone: 200 is left of B's edge at
// 240, 270 is inside both, and 330 is past A's edge at 290.
constexpr Vec2 kOnlyA{200, 400};    // A's left half
constexpr Vec2 kAUnderB{270, 400};  // where B covers A
constexpr Vec2 kOnlyB{330, 400};    // B's right half
constexpr Vec2 kNeither{240, 100};  // only the background

TEST_F(PointerDispatchTest, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_EQ(HitName(kOnlyA), "A");
    EXPECT_EQ(HitName(kAUnderB), "B");
    EXPECT_EQ(HitName(kNeither), "Back");
    // One pixel left of the canvas, where even the background does not reach.
    EXPECT_EQ(HitName({-1, 400}), "");
    // The badge is centred 20 right of A's centre, so it spans x 210 to 310. That puts 230 on the
    // badge but left of B, and 300 on both the badge and B.
    w.Box("Badge", {20, 0}, &a->gameObject()).gameObject().AddComponent<Image>();
    EXPECT_EQ(HitName({230, 400}), "Badge") << "a child draws over its parent";
    EXPECT_EQ(HitName({300, 400}), "B") << "a later sibling of the parent draws over the child";
}

TEST_F(PointerDispatchTest, InactiveObjectsDisabledGraphicsAndNonTargetsAreSkipped) {
    b->gameObject().SetActive(false);
    EXPECT_EQ(HitName(kAUnderB), "A");
    b->gameObject().SetActive(true);
    b->gameObject().GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitName(kAUnderB), "A");
    b->gameObject().GetComponent<Image>()->SetEnabled(true);
    // The image stays enabled and is merely no target, so the ray passes through to whatever lies
    // below: A at x 270, but Back at 330, where A no longer reaches.
    b->gameObject().GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName(kAUnderB), "A");
    EXPECT_EQ(HitName(kOnlyB), "Back");
}

TEST_F(PointerDispatchTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    struct Case { const char* what; Vec2 down, up; std::vector<std::string> clicks; };
    const Case cases[] = {
        {"on A", kOnlyA, kOnlyA, {"A"}},
        {"on B where it covers A", kAUnderB, kAUnderB, {"B"}},
        {"moved within A", kOnlyA, {215, 430}, {"A"}},
        {"pressed on A, released on B", kOnlyA, kOnlyB, {}},
        {"pressed beside, released on A", kNeither, kOnlyA, {}},
        {"pressed on A, released beside", kOnlyA, kNeither, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world and one click list, so names left from the previous case would
        // spoil the comparison.
        clicks.clear();
        Click(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(PointerDispatchTest, ANonInteractableButtonTakesThePressButNeverClicks) {
    // Being non-interactable does not make B transparent to the pointer, unlike the inactive
    // button tested further down.
    b->interactable = false;
    Click(kOnlyB);
    Click(kAUnderB);
    EXPECT_TRUE(clicks.empty()) << "A lies under B and gets nothing";
    Click(kOnlyA);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // Turning interactable off between the press and the release cancels the click.
    clicks.clear();
    input->Post(InputEvent::Pointer(InputEvent::Type::PointerDown, kOnlyA));
    w.RunFrames(1);
    // The press has to be registered first, otherwise the missing click below would prove nothing
    // about the change in between.
    EXPECT_TRUE(a->isPressed());
    a->interactable = false;
    input->Post(InputEvent::Pointer(InputEvent::Type::PointerUp, kOnlyA));
    w.RunFrames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(a->isPressed());
}

TEST_F(PointerDispatchTest, AnInactiveButtonIsIgnoredAndWhatIsUnderItGetsThePress) {
    b->gameObject().SetActive(false);
    Click(kAUnderB);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    // Deactivated between the press and the release: no click.
    clicks.clear();
    input->Post(InputEvent::Pointer(InputEvent::Type::PointerDown, kOnlyA));
    w.RunFrames(1);
    // A was the target of the press, since x 200 lies outside B in any case; losing its active
    // state is what stops the click.
    a->gameObject().SetActive(false);
    input->Post(InputEvent::Pointer(InputEvent::Type::PointerUp, kOnlyA));
    w.RunFrames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerDispatchTest, APressOnALabelGoesToTheButtonAboveIt) {
    GameObject& label = w.Box("Label", {}, &b->gameObject()).gameObject();
    // The text is itself a raycast target and is hit before B's image, so the press has to be
    // passed up the hierarchy to reach a Button.
    label.AddComponent<Text>().SetText("Go");
    EXPECT_EQ(HitName(kAUnderB), "Label");
    Click(kAUnderB);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(PointerDispatchTest, ACanvasOfHigherSortingOrderIsOnTop) {
    GameObject& overlay = w.scene().CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& cover = w.Rect("Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, &overlay).gameObject();
    cover.AddComponent<Image>();
    EXPECT_EQ(HitName(kOnlyA), "Cover");
    // Raising the first canvas past the overlay's 1 reverses the hit order. Canvases() lists them
    // from lowest to highest, so the topmost comes last.
    w.canvas->sortingOrder = 2;
    EXPECT_EQ(HitName(kOnlyA), "A");
    EXPECT_EQ(UiSystem::In(w).Canvases(), (std::vector<Canvas*>{overlay.GetComponent<Canvas>(), w.canvas}));
}

TEST_F(PointerDispatchTest, AThrowingListenerIsLoggedAndTheOthersOfLaterClicksStillRun) {
    // This listener is added after the fixture's own, so "A" is already recorded when it throws.
    // The log line is made of the object's name, the event and the exception's text.
    a->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Click(kOnlyA);
    Click(kOnlyB);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
    const auto messages = w.LogMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "A: onClick: boom");
}

TEST_F(PointerDispatchTest, AButtonScaledToZeroCannotBeClicked) {
    // At scale zero B covers no area, so it can neither be clicked nor block A beneath it.
    b->transform().SetLocalScale({0, 0, 0});
    Click(kOnlyB);
    EXPECT_TRUE(clicks.empty());
    Click(kAUnderB);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace engine

// The coin counter: flying icons, count-ups that overlap, and the floating amount text.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/render/Camera.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

// Checks the coin counter by calling the UI directly and then stepping time past the points where
// its text, icons and floating amount should change. An added amount sends a copy of the icon to
// the counter while a separate count-up waits and then raises the number, so the tests follow the
// two apart. A second call can arrive while the first still runs, and several tests pick their
// times to fall inside that overlap.
constexpr const char* kSection = "SafeArea/CollectibleSection";
constexpr const char* kNumber = "SafeArea/CollectibleSection/CollectibleText";

class CoinCounter : public GameUiFixture {
protected:
    // Beside the flying copies: background, icon, number, caption and floating amount.
    size_t Icons() const { return At(kSection).transform().GetChildren().size() - 5; }
    int CoinSounds() const {
        const auto names = Sounds();
        return static_cast<int>(std::count(names.begin(), names.end(), std::string("CoinCollect")));
    }
};

TEST_F(CoinCounter, AddingNoCoinsPlaysTheSoundAndFliesNoIcon) {
    StartInMainMenu(Stored{.coins = 8});
    // Even with nothing to add the sound plays, and the number must still read 8 after the time a
    // count would take.
    ui().AddCollectibleToUI(0, -5, 1.5f, false, false, {3, 0, 3});
    EXPECT_EQ(CoinSounds(), 1);
    EXPECT_EQ(Icons(), 0u);
    RunSeconds(1.5);
    EXPECT_EQ(TextOf(kNumber), "8");
}

TEST_F(CoinCounter, TwentyFiveCoinsFlyOneIconAndCountUpByTwentyFive) {
    StartInMainMenu(Stored{.coins = 100});
    ui().AddCollectibleToUI(25, 100, 1, false, false, {3, 0, 3});
    EXPECT_EQ(Icons(), 1u);
    RunSeconds(0.7);
    EXPECT_EQ(TextOf(kNumber), "100");  // the count waits 0.75 s
    // At 1.55 s the wait of 0.75 s and the count itself are both over.
    RunSeconds(0.85);
    EXPECT_EQ(TextOf(kNumber), "125");
    RunSeconds(0.1);
    EXPECT_EQ(Icons(), 0u);  // each leg takes at most 0.75 s, and the copy goes on arrival
}

TEST_F(CoinCounter, TheIconSpringsOutNearTheCoinsScreenPointAndEndsOnTheCounter) {
    StartInMainMenu();
    const engine::Vec3 coin{3, 0, 3};
    const engine::Vec3 screen = host->world().scene().FindWithTag("MainCamera")->GetComponent<engine::Camera>()
                                    ->WorldToScreenPoint(coin);
    ui().AddCollectibleToUI(1, -5, 1.5f, false, false, coin);
    engine::Transform& copy = *At(kSection).transform().GetChildren().back();  // the newest child
    EXPECT_FLOAT_EQ(copy.position().x, screen.x);
    EXPECT_FLOAT_EQ(copy.position().y, screen.y + 50);
    EXPECT_FLOAT_EQ(copy.localScale().x, 0.1f);
    RunSeconds(0.2);
    const engine::Vec3 burst = copy.position();
    EXPECT_LE(burst.x, screen.x);  // spread -5: left and down, by 5/3 to 5 pixels when done
    EXPECT_GE(burst.x, screen.x - 5);
    EXPECT_LE(burst.y, screen.y + 50);
    EXPECT_GE(burst.y, screen.y + 45);

    const engine::Vec3 target = At(std::string(kSection) + "/CollectibleIcon").transform().position();
    engine::Ref<engine::GameObject> flying = copy.gameObject();
    engine::Vec3 last{};
    for (int i = 0; i < 60 && flying; ++i) {
        last = flying->transform().position();
        host->Frame();
    }
    EXPECT_FALSE(flying);
    EXPECT_NEAR(last.x, target.x, 1);
    EXPECT_NEAR(last.y, target.y, 1);
    // The counter pops when the icon arrives.
    EXPECT_GT(ScaleOf(std::string(kSection) + "/CollectibleIcon"), 1);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(std::string(kSection) + "/CollectibleIcon"), 1);
}

TEST_F(CoinCounter, ASecondCoinCompletesTheFirstCountThenCountsOnItsOwn) {
    StartInPlay();
    ui().AddCollectibleToUI(1, -5, 1.5f, false, false, {3, 0, 3});
    RunSeconds(0.2);
    ui().AddCollectibleToUI(1, -5, 1.5f, false, false, {4, 0, 3});
    EXPECT_EQ(TextOf(kNumber), "1");  // jumped to the first count's end
    EXPECT_EQ(Icons(), 2u);
    // Only 0.45 s into the second count's own wait of 0.75 s, so the number still stands at 1.
    RunSeconds(0.45);
    EXPECT_EQ(TextOf(kNumber), "1");
    RunSeconds(0.6);
    EXPECT_EQ(TextOf(kNumber), "2");
    EXPECT_EQ(CoinSounds(), 2);
}

TEST_F(CoinCounter, AResetDuringACountEndsItAndThenWritesTheAmount) {
    StartInMainMenu(Stored{.coins = 3});
    ui().AddCollectibleToUI(10, 100, 1, false, false, {3, 0, 3});
    // One second is past the 0.75 s wait, so the count from 3 to 13 is under way.
    RunSeconds(1);
    // The count has to end before the amount is written, or its final value of 13 would replace
    // the 0.
    ui().ResetCoinNumerator(0);
    EXPECT_EQ(TextOf(kNumber), "0");
    RunSeconds(1);
    EXPECT_EQ(TextOf(kNumber), "0");  // the count is over, not resumed
}

TEST_F(CoinCounter, FloatingAmountsAddUpAndLeaveAfterTheLastCall) {
    StartInMainMenu();
    const std::string text = std::string(kSection) + "/CollectedAmountText";
    ui().AddFloatingText(3, 0.25f, {3, 0, 3});
    EXPECT_EQ(TextOf(text), "+3");
    EXPECT_TRUE(ui().coinCounter->_floatingTextOnGoing);
    RunSeconds(1);
    ui().AddFloatingText(3, 0.25f, {3, 0, 3});
    EXPECT_EQ(TextOf(text), "+6");
    EXPECT_FLOAT_EQ(Alpha(text), 1);
    // The first call is now 2.5 s old but the second only 1.5 s, so a timer left over from the
    // first would have hidden the text.
    RunSeconds(1.5);
    EXPECT_TRUE(ui().coinCounter->_floatingTextOnGoing);  // 1.75 s after the second call, not the first
    EXPECT_FLOAT_EQ(Alpha(text), 1);
    RunSeconds(0.7);
    EXPECT_FALSE(ui().coinCounter->_floatingTextOnGoing);
    EXPECT_FLOAT_EQ(Alpha(text), 0);
}

TEST_F(CoinCounter, TheCounterHidesOnlyWhenAskedAndStaysUpAcrossStates) {
    StartInPlay(Stored{.coins = 4});
    // Changing to another state leaves the section up; the explicit call below is what hides it.
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(1);
    EXPECT_TRUE(Active(kSection));
    ui().KillCollectibleSection();
    RunSeconds(0.6);
    EXPECT_FALSE(Active(kSection));
    EXPECT_FLOAT_EQ(Alpha(kNumber), 0);
}

}  // namespace
}  // namespace game::test

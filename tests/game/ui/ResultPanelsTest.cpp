// The success and failure panels: their figures, when their buttons answer, and what a press leads to.
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include "engine/ui/Button.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using ResultPanelsTest = GameUiFixture;

// The coins and factor handed to the success state, and the exact text expected in the panel's own
// figures, on the rewarded button and on the normal one.
struct FigureCase {
    float coins, factor;
    const char* multiplier;
    const char* earned;
    const char* rewardedMultiplier;
    const char* rewardedEarned;
    const char* normalEarned;
};
const FigureCase kFigures[] = {
    {3, 1, "1x", "3", "4x", "12", "3"},
    {3, 1.5f, "1.5x", "4", "6x", "18", "4.5"},
    {0, 1, "1x", "0", "4x", "0", "0"},
    {2500, 1, "1x", "2,500", "4x", "10000", "2500"},
};

TEST_F(ResultPanelsTest, TheSuccessPanelShowsTheLevelsCoinsAndTheRewardedFigures) {
    for (const FigureCase& c : kFigures) {
        SCOPED_TRACE(c.rewardedEarned);
        StartInPlay();
        ui().SetUIState(UIState::SuccessLevel, true, c.coins, c.factor);
        RunSeconds(0.3);  // the dim takes 0.25 s
        ASSERT_TRUE(Active("LevelSuccessSection"));
        EXPECT_EQ(ui().guiActiveState, UIState::InGame);
        RunSeconds(1);
        const std::string title = TextOf("SafeArea/LevelSuccessSection/TitleText");
        EXPECT_NE(std::find(ui().SuccessTexts.begin(), ui().SuccessTexts.end(), title), ui().SuccessTexts.end());
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/MultiplierAmountText"), c.multiplier);
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/EarnedAmountText"), c.earned);
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/ButtonRewarded/RewardedMultiplierAmountText"), c.rewardedMultiplier);
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/ButtonRewarded/EarnedAmountTextButtonRewarded"), c.rewardedEarned);
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/ButtonNormal/NormalMultiplierAmountText"), c.multiplier);
        EXPECT_EQ(TextOf("SafeArea/LevelSuccessSection/ButtonNormal/EarnedAmountTextButtonNormal"), c.normalEarned);
        EXPECT_FLOAT_EQ(Alpha("SafeArea/LevelSuccessSection/ButtonBg"), 1);
        EXPECT_EQ(ui().guiActiveState, UIState::SuccessLevel);
    }
}

TEST_F(ResultPanelsTest, TheEarnedCoinsFlyToTheCounterWhichCountsThemOntoTheStoredTotal) {
    StartInPlay();
    ui().AddCollectibleToUI(1, -5, 1.5f, false, false, {3, 0, 3});  // one coin picked up on the board
    RunSeconds(1.2);
    ASSERT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "1");
    const size_t sectionChildren = At("SafeArea/CollectibleSection").transform().GetChildren().size();

    ui().SetUIState(UIState::SuccessLevel, true, 3, 1.5f);
    // The dim, then the panel's coin icon fades in; then a copy of the counter's icon springs out from
    // 50 pixels above the spot beside the panel's icon.
    auto& section = At("SafeArea/CollectibleSection").transform();
    for (int i = 0; i < 60 && section.GetChildren().size() == sectionChildren; ++i) host->Frame();
    ASSERT_EQ(section.GetChildren().size(), sectionChildren + 1);
    const engine::Vec3 icon = At("SafeArea/LevelSuccessSection/CollectibleIcon").transform().position();
    EXPECT_NEAR(section.GetChildren().back()->position().x, icon.x + 75, 0.05f);
    EXPECT_NEAR(section.GetChildren().back()->position().y, icon.y - 50 + 50, 0.05f);
    RunSeconds(0.05);
    const auto names = Sounds();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("CoinCollect")), 2);
    RunSeconds(0.7);
    // The level's coin is not counted twice: the count starts from the stored 0 and waits 0.75 s.
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "0");
    RunSeconds(0.8);
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "4");  // 0 + trunc(3 x 1.5)
    RunSeconds(0.5);
    EXPECT_EQ(At("SafeArea/CollectibleSection").transform().GetChildren().size(), sectionChildren);
}

TEST_F(ResultPanelsTest, AWinWithNoCoinsFliesNoIconButStillPlaysTheCoinSound) {
    StartInPlay();
    const size_t sectionChildren = At("SafeArea/CollectibleSection").transform().GetChildren().size();
    ui().SetUIState(UIState::SuccessLevel, true, 0, 1);
    // Past the 0.25 s dim and the moment a coin would have set off, so an unchanged number of
    // children means that none was made.
    RunSeconds(0.6);
    EXPECT_EQ(At("SafeArea/CollectibleSection").transform().GetChildren().size(), sectionChildren);
    EXPECT_EQ(Sounds().back(), "CoinCollect");
    RunSeconds(1.5);
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "0");
}

TEST_F(ResultPanelsTest, TheButtonsAnswerOnceAndOnlyAfterTheButtonRowHasFadedIn) {
    StartInPlay(Stored{.level = 2, .coins = 10});
    ui().SetUIState(UIState::SuccessLevel, true, 3, 1);
    RunSeconds(0.3 + 0.3);  // the panel has been open for about 0.3 s
    engine::Button& rewarded = *ui().resultPanels->rewardedSuccessButton.Get();
    engine::Button& normal = *ui().resultPanels->normalSuccessButton.Get();
    // Invoking the event directly needs no pointer and no visible button, which leaves
    // _buttonState as the one thing that can stop the press.
    rewarded.onClick.Invoke();
    EXPECT_FALSE(ui().resultPanels->_buttonState);
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(Sounds().empty() || Sounds().back() != "Button");

    RunSeconds(0.3);
    ASSERT_TRUE(ui().resultPanels->_buttonState);
    // The first press closes the gate for both buttons, so the other two must do nothing: one
    // click sound here, and one win counted below.
    rewarded.onClick.Invoke();
    normal.onClick.Invoke();
    rewarded.onClick.Invoke();
    const auto names = Sounds();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Button")), 1);

    RunSeconds(0.7);  // covered: the follow-up has run once
    // Level 2 becomes 3 and the win count goes from 0 to 1; a follow-up that ran twice would show
    // in both.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), 3);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::WIN_COUNT, 0), 1);
    // The panel's figures are display only: the payout is the session's, which collected nothing here.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::COIN, 0), 10);
    // By this time the cover has let the main menu through, with the panel and its dim switched
    // off behind it.
    RunSeconds(0.5);
    EXPECT_FALSE(Active("LevelSuccessSection"));
    EXPECT_FALSE(Active("SafeArea/DIMBg"));
    RunSeconds(0.3);
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_EQ(TextOf("SafeArea/LevelsSection/LevelBox3/Text"), "3");
    // The menu's counter shows the stored 10 again, not the 3 coins that the panel displayed.
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "10");
}

TEST_F(ResultPanelsTest, TheFailurePanelKeepsTheLevelAndCountsALoss) {
    StartInPlay(Stored{.level = 4});
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(0.3);
    ASSERT_TRUE(Active("LevelFailedSection"));
    RunSeconds(0.6);
    EXPECT_EQ(ui().guiActiveState, UIState::FailLevel);
    const std::string title = TextOf("SafeArea/LevelFailedSection/TitleText");
    EXPECT_NE(std::find(ui().resultPanels->FailTexts.begin(), ui().resultPanels->FailTexts.end(), title), ui().resultPanels->FailTexts.end());
    EXPECT_FLOAT_EQ(Alpha("SafeArea/LevelFailedSection/SadFace"), 1);
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelFailedSection/ButtonNormal"), 0);  // grows in after 1.5 s
    RunSeconds(1.4);
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelFailedSection/ButtonNormal"), 0.65f);

    ui().resultPanels->normalFailButton->onClick.Invoke();
    RunSeconds(0.7);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), 4);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 1);
    RunSeconds(0.4);
    EXPECT_FALSE(Active("LevelFailedSection"));
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelFailedSection/ButtonNormal"), 0);
}

TEST_F(ResultPanelsTest, ClosingTheSuccessPanelEarlyCancelsTheNormalButtonsGrowIn) {
    StartInPlay();
    ui().SetUIState(UIState::SuccessLevel, true, 1, 1);
    RunSeconds(0.25 + 0.6);
    ui().SetUIState(UIState::MainMenu, true, 0, 1);
    RunSeconds(2.5);
    EXPECT_FALSE(Active("LevelSuccessSection"));
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelSuccessSection/ButtonNormal"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelSuccessSection/ButtonRewarded"), 0);
}

TEST_F(ResultPanelsTest, AButtonKindOutsideTheEnumerationIsRejectedAndTheButtonsStayOff) {
    StartInPlay();
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(0.9);
    // The buttons must be answering at this point; otherwise the closed gate checked below would
    // prove nothing.
    ASSERT_TRUE(ui().resultPanels->_buttonState);
    try {
        // The cast makes a value that no enumerator names. The call has to throw rather than fall
        // through to one of the known kinds.
        ui().LevelFailButtons(static_cast<ButtonType>(5));
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        // The message must name both the parameter and the value passed, so that the log alone
        // shows what was wrong.
        EXPECT_NE(std::string(e.what()).find("buttonType"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find('5'), std::string::npos) << e.what();
    }
    // The gate closes before the kind is examined and stays closed after the throw, so the press
    // that follows has no effect: no loss is counted and the panel stays open.
    EXPECT_FALSE(ui().resultPanels->_buttonState);
    ui().resultPanels->rewardedFailButton->onClick.Invoke();
    RunSeconds(1);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 0);
    EXPECT_TRUE(Active("LevelFailedSection"));
}

}  // namespace
}  // namespace game::test

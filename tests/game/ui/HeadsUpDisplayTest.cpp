// The heads-up display of play in its three kinds, and the praise word.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using HeadsUpDisplayTest = GameUiFixture;

// Paths are relative to the canvas, as At() expects; a path that finds nothing throws there
// instead of returning null.
constexpr const char* kSection = "SafeArea/CurrentLevelProgress";
constexpr const char* kRaceText = "SafeArea/CurrentLevelProgress/RaceTypeLevelText";
constexpr const char* kPopUp = "PopUpText";

TEST_F(HeadsUpDisplayTest, TheOutroRunsEvenWhenTheDisplayWasNeverShown) {
    // Start() stops after the first frame, before the main menu's intro is over, and play has not
    // been entered in this run.
    Start();
    engine::GameObject& reset = ui().resetButton->gameObject();
    EXPECT_FALSE(reset.activeSelf());  // deactivated when the manager was created
    RunSeconds(1);
    EXPECT_FALSE(reset.activeSelf());
    // The scale has reached 0 although the button stayed inactive throughout, which shows that the
    // outro did its work on it.
    EXPECT_FLOAT_EQ(reset.transform().localScale().x, 0);
    EXPECT_FALSE(Active(kSection));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeadsUpDisplayTest, TheMainMenuHidesTheDisplayAndShrinksTheRestartButton) {
    StartInPlay();
    ui().SetUIState(UIState::MainMenu, true, 0, 1);
    RunSeconds(0.5);
    EXPECT_TRUE(ui().resetButton->gameObject().activeSelf());
    EXPECT_LT(Alpha("SafeArea/PuzzleIngame/LevelText"), 0.5f);
    RunSeconds(0.3);
    EXPECT_FALSE(ui().resetButton->gameObject().activeSelf());
    EXPECT_FALSE(Active(kSection));
    EXPECT_FLOAT_EQ(Alpha("SafeArea/PuzzleIngame/Image"), 0);
}

// Play again while the menu's outro still runs, before and after the section itself has gone: the
// display comes back whole and stays.
TEST_F(HeadsUpDisplayTest, PlayDuringTheOutroShowsTheDisplayWhole) {
    for (const double outro : {0.2, 0.6}) {
        SCOPED_TRACE(outro);
        StartInPlay();
        ui().SetUIState(UIState::MainMenu, true, 0, 1);
        RunSeconds(outro);
        ui()._isTransition = false;  // the menu's own intro is not what is tested
        ui().SetUIState(UIState::InGame, true, 0, 1);
        RunSeconds(1.5);
        EXPECT_TRUE(Active(kSection));
        EXPECT_TRUE(ui().resetButton->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(ui().resetButton->gameObject().transform().localScale().x, 0.55f);
        EXPECT_FLOAT_EQ(Alpha("SafeArea/PuzzleIngame/LevelText"), 1);
        EXPECT_FLOAT_EQ(Alpha("SafeArea/PuzzleIngame/Image"), 1);
    }
}

TEST_F(HeadsUpDisplayTest, TheNormalKindShowsTheLevelInItsBoxAndAnEmptyBar) {
    StartInMainMenu(Stored{.level = 14});
    // The kind is set before the change to play, so that the intro which follows is the one for
    // this kind.
    ui().headsUpDisplay->GameType = GameType::Normal;
    // A value other than 0 is put in first; otherwise the 0 expected below would also pass if the
    // intro never touched the bar.
    ui().LevelProgressBar()->SetValue(0.7f);
    ui().SetUIState(UIState::InGame, true, 0, 1);
    RunSeconds(0.3);
    // The transition is still running here, so the level number and the emptied bar are in place
    // before the display has finished fading in.
    EXPECT_TRUE(ui()._isTransition);
    EXPECT_EQ(TextOf(std::string(kSection) + "/CurrentLevelBox/Text"), "14");
    EXPECT_FLOAT_EQ(ui().LevelProgressBar()->value(), 0);
    RunSeconds(0.6);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    EXPECT_FLOAT_EQ(Alpha(std::string(kSection) + "/CurrentLevelBox"), 1);
    EXPECT_FLOAT_EQ(Alpha(std::string(kSection) + "/LevelProgressBar"), 1);
    // This kind leaves the restart button off, unlike the default kind, where it is active during
    // play.
    EXPECT_FALSE(ui().resetButton->gameObject().activeSelf());

    ui().SetUIState(UIState::MainMenu, true, 0, 1);
    RunSeconds(0.6);
    EXPECT_FALSE(Active(kSection));
    EXPECT_FLOAT_EQ(Alpha(std::string(kSection) + "/CurrentLevelBox"), 0);
}

// A position and the exact rich text it must produce: the number at size 55, a narrow space at
// size 9, then the suffix at the text's own size.
struct RaceCase {
    int position;
    const char* text;
};
// The suffix goes by the whole number: 1, 2 and 3 have their own, and the other values listed take
// "th", 0 and -1 included. Neighbouring entries differ, so that each update is a change of
// position and pops.
constexpr RaceCase kRaces[] = {
    {1, "<size=55>1</size><size=9> </size>st"},   {2, "<size=55>2</size><size=9> </size>nd"},
    {3, "<size=55>3</size><size=9> </size>rd"},   {4, "<size=55>4</size><size=9> </size>th"},
    {11, "<size=55>11</size><size=9> </size>th"}, {12, "<size=55>12</size><size=9> </size>th"},
    {21, "<size=55>21</size><size=9> </size>th"}, {22, "<size=55>22</size><size=9> </size>th"},
    {0, "<size=55>0</size><size=9> </size>th"},   {-1, "<size=55>-1</size><size=9> </size>th"},
};

TEST_F(HeadsUpDisplayTest, TheRacePositionShowsALargeNumberAndItsSuffix) {
    StartInMainMenu();
    ui().UpdateRacingPos(2);  // not a race display yet: ignored
    EXPECT_EQ(TextOf(kRaceText), "");
    ui().headsUpDisplay->GameType = GameType::Race;
    ui().UpdateRacingPos(2);  // not showing yet: ignored
    EXPECT_EQ(TextOf(kRaceText), "");
    EnterPlay();
    EXPECT_FLOAT_EQ(Alpha(kRaceText), 1);
    auto& tweens = engine::TweenSystem::In(host->world());
    for (const RaceCase& c : kRaces) {
        SCOPED_TRACE(c.position);
        ui().UpdateRacingPos(c.position);
        EXPECT_EQ(TextOf(kRaceText), c.text);
        // The pop sets the scale within the call itself, before a frame has run, then eases back
        // to 1 in under 0.4 s.
        EXPECT_FLOAT_EQ(ScaleOf(kRaceText), 1.5f);
        RunSeconds(0.4);
        EXPECT_FLOAT_EQ(ScaleOf(kRaceText), 1);
        ui().UpdateRacingPos(c.position);  // the same position: no pop
        // Looking for a tween catches a pop at once, without waiting for frames to move the scale.
        EXPECT_TRUE(tweens.Of(At(kRaceText).transform()).empty());
    }
}

TEST_F(HeadsUpDisplayTest, ABurstOfPraiseWordsPopsInOnceAndHidesASecondAfterTheLast) {
    StartInPlay();
    std::vector<std::string> words;
    for (int i = 0; i < 3; ++i) {
        // Without a word of its own the call picks one from SuccessTexts. It is read back straight
        // away, since the next call may replace it.
        ui().PopText(std::nullopt, false, "#52eb80");
        words.push_back(TextOf(kPopUp));
        if (i == 0) {
            EXPECT_FLOAT_EQ(ScaleOf(kPopUp), 1.5f);
        }
        // The calls come at 0, 0.4 and 0.8 s, each within the second the word stays up, so the
        // burst counts as one showing. The loop ends at 1.2 s, 0.4 s after the last call.
        RunSeconds(0.4);
    }
    for (const std::string& w : words)
        EXPECT_NE(std::find(ui().SuccessTexts.begin(), ui().SuccessTexts.end(), w), ui().SuccessTexts.end()) << w;
    EXPECT_EQ(At(kPopUp).GetComponent<engine::Text>()->color(), (engine::Rgba{0, 1, 0, 1}));  // never the asked colour
    EXPECT_FLOAT_EQ(ScaleOf(kPopUp), 1);  // the second and third calls did not pop again
    EXPECT_TRUE(ui().praiseWord->_popTextOnGoing);

    RunSeconds(0.5);  // 0.9 s after the third call
    EXPECT_FLOAT_EQ(Alpha(kPopUp), 1);
    // Now 1.55 s after the third call: the one second hold has passed and the word has had time to
    // leave.
    RunSeconds(0.65);
    EXPECT_FALSE(ui().praiseWord->_popTextOnGoing);
    EXPECT_FLOAT_EQ(Alpha(kPopUp), 0);
    EXPECT_FLOAT_EQ(ScaleOf(kPopUp), 0);
}

TEST_F(HeadsUpDisplayTest, ARepeatedPopPlaysAgainHoldsASecondAndLeaves) {
    StartInPlay();
    ui().PopText("Nice", false, "#52eb80");
    RunSeconds(0.6);
    ui().PopText("Again", true, "#52eb80");
    EXPECT_EQ(TextOf(kPopUp), "Again");
    EXPECT_FLOAT_EQ(ScaleOf(kPopUp), 1.5f);
    // A repeated pop starts over from transparent even though the first word was fully shown, and
    // its sequence must be the sole one under this id.
    EXPECT_FLOAT_EQ(Alpha(kPopUp), 0);
    EXPECT_EQ(engine::TweenSystem::In(host->world()).WithId("popTextSeq").size(), 1u);
    // The timed hide of the first call still comes at its own time, 1 s after it.
    RunSeconds(0.5);
    // 1.1 s after the first call but 0.5 s after the second, so it is the first call's hide that
    // has cleared the flag.
    EXPECT_FALSE(ui().praiseWord->_popTextOnGoing);
    // 2.1 s after the second call, which leaves room for its entrance, the one second hold and its
    // exit.
    RunSeconds(1.6);
    EXPECT_FLOAT_EQ(Alpha(kPopUp), 0);
    EXPECT_FLOAT_EQ(ScaleOf(kPopUp), 0);
}

}  // namespace
}  // namespace game::test

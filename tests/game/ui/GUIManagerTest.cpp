// The UI state machine in the game scene: deferred steps, published states, dropped requests, the
// transition cover, the dimming panel and the restart button.
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using GUIManagerTest = GameUiFixture;
using V = std::vector<std::string>;

// Drives the UI state machine in the game scene. A test starts from stored values, asks for a
// state directly, by key or through the restart button, then advances time in small steps and
// checks just before and just after each expected change. A request acts in stages: some effects
// come at once, deferred steps follow after a short delay, and the new state is published when the
// intros end. Times after a request are running totals of the RunSeconds calls, so changing one
// step shifts the checks that follow it.
TEST_F(GUIManagerTest, AFreshStartShowsTheStripOfLevelOneAndPublishesMainMenuWhenItsIntroEnds) {
    Start(Stored{.level = 1, .coins = 37});
    EXPECT_EQ(ui().guiActiveState, UIState::Preload);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));
    RunSeconds(0.2);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));
    EXPECT_FALSE(Active("SafeArea/CollectibleSection"));

    RunSeconds(0.1);  // the deferred steps have run; the strip's intro holds the state back
    EXPECT_TRUE(Active("SafeArea/LevelsSection"));
    EXPECT_TRUE(Active("SafeArea/ControllerSection"));
    EXPECT_TRUE(Active("SafeArea/CollectibleSection"));
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "37");
    EXPECT_EQ(ui().guiActiveState, UIState::Preload);
    EXPECT_TRUE(ui()._isTransition);

    RunSeconds(0.25);
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_FALSE(ui()._isTransition);
    EXPECT_EQ(PublishedStates(), V{"MainMenu"});
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(TextOf("SafeArea/LevelsSection/LevelBox" + std::to_string(i) + "/Text"), std::to_string(i));
    EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
    EXPECT_FALSE(ui().resetButton->gameObject().activeSelf());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GUIManagerTest, ARequestedInGameShowsTheDisplayAndTheRestartButton) {
    StartInMainMenu(Stored{.level = 3, .coins = 12});
    ui().SetUIState(UIState::InGame, true, 0, 1);
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "0");  // at once
    RunSeconds(0.15);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));  // its outro took 0.125 s
    EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));

    RunSeconds(0.15);
    EXPECT_TRUE(Active("SafeArea/CurrentLevelProgress"));
    engine::GameObject& reset = ui().resetButton->gameObject();
    EXPECT_TRUE(reset.activeSelf());
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    RunSeconds(0.6);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    RunSeconds(0.2);  // the button grows for 0.75 s
    EXPECT_FLOAT_EQ(reset.transform().localScale().x, 0.55f);
    EXPECT_FLOAT_EQ(Alpha("SafeArea/PuzzleIngame/Image"), 1);
    EXPECT_FLOAT_EQ(Alpha("SafeArea/PuzzleIngame/LevelText"), 1);
    EXPECT_EQ(PublishedStates(), (V{"MainMenu", "InGame"}));
    EXPECT_EQ(Managers().gameplayManager()->state, SceneState::MainMenu);  // the UI alone was asked
}

// The two times enclose the delay: 0.2 and 0.3 around a quarter of a second, 0.05 and 0.15 around
// a tenth.
struct DelayCase {
    bool delayBeforeTransition;
    double notYet, done;
};
constexpr DelayCase kDelays[] = {{true, 0.2, 0.3}, {false, 0.05, 0.15}};

TEST_F(GUIManagerTest, DeferredStepsRunAfterAQuarterOrATenthOfASecond) {
    for (const DelayCase& c : kDelays) {
        SCOPED_TRACE(c.delayBeforeTransition);
        // A new start for each case keeps the first case's state and timers out of the second.
        StartInMainMenu();
        ui().SetUIState(UIState::InGame, c.delayBeforeTransition, 0, 1);
        RunSeconds(c.notYet);
        EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
        // Only the difference is run, so the time since the request comes to exactly c.done.
        RunSeconds(c.done - c.notYet);
        EXPECT_TRUE(Active("SafeArea/CurrentLevelProgress"));

        // And the same for the main menu's strip.
        RunSeconds(1);
        ui().SetUIState(UIState::MainMenu, c.delayBeforeTransition, 0, 1);
        RunSeconds(c.notYet);
        EXPECT_FALSE(Active("SafeArea/LevelsSection"));
        RunSeconds(c.done - c.notYet);
        EXPECT_TRUE(Active("SafeArea/LevelsSection"));
    }
}

TEST_F(GUIManagerTest, RequestsDuringAnIntroAreDroppedWithoutReadingTheStore) {
    Start(Stored{.level = 2, .coins = 5});
    RunSeconds(0.3);
    ASSERT_TRUE(ui()._isTransition);
    // The stored values now differ from the 2 and 5 read at the start, so a dropped request that
    // still read them would be noticed below.
    host->store().SetInt(PlayerPreferences::LEVEL, 9);
    PlayerPreferences::Instance(host->world()).UpdateCoins(99);

    PressKey(engine::Key::H);
    ui().SetUIState(UIState::SuccessLevel, true, 3, 1);
    EXPECT_EQ(ui()._currentLevel, 2);
    EXPECT_EQ(ui()._currentCoinAmount, 5);
    // Waiting past the end of the intro shows that the requests were dropped, not queued for
    // later.
    RunSeconds(1);
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_TRUE(Active("SafeArea/LevelsSection"));
    EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
    EXPECT_FALSE(Active("SafeArea/DIMBg"));
    EXPECT_FALSE(Active("LevelSuccessSection"));
}

TEST_F(GUIManagerTest, PreloadIsRejectedAfterTheLevelAndCoinsAreReadAgain) {
    StartInMainMenu(Stored{.level = 4, .coins = 1});
    host->store().SetInt(PlayerPreferences::LEVEL, 7);
    PlayerPreferences::Instance(host->world()).UpdateCoins(42);
    // A plain try block is used because the message is checked too: it must name the parameter and
    // carry the value 0.
    try {
        ui().SetUIState(UIState::Preload, true, 0, 1);
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("uiState"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find('0'), std::string::npos) << e.what();
    }
    // The level and coins are read before the state is checked, so they change even though the
    // request fails.
    EXPECT_EQ(ui()._currentLevel, 7);
    EXPECT_EQ(ui()._currentCoinAmount, 42);
    // The failed request must not take down the menu that was showing or publish a state later.
    RunSeconds(1);
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_TRUE(Active("SafeArea/LevelsSection"));
    EXPECT_EQ(PublishedStates(), V{"MainMenu"});
}

TEST_F(GUIManagerTest, TheKeyHRequestsPlayInAnyState) {
    StartInMainMenu();
    // Another key first, to show that the change comes from H and not from just any key.
    PressKey(engine::Key::G);
    RunSeconds(0.3);
    EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
    PressKey(engine::Key::H);
    RunSeconds(0.3);
    EXPECT_TRUE(Active("SafeArea/CurrentLevelProgress"));
    RunSeconds(0.6);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    // The key moves the UI alone; the gameplay manager remains in its main menu state.
    EXPECT_EQ(Managers().gameplayManager()->state, SceneState::MainMenu);
}

TEST_F(GUIManagerTest, AResultRequestWhileTheDimIsUpOpensNoPanel) {
    StartInMainMenu();
    EnterPlay();
    std::vector<int> followUps;
    ui().DoDimBg([&] { followUps.push_back(1); });
    RunSeconds(0.3);
    EXPECT_EQ(followUps, std::vector<int>{1});
    EXPECT_FLOAT_EQ(Alpha("SafeArea/DIMBg"), 0.5f);
    // The dim is already up, so this second follow-up is not run, neither now nor later.
    ui().DoDimBg([&] { followUps.push_back(2); });

    // The dim is still up here, so the request gets no fail panel and the state remains InGame.
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(1);
    EXPECT_EQ(followUps, std::vector<int>{1});
    EXPECT_FALSE(Active("LevelFailedSection"));
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
}

TEST_F(GUIManagerTest, ASecondResultRequestWhileTheFirstOpensHasNoEffect) {
    StartInMainMenu();
    EnterPlay();
    ui().SetUIState(UIState::SuccessLevel, true, 2, 1);
    RunSeconds(0.1);  // the dim is fading in
    // At 0.1 s the dim is still fading and the success panel isn't open yet, so this request falls
    // into a different gap from the one made below.
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(0.25);  // the success panel's intro holds the requests
    ASSERT_TRUE(Active("LevelSuccessSection"));
    // This one arrives while the success panel is open and its intro still runs.
    ui().SetUIState(UIState::FailLevel, true, 0, 1);
    RunSeconds(1.5);
    EXPECT_FALSE(Active("LevelFailedSection"));
    EXPECT_EQ(ui().guiActiveState, UIState::SuccessLevel);
    EXPECT_EQ(PublishedStates(), (V{"MainMenu", "InGame", "SuccessLevel"}));
}

TEST_F(GUIManagerTest, TheDimFadesToHalfAndBackAndThenDeactivates) {
    StartInMainMenu();
    ui().KillDimBg();  // not up: nothing happens
    EXPECT_FALSE(Active("SafeArea/DIMBg"));
    // An empty follow-up is allowed: the dim then simply fades in.
    ui().DoDimBg({});
    EXPECT_TRUE(Active("SafeArea/DIMBg"));
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha("SafeArea/DIMBg"), 0.5f);
    ui().KillDimBg();
    // The object has to stay active while it fades, since switching it off at once would cut the
    // fade short.
    RunSeconds(0.2);
    EXPECT_TRUE(Active("SafeArea/DIMBg"));
    EXPECT_LT(Alpha("SafeArea/DIMBg"), 0.5f);
    RunSeconds(0.1);
    EXPECT_FALSE(Active("SafeArea/DIMBg"));
    EXPECT_FLOAT_EQ(Alpha("SafeArea/DIMBg"), 0);
}

TEST_F(GUIManagerTest, TheCoverGrowsForPointSixFiveSecondsThenFadesAndShrinksToNothing) {
    StartInMainMenu();
    const float height = static_cast<float>(engine::Screen::In(host->world()).height());
    auto& rect = *At("Transition").GetComponent<engine::RectTransform>();
    int covered = 0;
    // The size is checked inside the follow-up because that is the covered moment itself; at a
    // screen height of 853 each side would be 1066.25.
    ui().DoTransition([&] {
        ++covered;
        EXPECT_FLOAT_EQ(rect.sizeDelta().x, 1.25f * height);
        EXPECT_FLOAT_EQ(rect.sizeDelta().y, 1.25f * height);
    });
    RunSeconds(0.05);
    for (const char* part : {"Transition", "Transition/tra", "Transition/im", "Transition/tx"})
        EXPECT_FLOAT_EQ(Alpha(part), 1) << part;
    // The total is 0.6 s, just under the 0.65 s of growth, so the follow-up has not run yet.
    RunSeconds(0.55);
    EXPECT_EQ(covered, 0);
    EXPECT_GT(rect.sizeDelta().x, 0.9f * 1.25f * height);
    RunSeconds(0.1);
    EXPECT_EQ(covered, 1);
    // At 0.9 s in total the quarter-second wait after the covered moment is just ending, so the
    // image is still opaque.
    RunSeconds(0.2);  // the fade waits a quarter of a second
    EXPECT_FLOAT_EQ(Alpha("Transition/im"), 1);
    RunSeconds(0.45);
    for (const char* part : {"Transition", "Transition/tra", "Transition/im", "Transition/tx"})
        EXPECT_FLOAT_EQ(Alpha(part), 0) << part;
    EXPECT_EQ(rect.sizeDelta(), (engine::Vec2{0, 0}));
    // Checked again at the end, because fading out must not run the follow-up a second time.
    EXPECT_EQ(covered, 1);
}

TEST_F(GUIManagerTest, TheCoverStillRunsItsFollowUpWhenItsRectangleIsGoneMidway) {
    StartInMainMenu();
    int covered = 0;
    ui().DoTransition([&] { ++covered; });
    RunSeconds(0.2);
    // Only the rectangle component is destroyed, 0.2 s into the growth; the object and its images
    // stay, so the fade can still be checked.
    host->world().scene().Destroy(*At("Transition").GetComponent<engine::RectTransform>());
    // The total of 0.8 s is past the usual covered moment at 0.65 s, so losing the rectangle must
    // not hold back the follow-up.
    RunSeconds(0.6);
    EXPECT_EQ(covered, 1);
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(Alpha("Transition/im"), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

struct ScreenCase {
    int width, height, renderHeight;
};
// The height is 480 * height / width without its fraction: 480 * 1920 / 1080 = 853.3 gives 853,
// and 480 * 2340 / 1080 gives 1040.
constexpr ScreenCase kScreens[] = {{1080, 1920, 853}, {1080, 2340, 1040}, {720, 1280, 853}};

TEST_F(GUIManagerTest, TheRenderResolutionIs480WideAtTheScreensAspect) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.height);
        engine::Screen::Device device;
        device.width = c.width;
        device.height = c.height;
        // The safe area spans the whole screen, so the cases differ in size alone.
        device.safeArea = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        Start(Stored{.device = device});
        const auto& screen = engine::Screen::In(host->world());
        EXPECT_EQ(screen.width(), 480);
        EXPECT_EQ(screen.height(), c.renderHeight);
        EXPECT_EQ(screen.refreshRate(), 60);
        EXPECT_EQ(screen.targetFrameRate(), 60);
        EXPECT_EQ(screen.vSyncCount(), 0);
    }
}

TEST_F(GUIManagerTest, TheRestartButtonStopsAllSoundCoversTheScreenAndRestartsTheLevel) {
    StartInMainMenu(Stored{.level = 6, .coins = 10});
    EnterPlay();
    auto& audioObject = Managers().audioManager()->gameObject();
    auto* source = audioObject.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // A sound must be playing before the button is pressed, so that there is something to stop.
    Managers().audioManager()->PlaySfx("Death", 1);
    ASSERT_TRUE(source->isPlaying());
    // Taken after the sound above, so the comparisons below count just the plays that the button
    // causes.
    const size_t playsBefore = sounds->plays.size();

    engine::Button& reset = *ui().resetButton.Get();
    reset.onClick.Invoke();
    // This flag guards the restart button and is set at once by the click; _isTransition is a
    // separate one that holds back state requests during an intro.
    EXPECT_TRUE(ui().isTransition);
    // The size is compared first, so back() is read only when a new play has been recorded.
    EXPECT_TRUE(sounds->plays.size() == playsBefore + 1 && sounds->plays.back().clip == "Button");
    EXPECT_FALSE(sounds->stops.empty());
    reset.onClick.Invoke();  // ignored: the first one still runs
    EXPECT_EQ(sounds->plays.size(), playsBefore + 1);

    // At 0.6 s the cover is not yet full, so the play display must still be there behind it.
    RunSeconds(0.6);
    EXPECT_TRUE(Active("SafeArea/CurrentLevelProgress"));
    RunSeconds(0.1);  // covered: the session ends and the main menu is asked for
    RunSeconds(0.4);
    EXPECT_TRUE(ui().isTransition);
    // The total is now 1.3 s, and the flag was due to clear at 0.65 + 0.5 = 1.15 s.
    RunSeconds(0.2);
    EXPECT_FALSE(ui().isTransition);  // cleared 0.5 s after the covered moment
    EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
    RunSeconds(0.2);  // the button shrinks for 0.75 s
    EXPECT_FALSE(reset.gameObject().activeSelf());
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    // A restart is neither a win nor a loss: the level stays at 6 in the manager and in the store,
    // and both counts stay at zero.
    EXPECT_EQ(Managers().levelManager()->currentLevel(), 6);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), 6);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::WIN_COUNT, 0), 0);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LOSE_COUNT, 0), 0);
}

TEST_F(GUIManagerTest, ASecondRestartWithinTheCoverAndHalfASecondAfterIsIgnored) {
    StartInMainMenu();
    EnterPlay();
    engine::Button& reset = *ui().resetButton.Get();
    reset.onClick.Invoke();
    // 1.05 s is after the covered moment but before 1.15 s, when the button accepts clicks again.
    RunSeconds(0.65 + 0.4);
    reset.onClick.Invoke();
    // Counts the button sounds afresh on each call, so it can be used before and after the last
    // click.
    auto buttons = [&] {
        const auto names = Sounds();
        return std::count(names.begin(), names.end(), std::string("Button"));
    };
    EXPECT_EQ(buttons(), 1);
    RunSeconds(0.2);
    EXPECT_FALSE(ui().isTransition);
    // Now 1.25 s after the first click, this one is accepted and plays the second button sound.
    reset.onClick.Invoke();
    EXPECT_EQ(buttons(), 2);
}

}  // namespace
}  // namespace game::test

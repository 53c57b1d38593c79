// The main menu's level strip: which numbers, sprites, keys and progress it shows for the stored level.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "engine/tween/TweenSystem.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using LevelStripTest = GameUiFixture;

// Boxes count from 1 to 5, whatever level numbers they show; keys sit at 1 to 4, and the fifth
// place has the skull instead.
std::string Box(int i) { return "SafeArea/LevelsSection/LevelBox" + std::to_string(i); }
std::string Key(int i) { return "SafeArea/LevelsSection/Level" + std::to_string(i) + "KeyIcon"; }

// One stored level and the whole strip it must give. Both strings use box positions, not level
// numbers, and progress is on the slider's scale, 20 for each completed box.
struct StripCase {
    int level;
    int firstBox;         ///< number on box 1; the others follow
    const char* sprites;  ///< C completed, * current, N next
    const char* keys;     ///< boxes whose key shows
    bool skullPulses;
    float progress;
};
// Groups start at 1, 6, 11 and so on. Level 12 falls in 11 to 15, so box 1 shows 11, one box is
// completed and progress is 20. A key shows until its box is completed: key 2 is still there at
// level 2 and gone at level 3. The skull pulses when the fifth box is current.
constexpr StripCase kStrips[] = {
    {1, 1, "*NNNN", "24", false, 0},  {2, 1, "C*NNN", "24", false, 20}, {3, 1, "CC*NN", "4", false, 40},
    {5, 1, "CCCC*", "", true, 80},    {6, 6, "*NNNN", "24", false, 0},  {10, 6, "CCCC*", "", true, 80},
    {12, 11, "C*NNN", "24", false, 20},
    // Stored values the game cannot use are read as the nearest it can: 1, or the progress limit.
    {0, 1, "*NNNN", "24", false, 0},  {-40, 1, "*NNNN", "24", false, 0},
    {std::numeric_limits<int>::max(), PlayerPreferences::kLimit - 4, "CCCC*", "", true, 80},
};

// Turns a box's sprite into a letter, so that a whole strip compares as one string. A sprite that
// is none of the three gives '?', which matches no expected strip and marks the box in the failure
// message.
char SpriteLetter(const GUIManager& ui, const engine::Image& image) {
    if (image.sprite == ui.levelStrip->_levelCompletedSprite) return 'C';
    if (image.sprite == ui.levelStrip->_levelCurrentSprite) return '*';
    if (image.sprite == ui.levelStrip->_levelNextSprite) return 'N';
    return '?';
}

TEST_F(LevelStripTest, TheStripShowsTheGroupOfFiveThatHoldsTheStoredLevel) {
    for (const StripCase& c : kStrips) {
        SCOPED_TRACE(c.level);
        StartInMainMenu(Stored{.level = c.level});
        std::string sprites, keys;
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(TextOf(Box(i) + "/Text"), std::to_string(c.firstBox + i - 1));
            EXPECT_FLOAT_EQ(Alpha(Box(i)), 1);
            EXPECT_FLOAT_EQ(Alpha(Box(i) + "/Text"), 1);
            sprites += SpriteLetter(ui(), *At(Box(i)).GetComponent<engine::Image>());
            // The fifth box is left out because it has no key, and At() throws for a path that
            // does not exist.
            if (i < 5 && Alpha(Key(i)) == 1) keys += std::to_string(i);
            // Passed boxes are smaller; the current one pulses between 1 and 1.15.
            const float scale = ScaleOf(Box(i));
            if (sprites.back() == 'C') {
                EXPECT_FLOAT_EQ(scale, 0.85f);
            } else if (sprites.back() == 'N') {
                EXPECT_FLOAT_EQ(scale, 1);
            } else {
                // The pulse is caught somewhere along its way, so the bounds are strict: exactly 1
                // would mean that it had not started.
                EXPECT_GT(scale, 1);
                EXPECT_LT(scale, 1.15f);
            }
        }
        EXPECT_EQ(sprites, c.sprites);
        EXPECT_EQ(keys, c.keys);
        auto& skull = At("SafeArea/LevelsSection/Level5SkullIcon").transform();
        // The skull's pulse is read from its tweens rather than its scale, which could happen to
        // be 1 at the moment of the check.
        EXPECT_EQ(!engine::TweenSystem::In(host->world()).Of(skull).empty(), c.skullPulses);
        EXPECT_FLOAT_EQ(Alpha("SafeArea/LevelsSection/Level5SkullIcon"), 1);  // on every strip
        EXPECT_FLOAT_EQ(At("SafeArea/LevelsSection/LevelProgress").GetComponent<engine::Slider>()->value(), c.progress);
        EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelsSection/LevelProgress"), 1);
        EXPECT_FLOAT_EQ(Alpha("SafeArea/LevelsSection/ChestIcon"), 1);
    }
}

TEST_F(LevelStripTest, TheShineTurnsAFullCircleEveryFiveSecondsAndStopsWhereItIsOnTheOutro) {
    StartInMainMenu();
    auto& shine = At("SafeArea/LevelsSection/ShineEffect").transform();
    const float before = shine.localEulerAngles().z;
    RunSeconds(1.25);  // a quarter turn, clockwise
    // Adding 360 before the remainder handles the wrap past zero: from 10 to 280 degrees gives 10
    // - 280 + 360 = 90. At 72 degrees a second, the tolerance of 5 is about four frames.
    EXPECT_NEAR(std::fmod(before - shine.localEulerAngles().z + 360.0f, 360.0f), 90, 5);

    ui().SetUIState(UIState::InGame, true, 0, 1);
    // Longer than the strip's 0.125 s outro, so the angle read next is the one the shine must
    // keep.
    RunSeconds(0.2);
    const float stopped = shine.localEulerAngles().z;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(shine.localEulerAngles().z, stopped);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));
    EXPECT_FALSE(Active("SafeArea/ControllerSection"));
    // The outro also returns the keys and the progress bar to their hidden values, from which the
    // next intro brings them in.
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(Alpha(Key(i)), 0);
    EXPECT_FLOAT_EQ(ScaleOf("SafeArea/LevelsSection/LevelProgress"), 0);
}

TEST_F(LevelStripTest, TheNextMainMenuEndsTheOldPulseAndShowsTheNewLevel) {
    // With level 2 stored, box 2 is the one that pulses in the first main menu.
    StartInPlay(Stored{.level = 2});
    // Written to the store alone, without telling the strip, so the next main menu has to read the
    // level again.
    host->store().SetInt(PlayerPreferences::LEVEL, 3);  // as a win stores it
    ui().SetUIState(UIState::MainMenu, true, 0, 1);
    RunSeconds(0.6);
    // Box 2 is now a completed one and rests at 0.85. A pulse left over from the first menu would
    // keep moving its scale away from that.
    EXPECT_FLOAT_EQ(ScaleOf(Box(2)), 0.85f);  // no longer pulsing
    EXPECT_TRUE(engine::TweenSystem::In(host->world()).Of(At(Box(2)).transform()).empty());
    EXPECT_GT(ScaleOf(Box(3)), 1);
}

TEST_F(LevelStripTest, AMainMenuRequestWhileTheStripIsStillOnItsWayOutLeavesItAndPublishesNothing) {
    StartInMainMenu();
    ui().SetUIState(UIState::InGame, false, 0, 1);
    // Its deferred steps come after 0.1 s, while the strip's 0.125 s outro still runs.
    ui().SetUIState(UIState::MainMenu, false, 0, 1);
    // Covers both the 0.1 s delay of the second request and the end of the outro it ran into.
    RunSeconds(0.2);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));
    EXPECT_FALSE(Active("SafeArea/ControllerSection"));  // the hint's outro, too, was still running
    RunSeconds(1);
    EXPECT_FALSE(Active("SafeArea/LevelsSection"));
    // The first MainMenu comes from the start of the run. The second request never took effect, so
    // it adds no entry after InGame.
    EXPECT_EQ(PublishedStates(), (std::vector<std::string>{"MainMenu", "InGame"}));
}

TEST_F(LevelStripTest, ProgressAtTheIntLimitIsShownAndCountedAtTheGamesLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Both values are stored far above what the game accepts, so the clamp has to happen on
    // reading.
    StartInMainMenu(Stored{.level = kMax, .coins = kMax});
    const std::string limit = std::to_string(PlayerPreferences::kLimit);
    EXPECT_EQ(TextOf(Box(5) + "/Text"), limit);
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), limit);
    // A win and its coins add nothing beyond the limit.
    Managers().levelManager()->GainCoins(kMax);
    Managers().levelManager()->OnLevelSuccess();
    // The default of 0 makes a missing key fail here instead of passing as the limit.
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::LEVEL, 0), PlayerPreferences::kLimit);
    EXPECT_EQ(host->store().GetInt(PlayerPreferences::COIN, 0), PlayerPreferences::kLimit);
    RunSeconds(0.5);
    EXPECT_EQ(Managers().levelManager()->currentLevel(), PlayerPreferences::kLimit);
    // Play must still have a world to run at the highest level, not just a number to show.
    ASSERT_NE(Managers().gameplayManager()->world, nullptr);
}

}  // namespace
}  // namespace game::test

// The desktop game as players expect it: pausing, settings that last, and play by keys alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/ui/KeyboardPlay.h"
#include "game/ui/PauseSection.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Key;
using game::Direction;
using game::GameSettings;
using game::SceneState;
using game::UIState;
using play::PlayHarness;

// Seconds left for the success panel after its state is reported and before Enter is pressed on
// it.
constexpr double kPanelSettles = 2.5;

engine::Input& InputOf(PlayHarness& game) { return *game.world().GetSystem<engine::Input>(); }

/// A key press as a keyboard makes it: down in one frame, up in the next; `shift` is held around it.
void Press(PlayHarness& game, Key key, bool shift = false) {
    // Posted events are taken up by the next Frame(), so each of the two frames sees one half of
    // the press.
    engine::Input& input = InputOf(game);
    using T = engine::InputEvent::Type;
    // Shift is posted ahead of the key and released after it, so the key is seen with Shift held.
    if (shift) input.Post(engine::InputEvent::KeyPress(T::KeyDown, Key::Shift));
    input.Post(engine::InputEvent::KeyPress(T::KeyDown, key));
    game.Frame();
    input.Post(engine::InputEvent::KeyPress(T::KeyUp, key));
    if (shift) input.Post(engine::InputEvent::KeyPress(T::KeyUp, Key::Shift));
    game.Frame();
}

// The overlay and the key handler are looked up in the scene on each call and must exist there, as
// the result is dereferenced unchecked.
game::PauseSection& Overlay(PlayHarness& game) {
    return *game.world().scene().FindObjectOfType<game::PauseSection>();
}

game::KeyboardPlay& Keys(PlayHarness& game) { return *game.world().scene().FindObjectOfType<game::KeyboardPlay>(); }

// Takes the world and not the harness, so the tests that build a GameHost directly can use it too.
GameSettings& Settings(engine::World& world) { return *GameSettings::Find(world); }

// The first swipe starts play and the second sends a ball to the left. The pause has to catch that
// ball in flight, otherwise its unchanged position would prove nothing.
TEST(Pause, EscapeStopsGameTimeAndTheBallInFlightUntilResumed) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({4, 5}, Direction::Up);
    ASSERT_TRUE(game.WaitForUI(UIState::InGame));
    engine::GameObject* ball = game.BallAt({1, 1});
    ASSERT_NE(ball, nullptr);
    game.Swipe({1, 1}, Direction::Left);
    game.Frame();  // the ball is on its way

    Press(game, Key::Escape);
    ASSERT_EQ(Overlay(game).mode(), game::PauseSection::Mode::Paused);
    // Read after the key press has been handled, so the clock has already stopped and can be
    // compared exactly after 2 s of frames.
    const double frozenAt = game.world().time().time();
    const engine::Vec3 where = ball->transform().position();
    game.RunSeconds(2);
    EXPECT_EQ(game.world().time().time(), frozenAt);
    EXPECT_EQ(game.world().time().timeScale(), 0.0f);
    EXPECT_EQ(ball->transform().position().x, where.x);
    EXPECT_TRUE(game.world().GetSystem<engine::AudioSystem>()->mixer().isPaused());
    ASSERT_EQ(game.Traced("pause").size(), 1u);
    EXPECT_EQ(game.Traced("pause")[0].data["reason"], "key");
    EXPECT_TRUE(game.Traced("resume").empty());

    Press(game, Key::Escape);
    EXPECT_FALSE(Overlay(game).isOpen());
    EXPECT_EQ(game.Traced("resume").size(), 1u);
    EXPECT_FALSE(game.world().GetSystem<engine::AudioSystem>()->mixer().isPaused());
    game.RunSeconds(0.3);
    EXPECT_GT(game.world().time().time(), frozenAt);
    // Left lowers x, so a smaller value shows that the ball went on with its roll after the
    // resume.
    EXPECT_LT(ball->transform().position().x, where.x);
}

// A swipe on a ball at rest while the overlay is open is not taken: no swipe sound, and after resuming
// the ball is where it was.
TEST(Pause, ASwipeOnARestingBallUnderTheOverlayIsNotTaken) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({4, 5}, Direction::Up);
    ASSERT_TRUE(game.WaitForUI(UIState::InGame));
    game.RunSeconds(1.5);  // the first ball has come to rest in its glass
    engine::GameObject* ball = game.BallAt({1, 1});
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 where = ball->transform().position();
    const auto swipeSounds = [&] {
        const auto all = game.Sounds();
        return std::count(all.begin(), all.end(), "Swipe");
    };
    const auto swipes = swipeSounds();

    Press(game, Key::Escape);
    ASSERT_EQ(Overlay(game).mode(), game::PauseSection::Mode::Paused);
    game.Swipe({1, 1}, Direction::Left);
    game.RunSeconds(0.5);
    Press(game, Key::Escape);
    ASSERT_FALSE(Overlay(game).isOpen());
    game.RunSeconds(1.5);
    EXPECT_EQ(swipeSounds(), swipes);
    EXPECT_FLOAT_EQ(ball->transform().position().x, where.x);
    EXPECT_FLOAT_EQ(ball->transform().position().z, where.z);
}

// Focus works one way: losing it opens the overlay, but getting it back leaves the game paused
// until the player resumes.
TEST(Pause, LosingFocusPausesAndResumeGivesTimeBack) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    InputOf(game).Post(engine::InputEvent::Focus(false));
    game.Frame();
    ASSERT_TRUE(Overlay(game).isOpen());
    ASSERT_EQ(game.Traced("pause").size(), 1u);
    EXPECT_EQ(game.Traced("pause")[0].data["reason"], "focus");
    InputOf(game).Post(engine::InputEvent::Focus(true));
    game.RunSeconds(0.5);
    EXPECT_TRUE(Overlay(game).isOpen()) << "coming back does not resume by itself";

    game.Click("Resume");
    EXPECT_FALSE(Overlay(game).isOpen());
    EXPECT_EQ(game.world().time().timeScale(), 1.0f);
    EXPECT_EQ(game.Traced("resume").size(), 1u);
}

TEST(Pause, RestartFromTheOverlayTakesTheRestartButtonsPath) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({4, 5}, Direction::Up);
    ASSERT_TRUE(game.WaitForUI(UIState::InGame));
    game.Frame();  // the corner button shows from the frame after
    game.Click("PauseButton");
    ASSERT_TRUE(Overlay(game).isOpen());
    EXPECT_EQ(game.Traced("pause")[0].data["reason"], "button");
    // Turns false when the board is destroyed, which is how the test knows that the restart
    // replaced the board and did not just return to the menu.
    const engine::Ref<engine::GameObject> firstBoard = game.gameplay().world;
    game.Click("Restart");
    // Counts the run so far, so the two clicks on the pause button and on Restart together make
    // one button sound.
    EXPECT_EQ(game.SoundCount("Button"), 1);
    ASSERT_TRUE(game.RunUntil([&] { return !firstBoard; }, 3));
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
}

// In the menu there is no play to pause, so the same key opens the overlay in its quit question.
// The first round declines and must leave the request unset; the second accepts.
TEST(Pause, EscapeInTheMainMenuAsksBeforeQuitting) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    Press(game, Key::Escape);
    ASSERT_EQ(Overlay(game).mode(), game::PauseSection::Mode::AskQuit);
    game.Click("Resume");  // labelled Back here
    EXPECT_FALSE(Overlay(game).isOpen());
    EXPECT_FALSE(game.world().quitRequested());

    Press(game, Key::Escape);
    game.Click("Quit");
    EXPECT_TRUE(game.world().quitRequested());
    EXPECT_EQ(game.Traced("quit").size(), 1u);
}

TEST(Settings, EachSettingLastsIntoTheNextRunAndTakesEffect) {
    testing_support::TempDir dir;
    // Both hosts get the same data folder. It is the one thing they share, so a value seen by the
    // second must have been stored by the first.
    auto config = [&] {
        game::GameConfig c;
        c.dataDir = dir.path();
        c.contentDir = testing_support::SourceContentDir();
        return c;
    };
    {
        // The block ends this host before the second opens the same folder.
        game::GameHost first(config());
        GameSettings& s = Settings(first.world());
        // The defaults of an empty data folder. All the values set below differ from them, so the
        // second run cannot pass by falling back to defaults.
        EXPECT_EQ(s.volume(), 100);
        EXPECT_FALSE(s.muted() || s.reducedMotion() || s.fullScreen());
        EXPECT_TRUE(s.haptics());
        s.SetVolume(140);  // clamped
        EXPECT_EQ(s.volume(), 100);
        s.SetVolume(30);
        s.SetMuted(true);
        s.SetHaptics(false);
        s.SetReducedMotion(true);
        s.SetFullScreen(true);
    }
    game::GameHost second(config());
    second.LoadScene();
    second.Frame();
    const GameSettings& s = Settings(second.world());
    EXPECT_EQ(s.volume(), 30);
    EXPECT_TRUE(s.muted() && !s.haptics() && s.reducedMotion() && s.fullScreen());
    // The fallback of -1 is not a valid volume, so a key that was never written cannot pass as a
    // stored one.
    EXPECT_EQ(second.store().GetInt(GameSettings::SFX_VOLUME, -1), 30);
    auto* audio = second.world().GetSystem<engine::AudioSystem>();
    EXPECT_TRUE(audio->isMuted());
    // A volume of 30 becomes a gain of 0.3 even though the sound is muted: muting is kept apart,
    // so unmuting can bring the old volume back.
    EXPECT_FLOAT_EQ(audio->mixer().masterGain(), 0.3f);
    EXPECT_FALSE(second.world().GetSystem<engine::Haptics>()->isEnabled());
    EXPECT_TRUE(engine::Screen::In(second.world()).windowFullScreen());
}

TEST(Settings, ThePanelChangesAndStoresThemAndMAndF11WorkAnywhere) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Frame();  // the gear shows from the frame after
    game.Click("GearButton");
    game.Swipe({4, 5}, Direction::Up);  // under the panel: no ball takes it
    game.RunSeconds(0.5);
    // A swipe that reached a ball would have started play, so the unchanged state shows that the
    // panel took it.
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    game.Click("VolumeDown");
    game.Click("Haptics");
    game.Click("ReducedMotion");
    game.Click("FullScreen");
    // One click lowers the volume from 100 to 90. The other three settings flip from their
    // defaults: haptics on to off, reduced motion and full screen off to on.
    EXPECT_EQ(game.store().GetInt(GameSettings::SFX_VOLUME, -1), 90);
    EXPECT_EQ(game.store().GetInt(GameSettings::HAPTICS, -1), 0);
    EXPECT_EQ(game.store().GetInt(GameSettings::REDUCED_MOTION, -1), 1);
    EXPECT_EQ(game.store().GetInt(GameSettings::FULL_SCREEN, -1), 1);
    game.Click("Back");

    // Toggles the value the panel has just stored, from 1 back to 0, with the panel closed.
    Press(game, Key::F11);
    EXPECT_EQ(game.store().GetInt(GameSettings::FULL_SCREEN, -1), 0);
    Press(game, Key::M);
    EXPECT_EQ(game.store().GetInt(GameSettings::MUTE, -1), 1);
    // Muted, a swipe's sound never reaches the audio backend.
    const size_t sounds = game.Traced("sound").size();
    game.Swipe({4, 5}, Direction::Up);
    game.RunSeconds(1);
    // Shows that the swipe was taken. Without this, the silence below could just mean that nothing
    // had happened.
    EXPECT_EQ(game.gameplay().state, SceneState::InGame);
    EXPECT_EQ(game.Traced("sound").size(), sounds);
    EXPECT_TRUE(game.world().GetSystem<engine::AudioSystem>()->mixer().voices().empty());
}

// Reduced motion stops the confetti; no shake moves a glass's walls either way (a shaken wall can wedge a
// ball on the rim).
TEST(Settings, ReducedMotionRunsNoShakesAndNoConfetti) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        PlayHarness game;
        // Set before the scene is played, so the whole run from the menu to the win goes by the
        // setting.
        Settings(game.world()).SetReducedMotion(reduced);
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        // Three swipes on three balls, enough to win the level.
        game.Swipe({1, 1}, Direction::Left);
        game.Swipe({5, 1}, Direction::Right);
        game.Swipe({4, 5}, Direction::Up);
        size_t shaking = 0;
        bool confetti = false;
        auto& tweens = engine::TweenSystem::In(game.world());
        // Tweens and confetti are sampled inside the wait, since both can come and go before the
        // win. The highest count and a flag that stays set keep what was seen on the way.
        ASSERT_TRUE(game.RunUntil([&] {
            for (engine::GameObject* body : game.world().scene().FindGameObjectsWithTag("BallCup"))
                shaking = std::max(shaking, tweens.Of(body->transform()).size());
            const engine::GameObject* vfx = game.world().scene().FindWithTag("ConfettiWin");
            confetti = confetti || (vfx && vfx->activeSelf());
            return game.gameplay().state == SceneState::WinStage;
        }, 10));
        game.RunSeconds(0.5);
        EXPECT_EQ(shaking, 0u);
        EXPECT_EQ(confetti, !reduced);
    }
}

/// Seconds from the coin's sound to the arrival of its flying icon at the counter.
double CoinFlight(bool reduced) {
    PlayHarness game;
    Settings(game.world()).SetReducedMotion(reduced);
    EXPECT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({4, 5}, Direction::Up);  // over the coin on (4, 6)
    game.RunSeconds(4);
    // -1 stands for not seen. The checks after the loops reject it, so a missing event fails
    // instead of yielding a false duration.
    double collected = -1, arrived = -1;
    for (const auto& e : game.Traced("sound"))
        if (e.data["clip"] == "CoinCollect") collected = e.time;
    // The flying icon is destroyed on arrival, so its removal from the scene marks the end of the
    // flight.
    for (const auto& e : game.Traced("object.destroyed"))
        if (e.data["name"] == "CollectibleIconCopy") arrived = e.time;
    EXPECT_GE(collected, 0);
    EXPECT_GT(arrived, collected);
    return arrived - collected;
}

TEST(Settings, ReducedMotionHalvesTheCoinIconsFlight) {
    const double normal = CoinFlight(false), reduced = CoinFlight(true);
    // Events fall on whole frames, so the tolerance is two frames at 60 per second, about 0.033 s.
    // A normal flight of 1 s would allow 0.467 to 0.533 s.
    EXPECT_NEAR(reduced, normal / 2, 2.0 / 60);
}

// Cells are ordered by i and then by j: (1, 1), (4, 5), (5, 1). Going forward from the last wraps
// to the first, and going back from the first wraps to the last.
TEST(Keys, TabMovesTheRingOverFreeBallsInCellOrder) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // Positions are rounded to whole cells for the comparison. With no ball highlighted the result
    // is (-1, -1), which matches no cell.
    auto ringedCell = [&] {
        const engine::GameObject* ball = Keys(game).highlighted();
        return ball ? std::pair{std::lround(ball->transform().position().x), std::lround(ball->transform().position().z)}
                    : std::pair{-1L, -1L};
    };
    Press(game, Key::Tab);  // shows the ring where it starts
    EXPECT_EQ(ringedCell(), std::pair(1L, 1L));
    Press(game, Key::Tab);
    EXPECT_EQ(ringedCell(), std::pair(4L, 5L));
    Press(game, Key::Tab);
    EXPECT_EQ(ringedCell(), std::pair(5L, 1L));
    Press(game, Key::Tab);
    EXPECT_EQ(ringedCell(), std::pair(1L, 1L));
    Press(game, Key::Tab, true);
    EXPECT_EQ(ringedCell(), std::pair(5L, 1L));
    // The pad's left button steps back just as Shift+Tab does, here from (5, 1) to (4, 5).
    Press(game, Key::PadLeft);
    EXPECT_EQ(ringedCell(), std::pair(4L, 5L));
}

TEST(Keys, LevelOneIsWonWithKeysAloneAndTheSuccessPanelTakesEnter) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // Gives the ball time to drop into its glass, after which it is no longer free and the ring
    // moves on. The key presses below count on where the ring is by then.
    auto rest = [&] { game.RunSeconds(3); };
    Press(game, Key::Tab);   // ring on (1, 1)
    Press(game, Key::Left);  // into the glass on the left
    rest();                  // the ring is back on the first free ball, (4, 5)
    Press(game, Key::Tab);   // (5, 1)
    Press(game, Key::Right);
    rest();
    Press(game, Key::Up);    // (4, 5), over the coin into the far glass
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 10));
    // One swipe sound per ball: an arrow key plays it as a swipe does, and Tab adds none.
    EXPECT_EQ(game.SoundCount("Swipe"), 3);
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel));
    game.RunSeconds(kPanelSettles);
    Press(game, Key::Return);
    EXPECT_EQ(game.SoundCount("Button"), 1);
    // The next level's number in the store shows that Enter went through the panel's button and
    // did more than play its sound.
    ASSERT_TRUE(game.RunUntil([&] { return game.store().GetInt(game::PlayerPreferences::LEVEL, 0) == 2; }, 3));
}

}  // namespace

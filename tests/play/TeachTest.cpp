// Each prop is taught once: a card at the first level of the catalogue where it stands, before the first
// swipe, gone with a tap, a key or the first swipe, never again by itself, and all of them again from the
// settings panel.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/TeachSection.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::TeachSection;
using game::UIState;
using play::PlayHarness;
using Prop = TeachSection::Prop;

TeachSection& Cards(PlayHarness& game) { return *game.world().scene().FindObjectOfType<TeachSection>(); }

// The props each card is shown for, in order, as traced.
std::vector<std::string> Taught(PlayHarness& game) {
    std::vector<std::string> out;
    for (const auto& e : game.Traced("teach")) out.push_back(e.data["prop"]);
    return out;
}

const char* NameOf(Prop p) {
    constexpr const char* kNames[] = {"trap", "tile", "finish", "coin"};
    return kNames[static_cast<int>(p)];
}

// The cards a new player meets on each level are the props that level is the first to have.
TEST(Teach, ANewPlayerMeetsEachPropsCardAtItsFirstLevel) {
    std::vector<std::string> met;
    int seenBits = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        PlayHarness game({.level = level});
        // The props this level has that no earlier one has, from the model.
        std::vector<std::string> expected;
        const auto board = game::SlotBoard(game.world(), level);
        for (Prop p : TeachSection::kProps)
            if (TeachSection::Has(board, p) && (seenBits & (1 << static_cast<int>(p))) == 0) {
                expected.push_back(NameOf(p));
                seenBits |= 1 << static_cast<int>(p);
            }
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.RunSeconds(0.5);
        EXPECT_EQ(Cards(game).isOpen(), !expected.empty());
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_TRUE(Cards(game).isOpen());
            EXPECT_EQ(NameOf(Cards(game).showing()), expected[k]);
            EXPECT_EQ(game.Named("Line").at(0)->GetComponent<engine::Text>()->text(),
                      TeachSection::LineOf(Cards(game).showing()));
            game.Click("Card");
        }
        EXPECT_FALSE(Cards(game).isOpen());
        EXPECT_EQ(Taught(game), expected);
        met.insert(met.end(), expected.begin(), expected.end());
    }
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, (std::vector<std::string>{"coin", "finish", "tile", "trap"})) << "every prop is taught once";
}

// A card shown is stored as taught, under its own key and no other: the same level built again, or a
// run after it, shows none.
TEST(Teach, ACardShownIsStoredAndNeverComesAgainByItself) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(0.5);
    ASSERT_TRUE(Cards(game).isOpen());
    const std::vector<std::string> first = Taught(game);
    ASSERT_FALSE(first.empty());
    const int level = game.store().GetInt(game::PlayerPreferences::LEVEL, 1);
    const int coins = game.store().GetInt(game::PlayerPreferences::COIN, 0);
    game.Click("Card");
    EXPECT_NE(game.store().GetInt(game::PlayerPreferences::TAUGHT_PROPS, 0), 0);
    EXPECT_EQ(game.store().GetInt(game::PlayerPreferences::LEVEL, 1), level);
    EXPECT_EQ(game.store().GetInt(game::PlayerPreferences::COIN, 0), coins);

    const engine::GameObject* shown = game.gameplay().world.Get();
    game.levels().ResetCurrentlevel();
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().world.Get() && game.gameplay().world.Get() != shown; }, 3));
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(1);
    EXPECT_FALSE(Cards(game).isOpen());
    EXPECT_EQ(Taught(game), first);
}

// The card hides no ball and stops no swipe: the first swipe takes it away and plays.
TEST(Teach, TheFirstSwipeTakesTheCardAwayAndPlays) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(0.5);
    ASSERT_TRUE(Cards(game).isOpen());
    game.Swipe({1, 1}, game::Direction::Left, {.touch = true});
    game.RunSeconds(0.2);
    EXPECT_EQ(game.gameplay().state, game::SceneState::InGame);
    EXPECT_FALSE(Cards(game).isOpen());
}

TEST(Teach, EnterTakesTheCardAway) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(0.5);
    ASSERT_TRUE(Cards(game).isOpen());
    engine::Input& input = *game.world().GetSystem<engine::Input>();
    using T = engine::InputEvent::Type;
    input.Post(engine::InputEvent::KeyPress(T::KeyDown, engine::Key::Return));
    game.Frame();
    input.Post(engine::InputEvent::KeyPress(T::KeyUp, engine::Key::Return));
    game.Frame();
    EXPECT_FALSE(Cards(game).isOpen());
    EXPECT_EQ(game.gameplay().state, game::SceneState::MainMenu) << "the key starts nothing";
}

// The settings panel's "Prop cards" shows every card again, one tap each, in the order of the props.
TEST(Teach, TheSettingsPanelShowsEveryCardAgain) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(0.5);
    while (Cards(game).isOpen()) game.Click("Card");
    const size_t before = Taught(game).size();
    game.Click("GearButton");
    game.Click("PropCards");
    EXPECT_FALSE(game.world().scene().FindObjectOfType<game::SettingsSection>()->isOpen());
    for (Prop p : TeachSection::kProps) {
        SCOPED_TRACE(NameOf(p));
        ASSERT_TRUE(Cards(game).isOpen());
        EXPECT_EQ(Cards(game).showing(), p);
        game.Click("Card");
    }
    EXPECT_FALSE(Cards(game).isOpen());
    const std::vector<std::string> all = Taught(game);
    EXPECT_EQ(std::vector<std::string>(all.begin() + std::ptrdiff_t(before), all.end()),
              (std::vector<std::string>{"trap", "tile", "finish", "coin"}));
}

}  // namespace

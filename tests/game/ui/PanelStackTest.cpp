// Panels over panels, and what the UI offers on each device: the settings opened over the pause overlay
// hide it and Escape closes them first; the settings offer only what the device has; Quit ends the run
// only where a run may end itself, and is "Main menu" elsewhere; the mute icon, the keys line of the
// controls hint and the coin counter's caption follow what they tell.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/core/Scene.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameSettings.h"
#include "game/ui/PauseSection.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiElements.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

constexpr const char* kSettings = "SafeArea/SettingsSection/Panel/";

/// Haptics that can or cannot be felt now, as a pad's rumble or a phone's vibration.
class TestHaptics final : public engine::HapticsBackend {
public:
    enum Kind { Rumble, Vibration };
    TestHaptics(bool ready, Kind kind) : canFeel(ready), felt(kind) {}
    void HeavyImpact() override {}
    bool ready() const override { return canFeel; }
    bool VibratesDevice() const override { return felt == Vibration; }

private:
    bool canFeel;
    Kind felt;
};

class PanelStack : public GameUiFixture {
protected:
    PauseSection& Pause() const { return *host->world().scene().FindObjectOfType<PauseSection>(); }
    SettingsSection& Settings() const { return *host->world().scene().FindObjectOfType<SettingsSection>(); }
    engine::DeviceFeatures& Features() const { return engine::DeviceFeatures::Of(host->world()); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const ui::UiElement& e : ui::VisibleElements(*ui().gameObject().GetComponent<engine::Canvas>()))
            names.push_back(e.name);
        return names;
    }
    bool Shows(const std::string& name) const {
        const auto names = Shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    int Traced(std::string_view kind) const {
        return static_cast<int>(std::count_if(traced.begin(), traced.end(), [&](const auto& e) { return e.kind == kind; }));
    }
    void PressAndRelease(engine::Key key) {
        PressKey(key);
        host->world().GetSystem<engine::Input>()->Post(
            engine::InputEvent::KeyPress(engine::InputEvent::Type::KeyUp, key));
        host->Frame();
    }
};

TEST_F(PanelStack, SettingsOverThePauseOverlayHideItAndEscapeClosesTheTopOneFirst) {
    StartInPlay();
    PressAndRelease(engine::Key::Escape);
    ASSERT_TRUE(Pause().isOpen());
    for (const char* part : {"Title", "Resume", "Restart", "Settings", "Quit"}) EXPECT_TRUE(Shows(part)) << part;
    At("SafeArea/PauseSection/Panel/Settings").GetComponent<engine::Button>()->onClick.Invoke();
    host->Frame();
    ASSERT_TRUE(Settings().isOpen());
    for (const char* part : {"Title", "Resume", "Restart", "Quit"}) {
        const auto names = Shown();
        EXPECT_EQ(std::count(names.begin(), names.end(), part), part == std::string("Title") ? 1 : 0) << part;
    }
    EXPECT_TRUE(Shows("Back"));
    PressAndRelease(engine::Key::Escape);
    EXPECT_FALSE(Settings().isOpen());
    EXPECT_TRUE(Pause().isOpen());
    EXPECT_TRUE(Shows("Resume"));
    PressAndRelease(engine::Key::Escape);
    EXPECT_FALSE(Pause().isOpen());
    EXPECT_FALSE(Shows("Resume"));
}

TEST_F(PanelStack, TheSettingsOfferOnlyWhatTheDeviceHas) {
    struct Case {
        const char* device;
        bool keyboard, switches;
        std::optional<TestHaptics> haptics;
        std::vector<std::string> rows;  // from the top
        const char* hapticsLabel;
        const char* muteLabel;
    };
    using K = TestHaptics;
    const Case cases[] = {
        {"phone without vibration", false, false, std::nullopt, {"Mute", "ReducedMotion"}, nullptr, "Sound: on"},
        {"phone that vibrates", false, false, TestHaptics(true, K::Vibration), {"Mute", "Haptics", "ReducedMotion"},
         "Vibration: on", "Sound: on"},
        {"desktop, no pad", true, true, TestHaptics(false, K::Rumble), {"Mute", "ReducedMotion", "FullScreen"}, nullptr,
         "Sound: on (M)"},
        {"desktop with a pad", true, true, TestHaptics(true, K::Rumble),
         {"Mute", "Haptics", "ReducedMotion", "FullScreen"}, "Rumble: on", "Sound: on (M)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        StartInMainMenu();
        Features().keyboard = c.keyboard;
        Features().canSwitchFullScreen = c.switches;
        if (c.haptics) engine::Haptics::Of(host->world()).SetBackend(std::make_unique<TestHaptics>(*c.haptics));
        Settings().Open();
        host->Frame();
        std::vector<std::pair<float, std::string>> rows;
        for (const char* row : {"Mute", "Haptics", "ReducedMotion", "FullScreen"})
            if (Shows(row)) rows.emplace_back(-At(std::string(kSettings) + row).transform().position().y, row);
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (const auto& r : rows) names.push_back(r.second);
        EXPECT_EQ(names, c.rows);
        // The rows close up: each a row's height below the one before.
        for (size_t k = 1; k < rows.size(); ++k) EXPECT_NEAR(rows[k].first - rows[k - 1].first, 90, 0.5f) << k;
        EXPECT_NEAR(-At(std::string(kSettings) + "Back").transform().position().y - rows.back().first, 100, 0.5f);
        EXPECT_EQ(TextOf(std::string(kSettings) + "Mute/Label"), c.muteLabel);
        if (c.hapticsLabel) {
            EXPECT_EQ(TextOf(std::string(kSettings) + "Haptics/Label"), c.hapticsLabel);
        }
        const std::string fullScreen = TextOf(std::string(kSettings) + "FullScreen/Label");
        EXPECT_EQ(fullScreen.find("(F11)") != std::string::npos, c.keyboard) << fullScreen;
    }
}

TEST_F(PanelStack, AKeyUsedOnAPhoneMakesTheSettingsNameTheKeys) {
    StartInMainMenu();
    Settings().Open();
    host->Frame();
    EXPECT_EQ(TextOf(std::string(kSettings) + "Mute/Label"), "Sound: on");
    PressAndRelease(engine::Key::Down);
    EXPECT_EQ(TextOf(std::string(kSettings) + "Mute/Label"), "Sound: on (M)");
}

TEST_F(PanelStack, QuitEndsTheRunOnlyWhereARunMayEndItselfAndElseLeadsToTheMainMenu) {
    for (const bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "window" : "page");
        StartInPlay(Stored{.level = 3, .coins = 7});
        Features().canQuit = canQuit;
        PressAndRelease(engine::Key::Escape);
        EXPECT_EQ(TextOf("SafeArea/PauseSection/Panel/Quit/Label"), canQuit ? "Quit" : "Main menu");
        const size_t before = traced.size();
        At("SafeArea/PauseSection/Panel/Quit").GetComponent<engine::Button>()->onClick.Invoke();
        RunSeconds(2);
        EXPECT_EQ(host->world().quitRequested(), canQuit);
        EXPECT_EQ(Traced("quit"), canQuit ? 1 : 0);
        EXPECT_EQ(Traced("main_menu"), canQuit ? 0 : 1);
        if (canQuit) continue;
        EXPECT_FALSE(Pause().isOpen());
        EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
        for (size_t k = before; k < traced.size(); ++k)
            if (traced[k].kind == "store") {
                const std::string key = traced[k].data.value("key", "");
                EXPECT_NE(key, "level");
                EXPECT_NE(key, "lose_count");
            }
        EXPECT_EQ(PlayerPreferences::Instance(host->world()).GetLevel(), 3);
        // And the main menu's Escape asks nothing: there is nothing to quit.
        PressAndRelease(engine::Key::Escape);
        EXPECT_FALSE(Pause().isOpen());
    }
}

TEST_F(PanelStack, TheMuteIconShowsWhileTheSoundIsOff) {
    StartInPlay();
    EXPECT_FALSE(Shows("MuteIcon"));
    PressAndRelease(engine::Key::M);
    EXPECT_TRUE(Shows("MuteIcon"));
    PressAndRelease(engine::Key::M);
    EXPECT_FALSE(Shows("MuteIcon"));
}

TEST_F(PanelStack, TheControlsHintNamesTheKeysOnlyWithAKeyboardThatIsUsedOrAPointerThatIsStill) {
    auto keysLine = [this] { return Active("SafeArea/ControllerSection/Keys"); };
    StartInMainMenu();
    EXPECT_FALSE(keysLine()) << "a phone";
    Features().keyboard = true;
    host->Frame();
    EXPECT_TRUE(keysLine()) << "a keyboard and a pointer that has not moved";
    host->world().GetSystem<engine::Input>()->Post(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, {10, 10}));
    host->Frame();
    host->Frame();
    EXPECT_FALSE(keysLine()) << "the mouse moved";
    PressAndRelease(engine::Key::Tab);
    EXPECT_TRUE(keysLine()) << "a key used";
}

TEST_F(PanelStack, TheCoinCounterSaysWhenItCountsTheLevelsCoins) {
    StartInMainMenu(Stored{.coins = 40});
    constexpr const char* kCaption = "SafeArea/CollectibleSection/CollectibleCaption";
    EXPECT_EQ(TextOf(kCaption), "");
    EnterPlay();
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "0");
    EXPECT_EQ(TextOf(kCaption), CoinCounter::LevelCoinsCaption);
    EXPECT_TRUE(Shows("CollectibleBG"));
    // The success panel pays onto the stored total: the caption goes with the level's count.
    ui().SetUIState(UIState::SuccessLevel, true, 3, 1);
    RunSeconds(4);
    EXPECT_EQ(TextOf(kCaption), "");
    EXPECT_EQ(TextOf("SafeArea/CollectibleSection/CollectibleText"), "43");
}

}  // namespace
}  // namespace game::test

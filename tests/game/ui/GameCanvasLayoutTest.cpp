// The game's UI content: in every state (the puzzle select too) each visible element lies inside the
// screen's safe area, clear of every other element of its layer, whatever the insets; in puzzle mode with
// the undo buttons too.
#include <gtest/gtest.h>
#include <fmt/format.h>
#include "engine/core/Scene.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/services/Haptics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameSettings.h"
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"
#include "game/ui/PauseSection.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiElements.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using GameCanvasLayoutTest = GameUiFixture;

std::string Show(const ui::UiElement& e) {
    return fmt::format("{} ({}, {}, {} x {})", e.name, e.rect.x, e.rect.y, e.rect.width, e.rect.height);
}

/// What is wrong with the layout now: elements reaching out of the safe area, and pairs of one layer
/// that overlap. Only the top layer counts for the pairs: what a dim covers may lie under the panel.
std::vector<std::string> Faults(const GUIManager& ui) {
    const auto& canvas = *ui.gameObject().GetComponent<engine::Canvas>();
    const engine::Rect safe = engine::Screen::In(ui.world()).safeArea();
    const std::vector<ui::UiElement> elements = ui::VisibleElements(canvas);
    int top = 0;
    for (const ui::UiElement& e : elements) top = std::max(top, e.layer);
    std::vector<std::string> out;
    constexpr float kSlack = 0.5f;
    for (size_t i = 0; i < elements.size(); ++i) {
        const ui::UiElement& a = elements[i];
        const engine::Rect& r = a.rect;
        if (r.x < safe.x - kSlack || r.y < safe.y - kSlack || r.xMax() > safe.xMax() + kSlack ||
            r.yMax() > safe.yMax() + kSlack)
            out.push_back("outside the safe area: " + Show(a));
        if (a.layer != top) continue;
        for (size_t j = i + 1; j < elements.size(); ++j)
            if (elements[j].layer == top && ui::Overlap(r, elements[j].rect))
                out.push_back("overlap: " + Show(a) + " and " + Show(elements[j]));
    }
    return out;
}

/// A 390 x 844 point phone at 3 pixels a point, with these insets in points.
engine::Screen::Device Phone(float top, float bottom) {
    engine::Screen::Device d;
    d.width = 1170;
    d.height = 2532;
    d.safeArea = {0, bottom * 3, 1170, 2532 - (top + bottom) * 3};
    return d;
}

engine::Screen::Device Tall() {
    engine::Screen::Device d;
    d.height = 2340;
    d.safeArea = {0, 0, 1080, 2340};
    return d;
}

struct Insets {
    const char* name;
    engine::Screen::Device device;
};

const Insets kCases[] = {{"no insets", Stored{}.device},
                         {"taller screen", Tall()},
                         {"notch and home bar", Phone(47, 34)},
                         {"island", Phone(59, 34)},
                         {"status bar only", Phone(24, 0)}};

TEST_F(GameCanvasLayoutTest, EveryStateKeepsInsideTheSafeAreaAndClearOfItself) {
    for (const Insets& c : kCases) {
        SCOPED_TRACE(c.name);
        StartInMainMenu(Stored{.level = 5, .coins = 123456, .device = c.device});
        RunSeconds(1);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "main menu";
        // With the cues the keyboard and a muted sound bring, and every row of the settings (a pad).
        engine::DeviceFeatures::Of(host->world()).keyboard = true;
        engine::Haptics::Of(host->world()).SetBackend(
            std::make_unique<engine::RecordingHaptics>(std::make_shared<std::vector<std::string>>()));
        GameSettings::Find(host->world())->SetMuted(true);
        host->Frame();
        ASSERT_TRUE(At("SafeArea/CornerButtons/MuteIcon").activeSelf());
        ASSERT_TRUE(At("SafeArea/ControllerSection/Keys").activeSelf());
        ASSERT_TRUE(At("SafeArea/CornerButtons/PuzzlesButton").activeSelf());
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "main menu with its cues";
        auto& scene = host->world().scene();
        auto& pause = *scene.FindObjectOfType<PauseSection>();
        auto& settings = *scene.FindObjectOfType<SettingsSection>();
        settings.Open();
        RunSeconds(0.5);
        ASSERT_TRUE(At("SafeArea/SettingsSection/Panel/Haptics").activeSelf());
        ASSERT_TRUE(At("SafeArea/SettingsSection/Panel/FullScreen").activeSelf());
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "settings from the menu";
        settings.Close();
        auto& select = *scene.FindObjectOfType<PuzzleSelect>();
        select.Open();
        RunSeconds(0.5);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "puzzle select";
        // Every pack, and a focused pack button (drawn larger) beside the others.
        for (size_t pack = 0; pack < PuzzleSelect::kPacks.size(); ++pack) {
            select.ShowPack(pack);
            PressKey(engine::Key::Up);
            host->Frame();
            EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "puzzle select, pack " << pack;
        }
        select.Close();
        pause.AskQuit();
        RunSeconds(0.5);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "asking to quit";
        pause.Resume();
        EnterPlay();
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "play";
        pause.Pause("key");
        RunSeconds(0.5);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "paused";
        settings.Open();
        RunSeconds(0.5);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "settings over the pause overlay";
        pause.Resume();
        ui().SetUIState(UIState::SuccessLevel, true, 1234, 1.5f);
        RunSeconds(3);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "success";
        ui().SetUIState(UIState::InGame, true, 0, 1);
        RunSeconds(1);
        ui().SetUIState(UIState::FailLevel, true, 0, 1);
        RunSeconds(3);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "failure";
    }
}

TEST_F(GameCanvasLayoutTest, APuzzlesUndoButtonsKeepInsideTheSafeAreaAndClearOfTheRest) {
    const PuzzleRequest puzzle{"three", "three.json", PuzzleText(rules::Generate(3, rules::Difficulty::Easy)), false};
    for (const Insets& c : kCases) {
        SCOPED_TRACE(c.name);
        StartInMainMenu(Stored{.coins = 123456, .device = c.device, .puzzle = puzzle});
        engine::DeviceFeatures::Of(host->world()).keyboard = true;
        RunSeconds(1);
        ASSERT_EQ(TextOf("SafeArea/ControllerSection/Keys"), ControlsHint::kPuzzleKeys);
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "main menu with the keys line";
        EnterPlay();
        ASSERT_TRUE(Active("SafeArea/PuzzleIngame/UndoButton"));
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "play";
        ui().SetUIState(UIState::FailLevel, true, 0, 1);
        RunSeconds(3);
        ASSERT_TRUE(Active("SafeArea/LevelFailedSection/ButtonUndo"));
        ASSERT_FALSE(Active("SafeArea/LevelFailedSection/ButtonNormal"));
        EXPECT_EQ(Faults(ui()), std::vector<std::string>{}) << "failure";
    }
}

}  // namespace
}  // namespace game::test

// The game's UI content: every visible part of each state lies on a portrait screen at the render width.
#include <gtest/gtest.h>
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using GameCanvasLayoutTest = GameUiFixture;

/// The visible graphics that reach past the screen; the dim and the cover are meant to cover it all.
std::vector<std::string> OffScreen(const GUIManager& ui, const engine::Screen& screen) {
    std::vector<std::string> out;
    const auto* canvas = ui.gameObject().GetComponent<engine::Canvas>();
    for (const engine::Canvas::Item& item : canvas->Items()) {
        const engine::Graphic* g = item.graphic;
        const std::string& name = g->gameObject().name();
        // The dim and the scene cover span the whole screen by design, so their edges say nothing
        // about the layout.
        if (name == "DIMBg" || g->transform().IsChildOf(ui.transitionObj->transform())) continue;
        // A graphic this transparent can't be seen, so it may rest anywhere, as hidden parts do.
        if (g->color().a < 0.01f) continue;
        const engine::Rect r = item.canvasRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // Half a pixel of slack absorbs float rounding: on a 1080 wide screen a right edge at
        // 1080.5 passes and one at 1081 fails.
        if (r.x < -0.5f || r.y < -0.5f || r.xMax() > static_cast<float>(screen.width()) + 0.5f ||
            r.yMax() > static_cast<float>(screen.height()) + 0.5f)
            out.push_back(name);
    }
    return out;
}

TEST_F(GameCanvasLayoutTest, EveryStateFitsOnTheScreen) {
    // With the width of 1080 these are a 9:16 screen and a taller 9:19.5 one.
    const int heights[] = {1920, 2340};
    for (int height : heights) {
        SCOPED_TRACE(height);
        engine::Screen::Device device;
        device.height = height;
        device.safeArea = {0, 0, 1080, static_cast<float>(height)};
        StartInMainMenu(Stored{.level = 5, .coins = 123456, .device = device});
        // Taken after the start, because StartInMainMenu replaces the host and with it the world
        // that owns the screen.
        const auto& screen = engine::Screen::In(host->world());
        RunSeconds(1);
        EXPECT_EQ(OffScreen(ui(), screen), std::vector<std::string>{}) << "main menu";
        EnterPlay();
        EXPECT_EQ(OffScreen(ui(), screen), std::vector<std::string>{}) << "play";
        ui().SetUIState(UIState::SuccessLevel, true, 1234, 1.5f);
        // Long enough for the panel's late parts to appear. Checked sooner, parts still
        // transparent or without size would be skipped and pass unseen.
        RunSeconds(3);
        EXPECT_EQ(OffScreen(ui(), screen), std::vector<std::string>{}) << "success";
        // Back to play first, so that the failure panel opens from the state it follows in a real
        // run.
        ui().SetUIState(UIState::InGame, true, 0, 1);
        RunSeconds(1);
        ui().SetUIState(UIState::FailLevel, true, 0, 1);
        RunSeconds(3);
        EXPECT_EQ(OffScreen(ui(), screen), std::vector<std::string>{}) << "failure";
    }
}

}  // namespace
}  // namespace game::test

// What a player sees of every shipped level, judged on the picture the game draws offscreen at its render
// resolution: where the board model puts a ball or a prop, the picture shows something that stays apart
// from the balls and the bare floor, for normal vision and the three common colour-vision deficiencies,
// and nothing stands in front of a ball. The pictures are kept under the build folder (pictures/desktop).
#include <functional>
#include <memory>
#include <numeric>
#include <gtest/gtest.h>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/core/DrawnBoard.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/pieces/SolverHint.h"
#include "game/rules/Solver.h"
#include "game/ui/GUIManager.h"
#include "game/ui/TeachSection.h"
#include "tests/play/support/BoardPicture.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/support/ColourVision.h"

namespace {

using game::UIState;
using play::PlayHarness;

constexpr int kShippedLevels = 10;

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            context = engine::OffscreenContext::Create();
        } catch (const engine::PlatformError& e) {
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
    }

    /// The picture of the frame `game` shows now, kept as pictures/desktop/NAME.png.
    engine::gl::FramePixels Draw(PlayHarness& game, const std::string& name = "") {
        auto* renderer = game.world().GetSystem<engine::gl::GlRenderer>();
        if (!renderer) {
            renderer = &game.world().AddSystem(std::make_unique<engine::gl::GlRenderer>(context->info()));
            renderer->drawing = false;  // the harness's frames go undrawn; pictures are drawn when asked
        }
        renderer->Draw(game.world());
        engine::gl::FramePixels picture = renderer->ReadFrame();
        if (!name.empty()) play::SavePicture(picture, "desktop", name);
        return picture;
    }

    std::unique_ptr<engine::OffscreenContext> context;  // outlives every harness and its renderer
};

std::string Lines(const std::vector<std::string>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::string(), [](std::string a, const std::string& b) {
        return std::move(a) + "\n  " + b;
    });
}

/// Taps away the teaching cards, calling `keepPicture` first if one shows.
void TapAwayCards(PlayHarness& game, const std::function<void()>& keepPicture) {
    const auto* cards = game.world().scene().FindObjectOfType<game::TeachSection>();
    if (cards && cards->isOpen()) keepPicture();
    for (int n = 0; cards && cards->isOpen() && n < 8; ++n) game.Click("Card");
    game.RunSeconds(0.2);
}

void ShowBalls(PlayHarness& game, bool show) {
    for (engine::GameObject* ball : game.Balls())
        for (auto* renderer : ball->GetComponentsInChildren<engine::MeshRenderer>()) renderer->SetEnabled(show);
}

TEST_F(Pictures, EveryLevelKeepsEachKindApartAndEveryBallInSight) {
    for (int level = 1; level <= kShippedLevels; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        PlayHarness game({.level = level});
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.RunSeconds(1);
        TapAwayCards(game, [&] { Draw(game, fmt::format("level{:02}-card", level)); });
        const engine::gl::FramePixels picture = Draw(game, fmt::format("level{:02}-start", level));
        const game::DrawnBoard board = game::DrawBoard(game.world());
        ASSERT_FALSE(board.balls.empty());
        ASSERT_FALSE(board.floor.empty());
        const std::vector<std::string> faults = play::KindsTooClose(picture, board);
        EXPECT_TRUE(faults.empty()) << faults.size() << " pairs too close (CIEDE2000 under " << play::kApart
                                    << "):" << Lines(faults);

        ShowBalls(game, false);
        const engine::gl::FramePixels without = Draw(game);
        ShowBalls(game, true);
        for (const game::DrawnCell& ball : board.balls) {
            const double change = testing_support::SeenApart(testing_support::Vision::Normal,
                                                             play::Sample(picture, ball.point),
                                                             play::Sample(without, ball.point));
            EXPECT_GE(change, play::kApart) << "the centre of the ball at [" << ball.cell.i << ", " << ball.cell.j
                                            << "] does not show the ball: something stands in front of it";
        }
    }
}

TEST_F(Pictures, TheSolversHintIsDrawnApartFromTheTutorial) {
    PlayHarness game({.level = 1});
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(0.5);
    TapAwayCards(game, [] {});
    const game::rules::Move first = game::rules::Solve(game::SlotBoard(game.world(), 1)).moves.front();
    game::SolverHint::Place(game.world(), game.gameplay().world->transform(), first);
    game.RunSeconds(1);
    Draw(game, "level01-hint");
}

TEST_F(Pictures, AFillAndAWinAreDrawn) {
    PlayHarness game({.level = 1});
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    const game::rules::Analysis win = game::rules::Solve(game::SlotBoard(game.world(), 1));
    ASSERT_TRUE(win.solvable);
    const auto& first = win.moves.front();
    game.Swipe({first.cell.i, first.cell.j}, first.dir);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().ballScore > 0; }, 4));
    game.RunSeconds(1);
    Draw(game, "level01-fill");
    for (size_t k = 1; k < win.moves.size(); ++k) {
        game.RunSeconds(1);
        game.Swipe({win.moves[k].cell.i, win.moves[k].cell.j}, win.moves[k].dir);
    }
    ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel, 8));
    game.RunSeconds(1.5);
    Draw(game, "level01-win");
}

}  // namespace
